// The customer proposal pages: the fields and their binding, Save, Update, Clear, and the page
// buttons.
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <cmath>

#include "kestavo/tests/support/MainWindowFixture.h"
#include "platform/testing/Snapshots.h"

using namespace kestavo;

namespace {

// Drives the main window as a user would: widgets are found by object name and filled, page
// buttons are pressed by index through click(), and the outcome is read from the last prompt, the
// form and the Appoint database. The key on the form ties these together: Save puts one there,
// Update needs it, Clear removes it. An index belongs to one button on one page, so the same
// action has several numbers (11 and 12 save, 14 and 19 update), and many tests depend on which
// page the previous click left on screen.
class CustomerPages : public MainWindowFixture {
 protected:
  template <class T>
  T* field(const QString& name) const {
    // findChild matches type and object name together, so a widget of another class under the
    // right name counts as missing too. The printed name tells which lookup failed.
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
  }
  // Opens the database anew on each call, so a test compares against what was written and not
  // against what the form still holds.
  std::optional<ProposalRow> stored(qint64 key) { return AppointDb(folders.dataFolder).find(key); }
  qint64 proposals() const {
    return sqlValue(dataFile(DbKind::Appoint), "SELECT count(*) FROM proposal").toLongLong();
  }
};

// Contrast of two colours as the accessibility guidelines measure it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    // Undoes the sRGB curve, which is linear near black and a power function above that. The
    // weights below add up to 1, so black gives 0 and white gives 1.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // The larger luminance goes on top, so argument order does not matter. Black on white gives 1.05
  // / 0.05 = 21. Pure blue (0.0722) on #353535 (about 0.036) gives 0.122 / 0.086, about 1.4.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixel of the widget's picture that stands out most from the window colour: its text.
double inkContrast(QWidget* w) {
  const QColor window = w->palette().color(QPalette::Window);
  const QImage picture = w->grab().toImage();
  // 1 is the lowest ratio two colours can have, so a picture in the plain window colour returns 1.
  double best = 1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) best = std::max(best, contrast(picture.pixelColor(x, y), window));
  return best;
}

TEST_F(CustomerPages, CaptionsAndFrameTitlesStandOutFromTheWindowUnderALightAndADarkTheme) {
  // Regression: the fixed blue stood at about 1.4:1 on a dark theme's window colour.
  QPalette adwaitaDark = mv::darkPalette();
  adwaitaDark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  adwaitaDark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
  struct Case {
    const char* theme;
    QPalette palette;
    // Compared for equality below: true demands exactly pure blue, false demands any other colour.
    bool blue;  // the office's own blue reads there
  };
  const Case cases[] = {{"light", QApplication::palette(), true},
                        {"dark", mv::darkPalette(), false},
                        {"a dark desktop theme", adwaitaDark, false}};
  const QPalette light = QApplication::palette();
  // The application palette is shared by the whole process. The guard restores it even when an
  // ASSERT leaves the test early, so later tests do not run in a dark theme.
  const auto putBack = qScopeGuard([&] { QApplication::setPalette(light); });
  QLabel* name = nullptr;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text() == "Customer Name:") name = label;
  ASSERT_NE(name, nullptr);
  auto* job = field<QGroupBox>("Frame1_0");
  auto* replacement = field<QRadioButton>("optinfo_0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    // The theme switched while the window is open.
    QApplication::setPalette(c.palette);
    // Lets the open widgets handle the palette change before their colours are read.
    QApplication::processEvents();
    const QColor background = c.palette.color(QPalette::Window);
    for (QWidget* caption : std::initializer_list<QWidget*>{name, job}) {
      const QColor ink = caption->palette().color(QPalette::WindowText);
      // Checks the colour the palette promises. The painted text is held to 3.0 only, since
      // anti-aliased strokes can come out paler than their ink.
      EXPECT_GE(contrast(ink, background), 4.5) << caption->objectName().toStdString() << " " << ink.name().toStdString();
      EXPECT_EQ(ink == QColor(0, 0, 255), c.blue) << ink.name().toStdString();
      EXPECT_NE(ink, c.palette.color(QPalette::WindowText)) << "a caption stays apart from the plain text";
    }
    // Qt children inherit the palette of their parent, so a title colour set on the frame could
    // spread to the buttons inside it.
    EXPECT_EQ(replacement->palette().color(QPalette::WindowText), c.palette.color(QPalette::WindowText))
        << "what stands inside a frame keeps the theme's text colour";
    // What is painted: the customer page's caption, then the survey's frame title.
    ASSERT_EQ(page(), frmmain::pgCustomer);
    EXPECT_GE(inkContrast(name), 3.0);
    click(0);
    EXPECT_GE(inkContrast(job), 3.0);
    // Back to the customer page, where the next pass expects to start.
    click(4);
  }
  // The guard acts only when the test ends, so the light palette has to return here for both
  // snapshots.
  QApplication::setPalette(light);
  EXPECT_TRUE(mv::writeSnapshots(*window, "kestavo-customer-form"));
  click(0);
  EXPECT_TRUE(mv::writeSnapshots(*window, "kestavo-survey-form"));
}

TEST_F(CustomerPages, NextAndBackWrapAroundThePages) {
  // Each step starts on the page the previous one reached, so the order matters: 0, 2 and 5 go
  // forward through 1, 2 and round to 0, then 1, 6 and 4 go backward through 2, 1 and 0.
  const std::pair<int, int> walks[] = {
      // button, page it shows (the buttons of the page on screen)
      {0, 1}, {2, 2}, {5, 0}, {1, 2}, {6, 1}, {4, 0},
  };
  for (const auto& [index, expected] : walks) {
    SCOPED_TRACE(index);
    click(index);
    EXPECT_EQ(page(), expected);
  }
  snapshot("kestavo-customer-empty");
}

TEST_F(CustomerPages, TabGoesFromEachOtherEquipmentBoxToItsText) {
  click(0);
  window->activateWindow();
  // Focus moves, and focusWidget() answers, only in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  field<QCheckBox>("chkinfo_5")->setFocus();
  QStringList walked;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked << QApplication::focusWidget()->objectName();
  }
  // Box 7 is followed by txtcust_13, not txtcust_12: the numbers do not follow the tab order.
  // Saving box 7 with its text fills otheq2 in the test further down.
  EXPECT_EQ(walked.join(u' '), "chkinfo_6 txtcust_11 chkinfo_7 txtcust_13 txtcust_12");
}

TEST_F(CustomerPages, TheFormStartsWithTodayTheFirstConsultantAndReferral) {
  // Added out of alphabetical order, so Alice in front cannot come from the order of entry.
  addConsultants({"Bob", "Alice"});
  open();
  auto* consultant = field<QComboBox>("cmbconsult_0");
  EXPECT_EQ(consultant->currentText(), "Alice");
  EXPECT_EQ(consultant->count(), 2);
  EXPECT_EQ(field<QComboBox>("cmbconsult_1")->currentText(), "Referral");
  EXPECT_EQ(form().proposalDate()->date(), kToday);
  EXPECT_FALSE(field<QLineEdit>("txtcust_10")->isVisible());
  EXPECT_EQ(window->SSTab1()->tabText(0), "Customer Information");
  EXPECT_EQ(window->SSTab1()->tabText(1), "Phone Survey");
  EXPECT_EQ(window->SSTab1()->tabText(2), "Appointment Schedule");
}

TEST_F(CustomerPages, TypingAtOnceAfterTheStartFillsTheCustomerName) {
  open();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Nothing has been clicked or focused by hand, so this is the field the window chose itself.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), "txtcust_0");
  QTest::keyClicks(focus, QStringLiteral("Dana Whitfield"));
  click(11);
  ASSERT_EQ(proposals(), 1);
  const auto row = stored(form().key().toLongLong());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, "Dana Whitfield");
}

TEST_F(CustomerPages, SaveAddsOneRowAndASecondSaveIsRefused) {
  type("txtcust_0", "Dana Whitfield");
  type("txtcust_5", "62701");
  // Works for any text because the box is editable; on a plain combo box setCurrentText only
  // selects an entry already in the list.
  field<QComboBox>("cmbconsult_1")->setCurrentText("Heard it on the bus");
  field<QRadioButton>("optinfo_1")->setChecked(true);
  field<QCheckBox>("chkinfo_2")->setChecked(true);
  field<QCheckBox>("chkinfo_7")->setChecked(true);
  type("txtcust_13", "Boiler");
  form().appointment()->setValue(QDateTime(kToday, QTime(10, 0)));
  click(11);
  EXPECT_EQ(prompt.lastMessage().text, "Appointment Saved!");
  EXPECT_EQ(prompt.lastMessage().title, "Kestavo");
  ASSERT_EQ(proposals(), 1);
  const qint64 key = form().key().toLongLong();
  const auto row = stored(key);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, "Dana Whitfield");
  EXPECT_EQ(row->zip, "62701");
  EXPECT_EQ(row->date, kToday);
  // Options count from 0 and typjob from 1, so optinfo_1 is stored as 2.
  EXPECT_EQ(row->typjob, 2);
  // The position in the array is the number in the box's name: 2 and 7 are set.
  EXPECT_EQ(row->equipment, (std::array<int, 8>{0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(row->otheq2, "Boiler");
  EXPECT_EQ(row->ques7, "Heard it on the bus");
  EXPECT_EQ(row->appoint, QDateTime(kToday, QTime(10, 0)));

  // The form now carries the key of the saved row, so this other Save button must refuse and leave
  // the count at 1.
  click(12);
  EXPECT_EQ(prompt.lastMessage().text,
            "You cannot save over an existing appointment;\r\nto update an existing appointment use the update button.");
  EXPECT_EQ(proposals(), 1);
}

TEST_F(CustomerPages, UpdateRewritesTheSavedRowAndCanEmptyTheZip) {
  type("txtcust_0", "Dana Whitfield");
  type("txtcust_5", "62701");
  click(11);
  const qint64 key = form().key().toLongLong();
  type("txtcust_0", "Dana W. Whitfield");
  // An emptied field has to overwrite the stored 62701, not be skipped as missing.
  type("txtcust_5", "");
  click(19);
  EXPECT_EQ(prompt.lastMessage().text, "Appointment Updated!");
  EXPECT_EQ(proposals(), 1);
  EXPECT_EQ(stored(key)->name, "Dana W. Whitfield");
  EXPECT_EQ(stored(key)->zip, "");
}

TEST_F(CustomerPages, ADateTypedSoItReadsAsNoDateIsNeitherSavedNorUpdatedAsEmpty) {
  type("txtcust_0", "Dana Whitfield");
  click(0);
  type("fpdtime_2", "next Tuesday at three");
  click(12);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("The appointment was not saved.\r\n\"next Tuesday at three\""));
  EXPECT_EQ(prompt.lastMessage().icon(), mv::piExclamation);
  EXPECT_EQ(proposals(), 0);
  // A refused save leaves no key behind, so the corrected form can still be saved as new below.
  EXPECT_TRUE(form().key().isEmpty());
  // The unreadable text stays in the field for the user to correct.
  EXPECT_EQ(form().appointment()->text(), "next Tuesday at three");

  form().appointment()->setValue(QDateTime(kToday, QTime(15, 0)));
  click(12);
  ASSERT_EQ(prompt.lastMessage().text, "Appointment Saved!");
  const qint64 key = form().key().toLongLong();
  // The proposal date is on the customer page, the appointment on the survey page.
  click(4);
  type("fpddate", "the sixth");
  click(14);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("The appointment was not updated.\r\n\"the sixth\""));
  // Both stored dates are unchanged: the refusal covers the whole row.
  EXPECT_EQ(stored(key)->date, kToday);
  EXPECT_EQ(stored(key)->appoint, QDateTime(kToday, QTime(15, 0)));
}

TEST_F(CustomerPages, UpdateOfANewFormIsRefused) {
  type("txtcust_0", "Dana Whitfield");
  click(14);
  EXPECT_EQ(prompt.lastMessage().text,
            "You cannot update an appointment that has not been saved.\r\nSave the appointment.");
  EXPECT_EQ(proposals(), 0);
}

TEST_F(CustomerPages, UpdateOfARowDeletedMeanwhileSaysSo) {
  click(11);
  // The form keeps its key, so Update gets past the check for an unsaved form and then finds no
  // row. The count of 0 afterwards shows that it does not insert one instead.
  sql(dataFile(DbKind::Appoint), "DELETE FROM proposal");
  click(14);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("The appointment was not updated"));
  EXPECT_EQ(proposals(), 0);
}

TEST_F(CustomerPages, TheJobTypeIsTheFirstSelectedOption) {
  // -1 is the pass with nothing selected and gives 0; options 0 to 3 give 1 to 4.
  for (int option = -1; option < 4; ++option) {
    SCOPED_TRACE(option);
    form().ClearForm();
    if (option >= 0) field<QRadioButton>(QStringLiteral("optinfo_%1").arg(option))->setChecked(true);
    EXPECT_EQ(form().row().typjob, option + 1);
  }
  EXPECT_EQ(form().row().typother, "");
}

TEST_F(CustomerPages, ClearDataEmptiesEveryFieldButKeepsThePageAndThePendingAppointment) {
  type("txtcust_0", "Dana Whitfield");
  type("txtcust_9", "Garage heater");
  field<QRadioButton>("optinfo_3")->setChecked(true);
  field<QCheckBox>("chkinfo_0")->setChecked(true);
  field<QPlainTextEdit>("txtcust_24")->setPlainText("Notes");
  click(11);
  click(0);
  click(7);
  window->SSTab1()->setCurrentIndex(0);
  click(21);
  EXPECT_EQ(page(), 0);
  // Clear empties the form only; the pending appointment is state of the window and survives.
  EXPECT_TRUE(window->PendingAppointment());
  EXPECT_TRUE(form().key().isEmpty());
  EXPECT_TRUE(form().proposalDate()->text().isEmpty());
  EXPECT_EQ(form().row().typjob, 0);
  EXPECT_FALSE(field<QCheckBox>("chkinfo_0")->isChecked());
  EXPECT_EQ(field<QComboBox>("cmbconsult_0")->currentText(), "");
  EXPECT_EQ(field<QComboBox>("cmbconsult_1")->currentText(), "");
  // The current text is gone but the list of choices is not.
  EXPECT_EQ(field<QComboBox>("cmbconsult_1")->count(), 6);
  for (int i : {0, 9, 24}) EXPECT_EQ(form().text(i), "") << i;
  // With the key cleared, Save adds a second row where it would otherwise refuse. It also shows
  // that an empty form can be saved.
  click(11);
  EXPECT_EQ(proposals(), 2);
}

TEST_F(CustomerPages, OpeningAProposalWithoutAJobTypeClearsTheOptions) {
  // Qt does not let setChecked(false) uncheck the selected button of an exclusive group, so fill()
  // cannot clear this choice that simply.
  field<QRadioButton>("optinfo_2")->setChecked(true);
  ProposalRow row;
  row.key = 7;
  row.name = "Stored customer";
  form().fill(row);
  EXPECT_EQ(form().row().typjob, 0);
  EXPECT_EQ(form().key(), "7");
  EXPECT_EQ(form().text(0), "Stored customer");
}

TEST_F(CustomerPages, TextLongerThan32767CharactersInASingleLineFieldIsStoredAndOpenedWhole) {
  // Regression: 33,000 characters in Address were stored as 32,767, and "Appointment Saved!" said.
  struct Field {
    const char* name;
    // A pointer to member lets one loop compare a different column for each widget.
    QString ProposalRow::*column;
  };
  // Every text box is made alike; the two combo boxes have line edits of their own.
  const Field fields[] = {
      {"txtcust_1", &ProposalRow::address1},
      {"txtcust_15", &ProposalRow::ques6},
      {"cmbconsult_0", &ProposalRow::saleseng},
      {"cmbconsult_1", &ProposalRow::ques7},
  };
  // The widget name sits after the 33,000 filler characters, beyond the 32,767 that QLineEdit
  // allows by default. A cut text loses it, and a text stored in the wrong column shows the wrong
  // name.
  auto longText = [](const char* name) { return QString(33000, u'x') + QLatin1String(name); };
  // Pasted, as a long text reaches a field.
  for (const Field& f : fields) {
    // Looked up directly because a miss is normal here: field() would report a failure for the
    // plain text boxes.
    auto* combo = window->findChild<QComboBox*>(QLatin1String(f.name));
    QLineEdit* box = combo ? combo->lineEdit() : field<QLineEdit>(QLatin1String(f.name));
    box->clear();
    QGuiApplication::clipboard()->setText(longText(f.name));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  }
  click(11);
  ASSERT_EQ(prompt.lastMessage().text, "Appointment Saved!");
  const qint64 key = form().key().toLongLong();
  for (const Field& f : fields) EXPECT_EQ((*stored(key)).*f.column, longText(f.name)) << f.name;

  // Opened again (as the finder does) and updated: still whole.
  form().ClearForm();
  // Filling the form is a second way for text to be cut, and the update would then write the
  // shortened text over the whole one.
  form().fill(*stored(key));
  click(14);
  ASSERT_EQ(prompt.lastMessage().text, "Appointment Updated!");
  for (const Field& f : fields) EXPECT_EQ((*stored(key)).*f.column, longText(f.name)) << f.name;
}

TEST_F(CustomerPages, TheAppointmentFieldReadsTheUsualFormsAndShowsOneForm) {
  DateField* field = form().appointment();
  const QDateTime when(QDate(2017, 5, 31), QTime(9, 30));
  // A 12-hour form, a 24-hour form and the field's own date format must all read as the same
  // moment.
  for (const QString& typed : {QStringLiteral("5/31/2017 9:30 AM"), QStringLiteral("2017-05-31 09:30"),
                               QLocale::system().toString(when.date(), DateField::dateFormat()) + " 09:30 AM"}) {
    SCOPED_TRACE(qPrintable(typed));
    field->setText(typed);
    EXPECT_EQ(field->value(), when);
  }
  field->setValue(when);
  EXPECT_TRUE(field->text().endsWith("09:30 AM"));
  field->setText("next Tuesday");
  // Text that cannot be read gives no value, which is distinct from the text itself being empty.
  EXPECT_FALSE(field->value());
}

}  // namespace
