#include <QStringList>
#include <QThread>
#include <utility>
#include <vector>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/ScheduleItemsXml.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

// Above the count from which a read uses several threads.
constexpr int kItems = 2100;

QString guidOf(int kind, int i) {
  return QStringLiteral("{%1-0000-4000-8000-%2}").arg(kind, 8, 16, QLatin1Char('0')).arg(i, 12, 10, QLatin1Char('0'));
}

// A schedule of kItems appointments with every kind of field: some without keys (drawn by the
// read), some without a UniqueKey (drawn from the random generator), some damaged (a failure
// box each), some with further categories or extra properties (objects bound to a thread), and
// other children between them.
const QString& generatedSchedule() {
  static const QString text = [] {
    QString text = QStringLiteral("<ScheduleItems><Title>t</Title>");
    for (int i = 0; i < kItems; ++i) {
      if (i == 1000) text += QStringLiteral("<ExtraFields><ExtraField><Name>Phone</Name></ExtraField></ExtraFields>");
      text += QStringLiteral("<Appointment><Subject>s%1</Subject><Room>Room %2</Room><Category>c%3</Category>")
                  .arg(i)
                  .arg(i % 5)
                  .arg(i % 3);
      text += QStringLiteral("<StartDate>%1</StartDate><StartTime>%2</StartTime><Length>%3</Length>")
                  .arg(45000 + i % 400)
                  .arg(i % 1440)
                  .arg(15 + i % 90);
      if (i % 7 != 0) {
        text += QStringLiteral("<GUID>%1</GUID><UKey>%2</UKey><ClusterId>%3</ClusterId><GroupId>%4</GroupId>")
                    .arg(guidOf(1, i), guidOf(2, i), guidOf(3, i), guidOf(4, i));
      }
      if (i % 3 == 0) text += QStringLiteral("<UniqueKey>%1</UniqueKey>").arg(i * 11);
      if (i % 97 == 5) text += QStringLiteral("<MinLength>50</MinLength><MaxLength>10</MaxLength>");  // damaged
      if (i % 131 == 7) text += QStringLiteral("<Priority>high</Priority>");                           // damaged
      if (i % 89 == 3) {
        text += QStringLiteral("<AppointmentProperties><ExtraProperty><Name>Floor</Name><Value>%1</Value>"
                               "</ExtraProperty></AppointmentProperties>")
                    .arg(i);
      }
      if (i % 113 == 9)
        text += QStringLiteral("<ScheduleCategories><Category><Name>A%1</Name></Category></ScheduleCategories>").arg(i);
      text += QStringLiteral("<ExtraFields><ExtraField><Name>Phone</Name><Value>%1</Value></ExtraField>"
                             "<ExtraField><Value></Value></ExtraField></ExtraFields></Appointment>")
                  .arg(i);
    }
    text += QStringLiteral("<Subject>end</Subject></ScheduleItems>");
    return text;
  }();
  return text;
}

// Everything a read gave, as text: each item (its keys as the file gave them, or whether they
// were drawn), its extra-field texts, the other children and the boxes.
struct Outcome {
  QStringList items;
  QStringList others;
  int boxes = 0;
  QString box;
  std::vector<std::pair<qint32, qint32>> progress;
  QStringList left;  // the children the document kept
};

class ScheduleItemsRead : public ModelFixture {
 protected:
  ~ScheduleItemsRead() override {
    ScheduleItemsXml::setSerialReadOnly(false);
    ScheduleItemsXml::setRoundItems(0);
  }

  // The "ScheduleItems" element of xml, read into doc; with split, a file's part read into
  // splitDoc, its appointments kept as text until read.
  XmlElement scheduleOf(const QString& xml, bool split, XmlDoc& doc, XmlSplitDoc& splitDoc) {
    if (!split) return rootOf(doc, xml);
    splitDoc.Load(QString(), "<Schedule>" + xml + "</Schedule>");
    const XmlElement root = *splitDoc.Doc().RootElement().Children().begin();
    EXPECT_TRUE(splitDoc.GroupOf(root));
    return root;
  }

  // With stopAfter, the progress report after that many is answered False.
  Outcome read(const QString& xml, bool serial, bool release = false, bool split = false, int stopAfter = -1) {
    ScheduleItemsXml::setSerialReadOnly(serial);
    Globals::Randomize(42);
    XmlDoc doc;
    XmlSplitDoc splitDoc = ScheduleItemsXml::SplitDoc();
    const XmlElement root = scheduleOf(xml, split, doc, splitDoc);
    Outcome out;
    const int before = boxes();
    const auto read = ScheduleItemsXml::ReadFromFile(
        root.Children(), CXMLParameters(),
        [&](qint32 done, qint32 total) {
          out.progress.emplace_back(done, total);
          return done != stopAfter;
        },
        release, split ? &splitDoc : nullptr, split ? splitDoc.GroupOf(root) : nullptr);
    out.boxes = boxes() - before;
    out.box = lastBox();
    for (const XmlElement& child : root.Children()) out.left << child.Name();
    if (!read) return out;
    for (const ScheduleItemsXml::ReadItems::Read& entry : read->items) {
      if (!entry.item) {
        out.items << QStringLiteral("none");
        continue;
      }
      const CScheduleEl& item = *entry.item;
      // A key the file did not give is drawn anew on every read: only that it was drawn counts.
      const auto key = [](const QString& text) {
        return text.contains(QStringLiteral("-4000-8000-")) ? text : QStringLiteral("drawn %1").arg(text.size());
      };
      QString text = QStringList{item.Subject(), item.Room(), item.Category().toString(),
                                 QString::number(item.StartDate()), QString::number(item.GetStartTime()),
                                 QString::number(item.Length()), QString::number(item.MinLength()),
                                 QString::number(item.MaxLength()), QString::number(item.Priority()),
                                 key(item.GUID()), key(item.UKey()), key(item.ClusterId()), key(item.GroupId()),
                                 QString::number(item.UniqueKey()), QString::number(item.IsDirty())}
                         .join(u'|');
      for (const std::vector<ExtraFieldTexts>& values : entry.extraFields) {
        for (const ExtraFieldTexts& value : values)
          text += QStringLiteral("|%1=%2").arg(value.name.value_or("-"), value.value.value_or("-"));
      }
      // Objects made on another thread must be handed to this one, which uses them from now on.
      text += QStringLiteral("|props=%1|cats=%2|here=%3")
                  .arg(item.ExtraProperties()->Count())
                  .arg(item.Categories()->Count())
                  .arg(item.ExtraProperties()->thread() == QThread::currentThread());
      out.items << text;
    }
    for (const ScheduleItemsXml::ReadItems::Other& other : read->others)
      out.others << other.element.Name() + u'@' + QString::number(other.itemsBefore);
    return out;
  }

  // What a read on the calling thread alone gives: one for all tests, to keep them quick.
  const Outcome& serialOutcome() {
    static const Outcome serial = read(generatedSchedule(), true);
    return serial;
  }

  void expectAsSerial(bool split) {
    const Outcome& serial = serialOutcome();
    ASSERT_EQ(serial.items.size(), kItems);
    EXPECT_EQ(serial.left.size(), kItems + 3);
    EXPECT_GT(serial.items.count(QStringLiteral("none")), 30);
    EXPECT_GT(serial.items.filter(QStringLiteral("props=1")).size(), 15);
    EXPECT_GT(serial.items.filter(QStringLiteral("cats=1")).size(), 15);
    EXPECT_EQ(serial.others, (QStringList{"Title@0", "ExtraFields@1000", "Subject@2100"}));
    EXPECT_EQ(serial.boxes, 1);
    EXPECT_TRUE(serial.box.contains(QStringLiteral("more items could not be read")));
    EXPECT_EQ(serial.progress.size(), std::size_t{kItems / ScheduleItemsXml::kReadStep});

    // Released: each appointment leaves the document once read; the other children stay.
    const Outcome threaded = read(generatedSchedule(), false, true, split);
    ASSERT_EQ(threaded.items.size(), serial.items.size());
    for (qsizetype i = 0; i < serial.items.size(); ++i)
      ASSERT_EQ(threaded.items[i].toStdString(), serial.items[i].toStdString()) << i;
    EXPECT_EQ(threaded.others, serial.others);
    // One box: the first failure, then the count of the others.
    EXPECT_EQ(threaded.boxes, 1);
    EXPECT_EQ(threaded.box, serial.box);
    EXPECT_EQ(threaded.progress, serial.progress);
    EXPECT_EQ(threaded.left, (QStringList{"Title", "ExtraFields", "Subject"}));
  }
};

TEST_F(ScheduleItemsRead, ThreadedReadGivesWhatASerialReadGives) { expectAsSerial(false); }

// The runs of appointments kept as text are parsed on the threads too.
TEST_F(ScheduleItemsRead, ThreadedReadOfASplitDocumentGivesWhatASerialReadGives) { expectAsSerial(true); }

// Small rounds: the threads go on with later rounds while the first ones are taken over.
TEST_F(ScheduleItemsRead, ThreadedReadInManyRoundsGivesWhatASerialReadGives) {
  ScheduleItemsXml::setRoundItems(300);
  expectAsSerial(false);
}

TEST_F(ScheduleItemsRead, ACancelInALaterRoundLeavesWhatASerialReadLeaves) {
  const int stopAfter = 3 * ScheduleItemsXml::kReadStep;  // in the third round of 300
  const Outcome serial = read(generatedSchedule(), true, true, false, stopAfter);
  ScheduleItemsXml::setRoundItems(300);
  const Outcome threaded = read(generatedSchedule(), false, true, false, stopAfter);
  EXPECT_TRUE(threaded.items.isEmpty());
  // The appointments read before the cancel left the document, the others are still there.
  EXPECT_EQ(serial.left.size(), kItems - stopAfter + 3);
  EXPECT_EQ(threaded.left, serial.left);
  EXPECT_EQ(threaded.progress, serial.progress);
  EXPECT_EQ(threaded.boxes, serial.boxes);
  EXPECT_EQ(threaded.box, serial.box);
}

TEST_F(ScheduleItemsRead, ThreadedReadDrawsTheRandomNumbersOfASerialRead) {
  // Without the keys (and no box), every item draws its UniqueKey, and the generator goes on
  // after the read as after a serial one.
  QString xml = QStringLiteral("<ScheduleItems>");
  for (int i = 0; i < kItems; ++i) xml += QStringLiteral("<Appointment><Subject>%1</Subject></Appointment>").arg(i);
  xml += QStringLiteral("</ScheduleItems>");
  QList<qint32> keys[2];
  qint32 next[2] = {};
  for (const bool serial : {true, false}) {
    ScheduleItemsXml::setSerialReadOnly(serial);
    Globals::Randomize(7);
    XmlDoc doc;
    const auto read = ScheduleItemsXml::ReadFromFile(rootOf(doc, xml).Children(), CXMLParameters());
    ASSERT_TRUE(read);
    for (const auto& entry : read->items) keys[serial].push_back(entry.item->UniqueKey());
    next[serial] = Globals::GetRandomNumber();
  }
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_EQ(next[0], next[1]);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleItemsRead, ACancelAtTheFirstProgressStepGivesNoItems) {
  const QString& xml = generatedSchedule();
  for (const bool split : {false, true}) {
    for (const bool serial : {true, false}) {
      SCOPED_TRACE(QStringLiteral("split %1 serial %2").arg(split).arg(serial).toStdString());
      ScheduleItemsXml::setSerialReadOnly(serial);
      XmlDoc doc;
      XmlSplitDoc splitDoc = ScheduleItemsXml::SplitDoc();
      const XmlElement root = scheduleOf(xml, split, doc, splitDoc);
      std::vector<std::pair<qint32, qint32>> asked;
      const int before = boxes();
      const auto read = ScheduleItemsXml::ReadFromFile(
          root.Children(), CXMLParameters(),
          [&](qint32 done, qint32 total) {
            asked.emplace_back(done, total);
            return false;
          },
          false, split ? &splitDoc : nullptr, split ? splitDoc.GroupOf(root) : nullptr);
      EXPECT_FALSE(read);
      EXPECT_EQ(asked, (std::vector<std::pair<qint32, qint32>>{{ScheduleItemsXml::kReadStep, kItems}}));
      // The failures among the first items read are shown as a serial read shows them.
      EXPECT_EQ(boxes(), before + 1);
    }
  }
}

}  // namespace
