#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/lists/contacts/ContactLinks.h"
#include "mvschedule/lists/contacts/ContactProperties.h"
#include "mvschedule/lists/contacts/frmContactProperties.h"
#include "mvschedule/lists/tests/contacts/ContactsFixture.h"
#include "platform/DesktopHandler.h"

namespace {

using Driver = dialogtest::WhenModal<frmContactProperties>;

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
  mv::RecordingDesktopHandler desktop;
  mv::ScopedDesktopHandler scopedDesktop{&desktop};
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
  // A picker without a date writes no date.
  EXPECT_EQ(c->Birthday(), "");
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

TEST_F(ContactDialogTest, DialogPicture) {
  auto a = col().Add("Ann", "", "Abel");
  a->setCompany("Acme Heating");
  a->setAddress("Main St 1\nSpringfield");
  a->setPhoneBusiness("5550100");
  a->setEmail("ann@example.com");
  a->setWebAddress("example.com");
  frmContactProperties dialog;
  dialog.setContact(a);
  dialog.show();
  writeSnapshots(dialog, "contact-dialog");
  // Captions are not cut at the dialog's default size.
  for (QLabel* label : dialog.findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
}

}  // namespace
