// Small hostile files: each is refused with an error that says why, or loads, saves and loads
// again to the same document (for a schedule's items, through the appointment collection too).
#include <QFile>
#include <QTemporaryDir>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/xml/CXMLParameters.h"

namespace {

// Puts the chain below a root of its own: nested(2) gives <MvSchedule><e><e></e></e></MvSchedule>,
// three levels in all.
QByteArray nested(int depth) {
  return "<MvSchedule>" + QByteArray("<e>").repeated(depth) + QByteArray("</e>").repeated(depth) + "</MvSchedule>";
}

// The given markup follows the Subject, StartDate and StartTime already there, so a case can
// repeat one of them or choose the order in which its own elements are read.
QByteArray items(const QByteArray& appointment) {
  return "<ScheduleItems><Appointment><Subject>s</Subject><StartDate>45352</StartDate><StartTime>570</StartTime>" +
         appointment + "</Appointment></ScheduleItems>";
}

// A failed ASSERT leaves this helper alone and not the calling test, which then goes on with
// whatever the file holds.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

class HostileDocuments : public ModelFixture {
 protected:
  // The collection's element as a saved schedule holds it.
  static QString saveItems(const CScheduleCol& col, const CXMLParameters& options) {
    return xmlOf([&](XmlElement root) { col.SaveToFile(root, options); });
  }
};

TEST_F(HostileDocuments, AreRefusedOrReadBackTheSame) {
  const struct {
    const char* what;
    QByteArray bytes;
    const char* refusedWith;  // null: must load
  } cases[] = {
      {"deep nesting", nested(100000), nullptr},
      {"comment with ?> in a document-level element",
       "<Properties ViewMode=\"9\"><!-- saved ?> by hand --></Properties><MvSchedule><ScheduleItems/></MvSchedule>",
       nullptr},
      {"comment with ?> in an escaped document-level element",
       "<?mv-escaped-document-element <P><!-- a ?&gt; b --></P>?><r/>", nullptr},
      {"damaged escaped document-level element", "<?mv-escaped-document-element <P/&rt;?><r/>", "damaged"},
      {"malformed UTF-8 in a note", items("<Notes>caf\xE9</Notes>"), "malformed UTF-8"},
      {"malformed UTF-8 that would merge two attribute names", "<r n\xFE=\"1\" n\xFF=\"2\"/>", "malformed UTF-8"},
      {"reference to no character", items("<Subject>&#xDFFF;</Subject>"), "malformed UTF-8"},
      {"attribute named twice", "<r a=\"1\" a=\"1\"/>", "two attributes"},
      {"appointment without Length", items(""), nullptr},
      {"event with MinLength before IsEvent", items("<MinLength>30</MinLength><IsEvent>-1</IsEvent><Length>120</Length>"),
       nullptr},
      {"limit read before a length outside it", items("<MaxLength>30</MaxLength><Length>60</Length>"), nullptr},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hostile.xml"));
  const QString again = dir.filePath(QStringLiteral("again.xml"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path, c.bytes);
    XmlDoc doc;
    if (c.refusedWith) {
      QString why;
      // A refusal needs three things: a nonzero error number, the common opening sentence, and the
      // words that name this fault. Without the last, a file refused for another reason would
      // pass.
      EXPECT_NE(raisedNumber([&] { doc.Load(path); }, &why), 0);
      EXPECT_TRUE(why.startsWith(QStringLiteral("The XML document could not be read: "))) << qPrintable(why);
      EXPECT_TRUE(why.contains(QLatin1String(c.refusedWith))) << qPrintable(why);
      continue;
    }
    ASSERT_NO_THROW(doc.Load(path));
    // The text of the first load is the yardstick: saving and loading again must give the same
    // text, so nothing may be lost or changed on the way.
    const QString text = doc.XML();
    doc.Save(again);
    XmlDoc reread;
    ASSERT_NO_THROW(reread.Load(again));
    EXPECT_EQ(reread.XML().toStdString(), text.toStdString());

    // Documents with another root have no appointments to read and end here.
    if (doc.RootElement().Name() != QLatin1String("ScheduleItems")) continue;
    // Both settings are needed: with false, values equal to their defaults may be left out of the
    // file, and loading has to bring them back.
    for (const bool saveDefaults : {true, false}) {
      CXMLParameters options;
      options.setSaveDefaults(saveDefaults);
      CScheduleCol first;
      EXPECT_TRUE(first.LoadFromFile(doc.RootElement().Children(), options));
      ASSERT_EQ(first.Count(), 1);
      const QString saved = saveItems(first, options);
      XmlDoc savedDoc;
      CScheduleCol second;
      EXPECT_TRUE(second.LoadFromFile(rootOf(savedDoc, saved).Children(), options));
      // No particular length or limit is asked for, only a stable one: whatever the first load
      // made of the appointment, the second load and save must repeat it.
      EXPECT_EQ(saveItems(second, options).toStdString(), saved.toStdString()) << saveDefaults;
    }
  }
  // Checked once after all cases: neither a refusal nor a load may have raised a box on the way.
  EXPECT_EQ(boxes(), 0) << qPrintable(lastBox());
}

}  // namespace
