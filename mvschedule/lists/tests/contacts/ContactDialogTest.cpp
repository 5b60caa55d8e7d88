#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/editors/tests/dialogkit/WhenShown.h"
#include "mvschedule/lists/contacts/ContactLinks.h"
#include "mvschedule/lists/contacts/ContactProperties.h"
#include "mvschedule/lists/contacts/frmContactProperties.h"
#include "mvschedule/lists/tests/contacts/ContactsFixture.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/xml/CXMLContactParameters.h"
#include "platform/Clock.h"
#include "platform/DesktopHandler.h"
#include "platform/OleDate.h"

namespace {

using Driver = dialogtest::WhenModal<frmContactProperties>;

// Writes the control's contacts to `path` and reads them into `other`: its first contact, or none
// when the file could not be written or read.
std::shared_ptr<CContactEl> readBack(Contacts& control, Contacts& other, const QString& path) {
  CXMLContactParameters out;
  out.setFileName(path);
  out.setOverwrite(true);
  if (!control.ExportXML(out)) return nullptr;
  CXMLContactParameters in;
  in.setFileName(path);
  if (!other.ImportXML(&in)) return nullptr;
  return other.ContactsCollection()->Item(1);
}

TEST(ContactLinksTest, OnlyWebPagesAndMailAddressesBecomeLinks) {
  struct Case {
    const char* text;
    const char* url;  // empty: no link
  } web[] = {
      {"example.com", "http://example.com"},
      {"  https://example.com/a?b=c ", "https://example.com/a?b=c"},
      {"HTTP://Example.com", "http://example.com"},
      {"example.com:8080/x", "http://example.com:8080/x"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.com", ""},
      {"data:text/html,hi", ""},
      {"example.com\nfile:///x", ""},
      {"http://exa\x01mple.com", ""},
      {"", ""},
      {"http://", ""},
  };
  for (const Case& c : web) EXPECT_EQ(ContactLinks::WebUrl(c.text).toString(), QString(c.url)) << c.text;
  struct Mail {
    const char* text;
    const char* encoded;
  } mail[] = {
      {"ann@example.com", "mailto:ann@example.com"},
      {"ann@example.com?cc=eve@x.org", "mailto:ann@example.com%3Fcc%3Deve@x.org"},
      {"a b@example.com", "mailto:a%20b@example.com"},
      {"ann@example.com\r\nBcc: eve", ""},
      {"  ", ""},
  };
  for (const Mail& m : mail) {
    const QUrl url = ContactLinks::MailUrl(m.text);
    EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QString(m.encoded)) << m.text;
  }
}

class ContactDialogTest : public ContactsFixture {
 protected:
  // A shortcut as the user presses it: once the dialog is the active window, into what has the focus.
  static void press(frmContactProperties& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &dialog, key, modifiers);
  }
  mv::RecordingDesktopHandler desktop;
  mv::ScopedDesktopHandler scopedDesktop{&desktop};
  QTemporaryDir dir;
};

TEST_F(ContactDialogTest, WebIconOpensOnlyASafeLink) {
  ContactProperties editor;
  auto c = col().Add("Ann", "", "Berg");
  editor.setContact(c);
  auto* web = editor.findChild<QLineEdit*>("txtHomePageAddress");
  auto* mail = editor.findChild<QLineEdit*>("txtEMail");
  for (const char* hostile : {"javascript:alert(1)", "file:///etc/passwd"}) {
    web->setText(hostile);
    editor.findChild<QToolButton*>("imgWeb")->click();
  }
  EXPECT_TRUE(desktop.urls().isEmpty());
  web->setText("example.com");
  editor.findChild<QToolButton*>("imgWeb")->click();
  mail->setText("ann@example.com");
  editor.findChild<QToolButton*>("imgEmail")->click();
  EXPECT_EQ(desktop.urls(), QList<QUrl>({QUrl("http://example.com"), QUrl("mailto:ann@example.com")}));
  EXPECT_TRUE(desktop.opened().isEmpty());
}

TEST_F(ContactDialogTest, PhoneBoxReformatsWhenLeftAndSaveWritesTheFields) {
  ContactProperties editor;
  auto c = col().Add("Ann", "", "Berg");
  c->setBirthday("0");
  editor.setContact(c);
  QSignalSpy changed(&editor, &ContactProperties::ChangedEvent);
  auto* phone = editor.findChild<QLineEdit*>("txtPhoneHome");
  QTest::keyClicks(phone, "5551234567");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(phone, &out);
  EXPECT_EQ(phone->text(), "(555) 123-4567");
  EXPECT_TRUE(editor.Changed());
  EXPECT_GE(changed.count(), 1);
  auto* name = editor.findChild<QLineEdit*>("txtFName");
  QApplication::sendEvent(name, &out);
  EXPECT_EQ(name->text(), "Ann");
  QTest::keyClicks(editor.findChild<QLineEdit*>("txtLName"), "er");
  editor.Save();
  EXPECT_EQ(c->PhoneHome(), "(555) 123-4567");
  EXPECT_EQ(c->NameLast(), "Berger");
  // A date field left without a date keeps the contact's "no date" as it was.
  EXPECT_EQ(c->Birthday(), "0");
  EXPECT_FALSE(editor.Changed());
  // A contact in no collection is not written.
  auto loose = CContactEl::create();
  editor.setContact(loose);
  QTest::keyClicks(editor.findChild<QLineEdit*>("txtFName"), "X");
  editor.Save();
  EXPECT_EQ(loose->NameFirst(), "");
}

TEST_F(ContactDialogTest, CancellingTheDialogOfANewContactRemovesIt) {
  QSignalSpy cancelled(&control, &Contacts::DefaultDialogCancelClick);
  Driver driver([](frmContactProperties& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(100, 200));
  EXPECT_EQ(col().Count(), 0);
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(control.SelectedItem(), nullptr);
}

TEST_F(ContactDialogTest, SavingTheDialogOfANewContactKeepsAndSelectsIt) {
  Driver driver([](frmContactProperties& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtLName"), "Berg");
    dialog.action("save")->trigger();
  });
  QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(100, 200));
  ASSERT_EQ(col().Count(), 1);
  EXPECT_EQ(col().Item(1)->NameLast(), "Berg");
  EXPECT_EQ(control.SelectedItem(), col().Item(1));
}

// A host that takes the double-clicked contact out while it hears of the double-click: no other
// contact's dialog opens. The list opened the dialog of the contact that had moved up into its place.
TEST_F(ContactDialogTest, ADoubleClickedContactTheHostTookOutOpensNoOtherContactsDialog) {
  const auto first = add(QStringLiteral("Ahlberg"));
  add(QStringLiteral("Berg"));
  control.Refresh();
  ASSERT_EQ(first->Index(), 1);
  QStringList heard;
  QObject::connect(&control, &Contacts::ContactDblClick, &control, [&](qint32 index) {
    heard << QStringLiteral("ContactDblClick %1").arg(index);
    col().Remove(index);
  });
  QObject::connect(&control, &Contacts::BeforeEdit, &control, [&](qint32 index, bool& cancel) {
    heard << QStringLiteral("BeforeEdit %1 (%2)").arg(index).arg(col().Item(index)->NameLast());
    cancel = true;
  });
  const QPoint header(40, first->CardTop + 3);
  QTest::mouseDClick(surface(), Qt::LeftButton, {}, header);
  EXPECT_EQ(heard.join(QStringLiteral("; ")).toStdString(), "ContactDblClick 1");
  ASSERT_EQ(col().Count(), 1);
  EXPECT_EQ(col().Item(1)->NameLast().toStdString(), "Berg");
}

// Whatever contact dialog shows: the contact it shows is kept, and the dialog is closed.
class CloseAnyContactDialog {
 public:
  QList<std::shared_ptr<CContactEl>> shown;

 private:
  dialogtest::WhenShown<frmContactProperties> closing_{[this](frmContactProperties& dialog) {
    shown << dialog.Contact();
    dialog.close();
  }};
};

// Every step after a host's event acts on the contact double-clicked, found again where it stands
// then: the host removes a contact before it, adds one that sorts before it or renames one before
// it so that it sorts after it, while it hears of ContactDblClick, ContactDblHeaderClick or
// BeforeEdit. The contact's dialog opens, each later event names its position then, and no error
// box shows; a contact the host takes out opens nothing. The list opened nothing for a contact that
// had moved, ContactDblHeaderClick named the position read before ContactDblClick, and a contact
// taken out in BeforeEdit still got its dialog.
TEST_F(ContactDialogTest, EveryStepAfterAHostsEventActsOnTheContactWhereItNowStands) {
  using Contact = std::shared_ptr<CContactEl>;
  struct Move {
    const char* what;
    std::function<void(CContactCol&, const Contact&)> run;
    bool takesItOut;
  };
  const Move moves[] = {
      {"removes a contact before it", [](CContactCol& contacts, const Contact&) { contacts.Remove(1); }, false},
      {"adds one that sorts before it",
       [](CContactCol& contacts, const Contact&) { contacts.Add(QString(), QString(), QStringLiteral("Aalto")); },
       false},
      {"renames one before it to sort after it",
       [](CContactCol& contacts, const Contact&) { contacts.Item(1)->setNameLast(QStringLiteral("Zorn")); }, false},
      {"takes it out", [](CContactCol& contacts, const Contact& it) { contacts.Remove(it->Index()); }, true}};
  enum Event { kDblClick, kDblHeaderClick, kBeforeEdit };
  const char* const events[] = {"ContactDblClick", "ContactDblHeaderClick", "BeforeEdit"};
  for (const Event movedIn : {kDblClick, kDblHeaderClick, kBeforeEdit}) {
    for (const Move& move : moves) {
      SCOPED_TRACE(QStringLiteral("the host %1 in %2").arg(move.what, events[movedIn]).toStdString());
      col().Clear();
      add(QStringLiteral("Berg"));
      add(QStringLiteral("Dahl"));
      const Contact it = add(QStringLiteral("Falk"));
      add(QStringLiteral("Hahn"));
      control.Refresh();
      ASSERT_EQ(it->Index(), 3);
      QStringList heard;
      auto names = [&](qint32 index) {
        if (index < 1 || index > col().Count()) return QStringLiteral("%1").arg(index);
        return col().Item(index) == it ? QStringLiteral("it") : QStringLiteral("another");
      };
      bool moved = false;
      // Each event is logged before the host's handler moves the contacts.
      auto hear = [&](Event event, qint32 index) {
        heard << QStringLiteral("%1 %2").arg(events[event], names(index));
        if (event != movedIn || moved) return;
        moved = true;
        move.run(col(), it);
      };
      const QMetaObject::Connection connections[] = {
          QObject::connect(&control, &Contacts::ContactDblClick, &control, [&](qint32 i) { hear(kDblClick, i); }),
          QObject::connect(&control, &Contacts::ContactDblHeaderClick, &control,
                           [&](qint32 i) { hear(kDblHeaderClick, i); }),
          QObject::connect(&control, &Contacts::BeforeEdit, &control, [&](qint32 i, bool&) { hear(kBeforeEdit, i); })};
      CloseAnyContactDialog dialogs;
      QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(40, it->CardTop + 3));
      QApplication::processEvents();
      for (const auto& connection : connections) QObject::disconnect(connection);
      EXPECT_TRUE(moved) << "the host's handler ran";
      const QString log = heard.join(QStringLiteral(", "));
      QStringList opened;
      for (const Contact& contact : dialogs.shown)
        opened << (contact == it ? QStringLiteral("it") : QStringLiteral("another"));
      if (move.takesItOut) {
        EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(), "") << "no dialog opens";
        EXPECT_FALSE(log.contains(QStringLiteral("another"))) << log.toStdString();
        continue;
      }
      EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(), "it") << "the double-clicked contact's dialog opens";
      EXPECT_EQ(log.toStdString(), "ContactDblClick it, ContactDblHeaderClick it, BeforeEdit it");
    }
  }
}

// An appointment dropped on the list opens a new contact; the program it came from hears that it
// landed only when the contact was kept.
TEST_F(ContactDialogTest, AnAppointmentDroppedOpensANewContactAndItsSourceHearsWhetherItLanded) {
  control.setAllowScheduleDrops(true);
  struct Case {
    bool save;
    int contacts;
    bool landed;
  };
  for (const Case c : {Case{false, 0, false}, Case{true, 1, true}}) {
    SCOPED_TRACE(c.save ? "saved" : "cancelled");
    auto appointment = CScheduleEl::create();
    appointment->setSubject(QStringLiteral("Visit"));
    CTempFile source;
    const QString path = source.CreateTempFile(true);
    source.SaveScheduleTempFile(*appointment, 0);
    QMimeData data;
    using namespace Globals;
    data.setData(DragFormatMimeType(ScheduleItemFileFormat),
                 CreateByteArrayInternal(ScheduleItemFileRecord(path, *appointment)));
    data.setData(DragFormatMimeType(ScheduleItemDataFormat), CreateByteArrayInternal(ScheduleItemDataRecord(*appointment)));
    QStringList dropped;
    const QMetaObject::Connection seen = QObject::connect(
        &control, &Contacts::DragDropScheduleItem,
        [&](std::shared_ptr<CScheduleEl> item, qint32, qint32, qint32, qint32&, bool&) {
          dropped << (item ? item->Subject() : QStringLiteral("none"));
        });
    Driver driver([&](frmContactProperties& dialog) {
      if (!c.save) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
      }
      QTest::keyClicks(dialog.findChild<QLineEdit*>("txtLName"), "Berg");
      dialog.action("save")->trigger();
    });
    EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, QPoint(60, 60)), Qt::CopyAction);
    QObject::disconnect(seen);
    EXPECT_EQ(dropped, QStringList{"Visit"});
    EXPECT_EQ(col().Count(), c.contacts);
    EXPECT_EQ(source.ConfirmTempFile(false), c.landed);
  }
}

TEST_F(ContactDialogTest, BrowsingSavesTheChangedFieldsFirst) {
  auto a = col().Add("Ann", "", "Abel");
  auto b = col().Add("Bo", "", "Berg");
  bool upEnabled = true, downEnabled = false;
  Driver driver([&](frmContactProperties& dialog) {
    upEnabled = dialog.action("up")->isEnabled();
    downEnabled = dialog.action("down")->isEnabled();
    auto* phone = dialog.findChild<QLineEdit*>("txtPhoneBusiness");
    QTest::keyClicks(phone, "5550001111");
    dialog.action("down")->trigger();
    EXPECT_EQ(dialog.Contact(), b);
    EXPECT_FALSE(dialog.action("down")->isEnabled());
    EXPECT_TRUE(dialog.action("up")->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(control.EditItem(1));
  EXPECT_FALSE(upEnabled);
  EXPECT_TRUE(downEnabled);
  EXPECT_EQ(a->PhoneBusiness(), "(555) 000-1111");
}

TEST_F(ContactDialogTest, ClosingWithChangedFieldsAsksToSave) {
  auto a = col().Add("Ann", "", "Abel");
  prompt.answer(mv::prCancel);
  prompt.answer(mv::prNo);
  Driver driver([&](frmContactProperties& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCompany"), "Acme");
    dialog.close();  // the close box: Cancel keeps the dialog open
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();  // No closes without saving
  });
  EXPECT_FALSE(control.EditItem(1));
  expectedBoxes = 2;
  EXPECT_EQ(prompt.lastMessage().text, "Do you wish to save the changes?");
  EXPECT_EQ(prompt.lastMessage().title, "Save?");
  EXPECT_EQ(a->Company(), "");
  // Yes saves.
  prompt.answer(mv::prYes);
  Driver yes([&](frmContactProperties& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCompany"), "Acme");
    dialog.findChild<QTabWidget*>("tabStrip")->setCurrentIndex(1);
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("txtNotes"), "call back");
    dialog.close();
  });
  EXPECT_TRUE(control.EditItem(1));
  expectedBoxes = 3;
  EXPECT_EQ(a->Company(), "Acme");
  EXPECT_EQ(a->Notes(), "call back");
}

// "save" stayed disabled after an edit of the notes alone, so the notes could not be saved.
TEST_F(ContactDialogTest, EditingOnlyTheNotesEnablesSaveWhichWritesThem) {
  auto a = col().Add("Ann", "", "Abel");
  bool enabledBefore = true, enabledAfter = false;
  Driver driver([&](frmContactProperties& dialog) {
    enabledBefore = dialog.action("save")->isEnabled();
    dialog.findChild<QTabWidget*>("tabStrip")->setCurrentIndex(1);
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("txtNotes"), "call back");
    enabledAfter = dialog.action("save")->isEnabled();
    dialog.action("save")->trigger();
  });
  EXPECT_TRUE(control.EditItem(1));
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(a->Notes(), "call back");
}

TEST_F(ContactDialogTest, DeleteInTheDialogRemovesTheContact) {
  col().Add("Ann", "", "Abel");
  col().Add("Bo", "", "Berg");
  QSignalSpy deleted(&control, &Contacts::AfterDelete);
  Driver driver([](frmContactProperties& dialog) { dialog.action("delete")->trigger(); });
  EXPECT_FALSE(control.EditItem(2));
  ASSERT_EQ(col().Count(), 1);
  EXPECT_EQ(col().Item(1)->NameLast(), "Abel");
  EXPECT_EQ(deleted.count(), 1);
}

TEST_F(ContactDialogTest, EditItemOfAnOpenDialogBringsItForward) {
  control.setDefaultDialogModal(false);
  auto a = col().Add("Ann", "", "Abel");
  EXPECT_TRUE(control.EditItem(1));
  EXPECT_FALSE(control.EditItem(1));
  control.CloseAllPropertyWindows();
  QApplication::processEvents();
  EXPECT_TRUE(control.EditItem(1));
  control.CloseAllPropertyWindows();
}

// The dialog's one-line boxes cut every value at 32,767 characters and a save wrote every field
// back, so typing a company cut a long first name and e-mail address without a word. No value is
// cut, and a field the user left as it was is stored as it was.
TEST_F(ContactDialogTest, ASaveKeepsLongValuesWholeAndWritesOnlyTheFieldsTheUserChanged) {
  const QString first = QString(32766, u'a') + QStringLiteral(u"\U0001F600") + QString(8000, u'b');
  const QString email = QString(40000, u'e') + QStringLiteral("@example.com");
  const QString pasted = QString(36000, u'w') + QStringLiteral(".example.com");
  auto a = col().Add(first, "", "Abel");
  a->setEmail(email);
  a->setPhoneHome("5550100");
  a->setBirthday("0");
  QSignalSpy edits(&control, &Contacts::AfterEdit);
  Driver driver([&](frmContactProperties& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtFName")->text().size(), first.size());
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCompany"), "Acme");
    // A long web address pasted in.
    auto* web = dialog.findChild<QLineEdit*>("txtHomePageAddress");
    web->selectAll();
    web->insert(pasted);
    press(dialog, Qt::Key_S);
  });
  EXPECT_TRUE(control.EditItem(1));
  EXPECT_EQ(a->NameFirst().size(), first.size());
  EXPECT_TRUE(a->NameFirst() == first);
  EXPECT_EQ(a->Email().size(), email.size());
  EXPECT_TRUE(a->Email() == email);
  EXPECT_EQ(a->WebAddress().size(), pasted.size());
  EXPECT_EQ(a->Company(), "Acme");
  // Untouched fields keep their stored form: a number never formatted, "no date" as "0".
  EXPECT_EQ(a->PhoneHome(), "5550100");
  EXPECT_EQ(a->Birthday(), "0");
  EXPECT_EQ(edits.count(), 1);
}

// Notes typed on a contact were thrown away when the user went on to the next or previous contact,
// though the fields were saved. Browsing keeps the notes with their contact, as it keeps the fields.
TEST_F(ContactDialogTest, BrowsingKeepsTheTypedNotesWithTheirContact) {
  auto a = col().Add("Ann", "", "Abel");
  a->setNotes("first call");
  auto b = col().Add("Bo", "", "Berg");
  auto c = col().Add("Cy", "", "Cole");
  c->setNotes("keep");
  QStringList shown;
  Driver driver([&](frmContactProperties& dialog) {
    dialog.findChild<QTabWidget*>("tabStrip")->setCurrentIndex(1);
    auto* notes = dialog.findChild<QPlainTextEdit*>("txtNotes");
    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, ", again");
    press(dialog, Qt::Key_PageDown);
    shown << notes->toPlainText();
    QTest::keyClicks(notes, "new");
    press(dialog, Qt::Key_PageDown);
    shown << notes->toPlainText();
    press(dialog, Qt::Key_PageUp);
    shown << notes->toPlainText();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(control.EditItem(1));
  EXPECT_EQ(shown, QStringList({"", "keep", "new"}));
  EXPECT_EQ(a->Notes(), "first call, again");
  EXPECT_EQ(b->Notes(), "new");
  EXPECT_EQ(c->Notes(), "keep");
}

// The date fields used 14 September 1752 as "no date": a birthday on or before it was saved as no
// date when the user changed only the company. A field tells "no date" from a date, holds every
// date from the year 100 on, and one left alone is stored as it was.
TEST_F(ContactDialogTest, DateFieldsTellNoDateFromDatesBefore1753) {
  const auto text = [](int y, int m, int d) { return Globals::DateText(mv::OleDate::fromDate(QDate(y, m, d))); };
  struct Case {
    const char* name;
    QString birthday;
    QDate shown;  // invalid: no date
  };
  const Case cases[] = {
      {"2 January 1700", text(1700, 1, 2), QDate(1700, 1, 2)},
      {"13 September 1752", text(1752, 9, 13), QDate(1752, 9, 13)},
      {"14 September 1752", text(1752, 9, 14), QDate(1752, 9, 14)},
      {"the first day of the year 100", text(100, 1, 1), QDate(100, 1, 1)},
      {"30 December 1899", text(1899, 12, 30), QDate(1899, 12, 30)},
      {"a date of today's", text(2026, 3, 2), QDate(2026, 3, 2)},
      {"empty", "", QDate()},
      {"0", "0", QDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    col().Clear();
    auto a = col().Add("Ann", "", "Abel");
    a->setBirthday(c.birthday);
    bool checked = false;
    QDate date;
    QString picture;
    Driver driver([&](frmContactProperties& dialog) {
      auto* check = dialog.findChild<QCheckBox*>("chkBirthDate");
      auto* picker = dialog.findChild<QDateEdit*>("dtBirthDate");
      ASSERT_TRUE(check && picker);
      checked = check->isChecked();
      date = picker->date();
      picture = picker->text();
      QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCompany"), "Acme");
      press(dialog, Qt::Key_S);
    });
    EXPECT_TRUE(control.EditItem(1));
    EXPECT_EQ(checked, c.shown.isValid());
    if (c.shown.isValid()) {
      EXPECT_EQ(date, c.shown);
      EXPECT_FALSE(picture.trimmed().isEmpty());
    } else {
      EXPECT_TRUE(picture.trimmed().isEmpty()) << picture.toStdString();
    }
    EXPECT_EQ(a->Birthday(), c.birthday);
    EXPECT_EQ(a->Company(), "Acme");
  }

  // The user gives a contact without dates a birthday before 1753 and takes its anniversary away.
  mv::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  mv::ScopedClock scope(&clock);
  col().Clear();
  auto b = col().Add("Bo", "", "Berg");
  b->setAnniversary(text(1740, 6, 1));
  QDate offered;
  Driver driver([&](frmContactProperties& dialog) {
    auto* check = dialog.findChild<QCheckBox*>("chkBirthDate");
    auto* picker = dialog.findChild<QDateEdit*>("dtBirthDate");
    ASSERT_TRUE(check && picker);
    EXPECT_FALSE(picker->isEnabled());
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_TRUE(picker->isEnabled());
    offered = picker->date();
    // The year picked, as a double-click does, and typed over.
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, "1701");
    auto* anniversary = dialog.findChild<QCheckBox*>("chkAnniversary");
    ASSERT_NE(anniversary, nullptr);
    anniversary->setFocus();
    QTest::keyClick(anniversary, Qt::Key_Space);
    press(dialog, Qt::Key_S);
  });
  EXPECT_TRUE(control.EditItem(1));
  EXPECT_EQ(offered, QDate(2026, 3, 2));
  EXPECT_EQ(b->Birthday(), text(1701, 3, 2));
  EXPECT_EQ(b->Anniversary(), "");
}

// A save wrote the notes back even when the user had changed only another field, and the notes box
// had turned CR LF into LF, a no-break space into a space and a line separator into LF. Notes (and
// an address) left alone are stored, and come back from a file, as they were.
TEST_F(ContactDialogTest, NotesLeftAloneAreSavedAsTheyWere) {
  const QString notes[] = {
      QStringLiteral("first line\r\nsecond line\r\n"),
      QStringLiteral(u"Main\u00A0St\u00A01"),
      QStringLiteral(u"one\u2028two\u2029three"),
      QStringLiteral("lone\rreturn\tand tab"),
  };
  enum class Ending { Save, CloseAndYes, Next };
  for (const Ending ending : {Ending::Save, Ending::CloseAndYes, Ending::Next}) {
    for (const QString& stored : notes) {
      SCOPED_TRACE(testing::Message() << "ending " << static_cast<int>(ending) << ", notes "
                                      << stored.toUtf8().toPercentEncoding().toStdString());
      col().Clear();
      auto a = col().Add("Ann", "", "Abel");
      a->setNotes(stored);
      a->setAddress(stored);
      col().Add("Bo", "", "Berg");
      if (ending == Ending::CloseAndYes) prompt.answer(mv::prYes);
      Driver driver([&](frmContactProperties& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCompany"), "Acme");
        switch (ending) {
          case Ending::Save: press(dialog, Qt::Key_S); break;
          case Ending::CloseAndYes: dialog.close(); break;
          case Ending::Next:
            press(dialog, Qt::Key_PageDown);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        }
      });
      control.EditItem(1);
      if (ending == Ending::CloseAndYes) ++expectedBoxes;
      EXPECT_EQ(a->Company(), "Acme");
      EXPECT_TRUE(a->Notes() == stored) << a->Notes().toUtf8().toPercentEncoding().toStdString();
      EXPECT_TRUE(a->Address() == stored);

      Contacts other;
      const auto back = readBack(control, other, dir.filePath("notes.xml"));
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->Company(), "Acme");
      EXPECT_TRUE(back->Notes() == stored) << back->Notes().toUtf8().toPercentEncoding().toStdString();
      EXPECT_TRUE(back->Address() == stored);
    }
  }
}

// A birthday or anniversary of 30 December 1899, day 0, was given by the dialog but left out of
// the file, which takes day 0 for "no date": after a save and a load it was gone. Every date comes
// back as it was, and "no date" as no date; files written before, with "0" for no date and day
// numbers for dates, read as they did.
TEST_F(ContactDialogTest, EveryBirthdayAndAnniversaryComesBackThroughAFile) {
  mv::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  mv::ScopedClock scope(&clock);
  // The dates a contact shows in its two date fields; an invalid date is no date.
  const auto shownDates = [](const std::shared_ptr<CContactEl>& contact) {
    ContactProperties editor;
    editor.setContact(contact);
    QList<QDate> dates;
    for (const char* field : {"BirthDate", "Anniversary"}) {
      const bool checked = editor.findChild<QCheckBox*>(QStringLiteral("chk") + field)->isChecked();
      dates << (checked ? editor.findChild<QDateEdit*>(QStringLiteral("dt") + field)->date() : QDate());
    }
    return dates;
  };
  const QDate dates[] = {QDate(1899, 12, 30), QDate(1899, 12, 29), QDate(1899, 12, 31), QDate(1900, 1, 1),
                         QDate(100, 1, 1),    QDate(1752, 9, 14),  QDate(2026, 3, 2),   QDate(9999, 12, 31),
                         QDate()};
  for (const QDate& date : dates) {
    SCOPED_TRACE(date.isValid() ? date.toString(Qt::ISODate).toStdString() : "no date");
    col().Clear();
    auto a = col().Add("Ann", "", "Abel");
    // A date the user takes away, or replaces.
    a->setBirthday(Globals::DateText(mv::OleDate::fromDate(QDate(1980, 5, 17))));
    Driver driver([&](frmContactProperties& dialog) {
      for (const char* field : {"BirthDate", "Anniversary"}) {
        auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("chk") + field);
        auto* picker = dialog.findChild<QDateEdit*>(QStringLiteral("dt") + field);
        ASSERT_TRUE(check && picker);
        if (check->isChecked() != date.isValid()) {
          check->setFocus();
          QTest::keyClick(check, Qt::Key_Space);
        }
        // As a day picked from the calendar.
        if (date.isValid()) picker->setDate(date);
      }
      press(dialog, Qt::Key_S);
    });
    EXPECT_TRUE(control.EditItem(1));
    EXPECT_EQ(shownDates(a), QList<QDate>({date, date}));

    Contacts other;
    const auto back = readBack(control, other, dir.filePath("dates.xml"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(shownDates(back), QList<QDate>({date, date}));
  }

  // Files written before: no date as "0" or left out, dates as day numbers.
  struct Old {
    const char* birthday;
    QDate date;
  };
  const Old old[] = {{"0", QDate()},
                     {"", QDate()},
                     {"-1", QDate(1899, 12, 29)},
                     {"1", QDate(1899, 12, 31)},
                     {"29358", QDate(1980, 5, 17)}};
  for (const Old& o : old) {
    SCOPED_TRACE(o.birthday);
    Contacts other;
    CXMLContactParameters in;
    in.setXMLString(QStringLiteral("<MvContact><Contacts><Contact><NameLast>Abel</NameLast>%1</Contact></Contacts>"
                                   "</MvContact>")
                        .arg(*o.birthday ? QStringLiteral("<Birthday>%1</Birthday>").arg(o.birthday) : QString()));
    ASSERT_TRUE(other.ImportXML(&in));
    EXPECT_EQ(shownDates(other.ContactsCollection()->Item(1)), QList<QDate>({o.date, QDate()}));
  }
}

TEST_F(ContactDialogTest, DialogPicture) {
  auto a = col().Add("Ann", "", "Abel");
  a->setCompany("Acme Heating");
  a->setAddress("Main St 1\nSpringfield");
  a->setPhoneBusiness("5550100");
  a->setEmail("ann@example.com");
  a->setWebAddress("example.com");
  a->setBirthday(Globals::DateText(mv::OleDate::fromDate(QDate(1700, 12, 28))));
  frmContactProperties dialog;
  dialog.setContact(a);
  dialog.show();
  writeSnapshots(dialog, "contact-dialog");
  // Captions are not cut at the dialog's default size.
  for (QLabel* label : dialog.findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
}

}  // namespace
