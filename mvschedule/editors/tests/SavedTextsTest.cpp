// Every text of an appointment goes into a saved schedule whole, or is refused with a message where
// it comes in: the dialog, the host's setters, the save and the load.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "mvschedule/editors/LibraryDialogs.h"
#include "mvschedule/editors/tests/support/EditorFixture.h"
#include "mvschedule/model/appointments/ItemKey.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"

namespace {

QString utf16(std::initializer_list<char16_t> units) {
  return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

CXMLParameters everything(const QString& fileName) {
  CXMLParameters options;
  options.UseAllCollections(true);
  options.setFileName(fileName);
  options.setOverwrite(true);
  return options;
}

// What a schedule holds that a load could change.
QStringList contentsOf(Schedule& s) {
  QStringList all;
  for (const auto& room : *s.Rooms()) all << QStringLiteral("room ") + room->Name();
  for (const auto& category : *s.Categories()) all << QStringLiteral("category ") + category->Name();
  for (const auto& provider : *s.Providers()) all << QStringLiteral("provider ") + provider->Name();
  for (const auto& item : *s.ScheduleItems()) all << QStringLiteral("item ") + item->Subject() + u'/' + item->Notes();
  return all;
}

class SavedTexts : public EditorFixture {
 protected:
  SavedTexts() {
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
    control->setDefaultDialogAllowNotes(true);
    control->setDefaultDialogModal(false);
  }
  ~SavedTexts() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w); dialog && dialog->isVisible()) dialog->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  frmApptProperties* open(const std::shared_ptr<CScheduleEl>& item) {
    ScheduleDialogs::current()->EditAppointment(*control, item, keysOf(*item), false);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(w);
          dialog && dialog->isVisible() && dialog->SelectedItem() == item)
        return dialog;
    return nullptr;
  }

  // Pastes the clipboard over the whole of the box that has the focus.
  static void pasteOver() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  }

  int boxes() const { return prompt_.messageCount(); }
};

// A NUL or half of a surrogate pair pasted into the subject, or set by the host, was held, and a
// save said True with the text cut at the NUL (20 characters to 6) or the half written as "?"; a
// file holding "&#0;" in any text read True with the text cut there. Each text is kept whole
// through the dialog, the host's setters, a save and a load, or refused with a message: by the
// dialog when it is pasted, by the save (False, the old file kept) when a host set it, by the load
// (False, the schedule as it was) when a file holds it. Control characters a file holds as
// references (U+0001 is written "&#1;") stay as they are.
TEST_F(SavedTexts, EveryTextIsKeptWholeOrRefusedWithAMessageNeverCut) {
  struct Case {
    const char* what;
    QString text;
    const char* refused;  // the character the message names; null for a text that is kept
  };
  const Case cases[] = {
      {"plain", QStringLiteral("Quarterly review 2024"), nullptr},
      {"start of heading", QStringLiteral("Quarterly\x01review"), nullptr},
      {"escape, vertical tab and unit separator", QStringLiteral("\x1B[31mRed\vline\x1F"), nullptr},
      {"tab and line breaks", QStringLiteral("North\twing\r\nfloor\r2\nB"), nullptr},
      {"U+FFFE and U+FFFF", utf16({u'a', 0xFFFE, 0xFFFF, u'b'}), nullptr},
      {"emoji", QString::fromUtf8("Party \U0001F389 room"), nullptr},
      // 20 characters, of which 6 came back.
      {"NUL inside", QStringLiteral("Quarte") + QChar(u'\0') + QStringLiteral("rly review 24"), "U+0000"},
      {"NUL first", utf16({0, u'a'}), "U+0000"},
      {"lone high surrogate", utf16({u'x', 0xD83C, u'y'}), "U+D83C"},
      {"high surrogate at the end", utf16({u'x', 0xD83C}), "U+D83C"},
      {"lone low surrogate", utf16({0xDF89, u'y'}), "U+DF89"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.qsf"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    prompt_.clear();

    // The dialog: pasted into the subject and the notes, then Ctrl+S.
    auto typed = addItem(day(2002, 3, 4), QStringLiteral("Room2"), timeOf(10, 0), 60, QStringLiteral("Old"));
    typed->setNotes(QStringLiteral("Old notes"));
    QApplication::clipboard()->setText(c.text);
    frmApptProperties* dialog = open(typed);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    auto* subject = dialog->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
    ASSERT_EQ(QApplication::focusWidget(), subject);
    pasteOver();
    auto* notes = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"));
    auto* tabs = dialog->findChild<QTabWidget*>();
    const int notesTab = tabs->indexOf(notes->parentWidget()->parentWidget());
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(notesTab).center());
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), notes);
    pasteOver();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    if (c.refused) {
      EXPECT_EQ(boxes(), 1);
      EXPECT_EQ(prompt_.lastMessage().text, QStringLiteral("The text can not hold the character %1.").arg(c.refused));
      EXPECT_EQ(typed->Subject(), QStringLiteral("Old"));
      EXPECT_EQ(typed->Notes(), QStringLiteral("Old notes"));
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), notes);
      dialog->Unload();
    } else {
      EXPECT_EQ(boxes(), 0);
      EXPECT_TRUE(typed->Subject() == c.text);
      // The box holds its line breaks as line feeds.
      EXPECT_TRUE(typed->Notes() ==
                  QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    }
    items().Clear();
    prompt_.clear();

    // The host's setters keep the text as it is given.
    auto set = addItem(day(2002, 3, 5), QStringLiteral("Room1"), timeOf(9, 0), 30);
    set->setSubject(c.text);
    set->setNotes(c.text);
    EXPECT_TRUE(set->Subject() == c.text);
    EXPECT_TRUE(set->Notes() == c.text);

    // The save writes the text whole, or refuses it and leaves the file as it was.
    writeAll(path, "the old file");
    CXMLParameters out = everything(path);
    const bool saved = control->ExportXML(out);
    if (c.refused) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(boxes(), 1);
      EXPECT_TRUE(prompt_.lastMessage().text.contains(QStringLiteral("the character %1").arg(c.refused)))
          << qPrintable(prompt_.lastMessage().text);
      EXPECT_EQ(readAll(path), QByteArray("the old file"));
      continue;
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(boxes(), 0);
    if (c.text.contains(u'\x01')) {
      EXPECT_TRUE(readAll(path).contains("<Subject>Quarterly&#1;review</Subject>"));
    }

    // The load gives it back as it was.
    Schedule loaded;
    loaded.Rooms()->Clear();
    ASSERT_TRUE(loaded.ImportXML(everything(path)));
    ASSERT_EQ(loaded.ScheduleItems()->Count(), 1);
    EXPECT_TRUE(loaded.ScheduleItems()->Item(ItemKey(1))->Subject() == c.text);
    EXPECT_TRUE(loaded.ScheduleItems()->Item(ItemKey(1))->Notes() == c.text);
    EXPECT_EQ(boxes(), 0) << qPrintable(prompt_.lastMessage().text);
  }
}

// A file holding "&#0;" (or "&#00;", "&#x0000;") in a room, category, provider, subject or notes
// read True with every such text cut at the reference. It is refused as one holding a reference to
// no character ("&#xD800;") is: False, and the schedule as it was.
TEST_F(SavedTexts, AFileHoldingAReferenceReadAsNulIsRefusedAndChangesNothing) {
  control->Rooms()->Clear();
  control->Rooms()->Add(QStringLiteral("Studio"));
  control->Categories()->Add(QStringLiteral("Sales"), 0x0000FF);
  control->Providers()->Add(QStringLiteral("Ann Berg"));
  auto item = addItem(day(2002, 3, 4), QStringLiteral("Studio"), timeOf(10, 0), 60, QStringLiteral("Visit"));
  item->setNotes(QStringLiteral("Bring figures"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.qsf"));
  CXMLParameters out = everything(path);
  ASSERT_TRUE(control->ExportXML(out));
  const QByteArray written = readAll(path);

  // The same loads with a reference to no character, as the loader has always refused them.
  Schedule kept;
  kept.Rooms()->Clear();
  kept.Rooms()->Add(QStringLiteral("Kept"));
  const QStringList keptBefore = contentsOf(kept);
  const auto loadWith = [&](const QByteArray& at, const QByteArray& reference) {
    QByteArray bytes = written;
    const qsizetype where = bytes.indexOf(at);
    EXPECT_GE(where, 0) << at.constData();
    bytes.insert(where + 2, reference);
    writeAll(path, bytes);
    prompt_.clear();
    const bool read = kept.ImportXML(everything(path));
    return std::make_pair(read, prompt_.messageCount());
  };
  const QByteArray places[] = {">Studio<", ">Sales<", ">Ann Berg<", ">Visit<", ">Bring figures<"};
  const QByteArray references[] = {"&#0;", "&#00;", "&#x0000;", "&#x00000000;", "&#4294967296;"};
  for (const QByteArray& place : places) {
    SCOPED_TRACE(place.constData());
    const auto noCharacter = loadWith(place, "&#xD800;");
    EXPECT_FALSE(noCharacter.first);
    for (const QByteArray& reference : references) {
      SCOPED_TRACE(reference.constData());
      EXPECT_EQ(loadWith(place, reference), noCharacter);
      EXPECT_EQ(contentsOf(kept), keptBefore);
    }
  }
  // Where the parser leaves it as it stands, in a comment, it is no NUL.
  QByteArray commented = written;
  commented.replace("-->", "&#0; -->");
  writeAll(path, commented);
  Schedule again;
  again.Rooms()->Clear();
  EXPECT_TRUE(again.ImportXML(everything(path)));
  ASSERT_EQ(again.ScheduleItems()->Count(), 1);
  EXPECT_EQ(again.ScheduleItems()->Item(ItemKey(1))->Subject(), QStringLiteral("Visit"));
  EXPECT_EQ(again.ScheduleItems()->Item(ItemKey(1))->Notes(), QStringLiteral("Bring figures"));
}

}  // namespace
