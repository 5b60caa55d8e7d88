/*
 * Builds two pages of widgets, one for a customer's details and one for a survey, and moves their
 * contents to and from a ProposalRow or a JSON object. The text boxes are known by number, and one
 * table ties the numbers to row columns for both reading and filling. The constructor builds both
 * pages before it takes the first snapshot, because the snapshot reads widgets on each of them.
 * Later the widgets are compared with that snapshot to tell whether anything was edited. Caption
 * and frame text colours follow a property on each widget and are worked out again when a page's
 * palette changes.
 */
#include "kestavo/windows/CustomerForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kestavo/windows/DateField.h"
#include "platform/ColorRef.h"
#include "platform/EditedText.h"

namespace kestavo {
namespace {

// The office's form colours (0x00BBGGRR 0x00FFFF80 and 0x00FF0000): light cyan fields, blue
// captions. Field text stays black so it reads on the light cyan under a dark theme too.
const QColor kFieldBack(0x80, 0xFF, 0xFF);
const QColor kCaption(0x00, 0x00, 0xFF);
// Where the blue is lost on a dark window: a light blue still marks the captions.
const QColor kLightCaption(0x80, 0xA8, 0xFF);
// What a widget's text is: a caption in the caption colour, or plain text inside a frame.
const char* const kTextRole = "kestavoTextRole";
// The roles start at 1 because a widget without the property reads as 0 and must match neither.
enum TextRole { CaptionText = 1, PlainText = 2 };

// Gives for example "txtcust_24". The results serve as object names and as JSON keys in fields()
// and setFields(), so a changed format would no longer match objects stored earlier.
QString indexed(const char* name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

// Once is enough: colours set explicitly on a widget stay when the theme changes, so colourTexts()
// leaves the fields alone.
void paintField(QWidget* field) {
  QPalette p = field->palette();
  p.setColor(QPalette::Base, kFieldBack);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::PlaceholderText, Qt::darkGray);
  field->setPalette(p);
}

void setTextColor(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  // Set even where it equals what the widget inherits: a frame's colour must not reach its texts.
  if (p.color(QPalette::WindowText) == color && p.isBrushSet(QPalette::Active, QPalette::WindowText)) return;
  p.setColor(QPalette::WindowText, color);
  w->setPalette(p);
}

// The captions' and the framed texts' colours for the page's palette now: blue where it stands out
// from the window colour, else the light blue, else black or white.
void colourTexts(QWidget* page) {
  const QColor window = page->palette().color(QPalette::Window);
  QColor caption = mv::ColorRef::readableOn(kCaption, window);
  // A returned colour other than the one passed in means that one was not readable, and the light
  // blue is tried next.
  if (caption != kCaption) caption = mv::ColorRef::readableOn(kLightCaption, window);
  const QColor plain = page->palette().color(QPalette::WindowText);
  // The search goes through all levels, so texts inside the frames are found as well as those
  // directly on the page.
  for (QWidget* w : page->findChildren<QWidget*>()) {
    const int role = w->property(kTextRole).toInt();
    if (role == CaptionText) setTextColor(w, caption);
    if (role == PlainText) setTextColor(w, plain);
  }
}

// Colours the page's texts again whenever its palette changes (a theme switched while it runs).
class TextColours : public QObject {
 public:
  explicit TextColours(QWidget* page) : QObject(page), page_(page) { page->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == page_ && (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange))
      colourTexts(page_);
    // The event is only observed; returning false lets the page handle it too.
    return false;
  }

 private:
  QWidget* page_;
};

// This only marks the widget. The colour comes from colourTexts(), which each build function calls
// last; a widget marked after that would keep its old colour until the next palette change.
void paintCaption(QWidget* w) { w->setProperty(kTextRole, CaptionText); }

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent, bool coloured) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  if (coloured) paintCaption(label);
  return label;
}

QGroupBox* frame(const QString& title, const QString& name, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  paintCaption(box);
  return box;
}

// What stands inside a blue frame keeps the ordinary text colour.
void plainText(QWidget* w) { w->setProperty(kTextRole, PlainText); }

// The text boxes bound to text columns of `proposal`: `txtcust(index)` and the column.
struct TextBinding {
  int index;
  QString ProposalRow::*column;
};
// Both row() and fill() walk this table, so a column added here is read and written alike. Box 10
// is absent because it holds the record's key, which rowWithKey() and setKey() handle. Number 24
// is the notes box, which text() and setText() treat apart.
constexpr TextBinding kTextBindings[] = {
    {0, &ProposalRow::name},      {1, &ProposalRow::address1}, {2, &ProposalRow::address2},
    {3, &ProposalRow::city},      {4, &ProposalRow::state},    {5, &ProposalRow::zip},
    {6, &ProposalRow::hphone},    {7, &ProposalRow::wphone},   {8, &ProposalRow::email},
    {24, &ProposalRow::insnotes}, {9, &ProposalRow::typother}, {11, &ProposalRow::otheq1},
    {13, &ProposalRow::otheq2},   {12, &ProposalRow::ques4},   {14, &ProposalRow::ques5},
    {15, &ProposalRow::ques6},
};

// The page has no parent yet, so it stands alone until it is placed in a window. Its TextColours
// object is a child of the page and is deleted with it.
QWidget* makePage(const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  QFont f = page->font();
  f.setFamily(QStringLiteral("Arial"));
  page->setFont(f);
  new TextColours(page);
  return page;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid.
const QStringList& CustomerForm::heardOfUs() {
  static const QStringList list = {QStringLiteral("Referral"),  QStringLiteral("Yellow Pages"),
                                   QStringLiteral("Radio"),     QStringLiteral("Television"),
                                   QStringLiteral("Home Show"), QStringLiteral("Internet")};
  return list;
}

CustomerForm::CustomerForm(const ButtonMaker& makeButton, QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("CustomerForm"));
  buildCustomerPage();
  buildSurveyPage(makeButton);
  markUnchanged();
}

// Storing the box in txtcust_ is what lets text() and setText() find it. Each number may be used
// once, since a second box would replace the first there, and it must be below 24, the number of
// the notes.
QLineEdit* CustomerForm::makeText(int index, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(indexed("txtcust", index));
  mv::takeAnyLength(box);
  paintField(box);
  txtcust_[index] = box;
  return box;
}

void CustomerForm::buildCustomerPage() {
  customerPage_ = makePage("pageCustomer");
  QWidget* page = customerPage_;
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

  fpddate_ = new DateField(DateField::Kind::Date, page);
  fpddate_->setObjectName(QStringLiteral("fpddate"));
  paintField(fpddate_);
  fpddate_->setMaximumWidth(fpddate_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 24);
  form->addRow(caption(QStringLiteral("Date:"), fpddate_, page, true), fpddate_);

  // The key travels with the form as text in a box that is hidden and in no layout. As an ordinary
  // numbered box it is also carried by fields() and setFields().
  QLineEdit* key = makeText(10, page);
  key->setVisible(false);

  for (const auto& [index, label] : {std::pair{0, "Customer Name:"}, {1, "Address:"}, {2, "Address:"}}) {
    QLineEdit* box = makeText(index, page);
    form->addRow(caption(QLatin1String(label), box, page, true), box);
  }
  // City, state and zip on one row, then both phones.
  auto rowOf = [&](std::initializer_list<std::pair<int, const char*>> fields, int firstStretch) {
    auto* row = new QHBoxLayout;
    QLabel* first = nullptr;
    bool isFirst = true;
    for (const auto& [index, label] : fields) {
      QLineEdit* box = makeText(index, page);
      QLabel* l = caption(QLatin1String(label), box, page, true);
      if (isFirst) {
        first = l;
        row->addWidget(box, firstStretch);
      } else {
        row->addWidget(l);
        row->addWidget(box, 1);
      }
      isFirst = false;
    }
    form->addRow(first, row);
  };
  rowOf({{3, "City:"}, {4, "State:"}, {5, "Zip:"}}, 3);
  rowOf({{6, "Home Phone:"}, {7, "Work Phone:"}}, 1);
  QLineEdit* email = makeText(8, page);
  form->addRow(caption(QStringLiteral("Email:"), email, page, true), email);

  cmbconsult_[0] = new QComboBox(page);
  cmbconsult_[0]->setObjectName(indexed("cmbconsult", 0));
  cmbconsult_[0]->setEditable(true);
  // Typed text stays in the edit line only; pressing Enter does not add it to the list.
  cmbconsult_[0]->setInsertPolicy(QComboBox::NoInsert);
  mv::takeAnyLength(cmbconsult_[0]->lineEdit());
  paintField(cmbconsult_[0]);
  form->addRow(caption(QStringLiteral("Sales Consultant:"), cmbconsult_[0], page, true), cmbconsult_[0]);

  QGroupBox* notesFrame = frame(QStringLiteral("Notes"), QStringLiteral("FrameNotes"), page);
  notes_ = new QPlainTextEdit(notesFrame);
  notes_->setObjectName(indexed("txtcust", 24));
  // Tab moves on to the next widget instead of putting a tab character in the notes.
  notes_->setTabChangesFocus(true);
  paintField(notes_);
  auto* notesLayout = new QVBoxLayout(notesFrame);
  notesLayout->addWidget(notes_);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(notesFrame, 1);
  colourTexts(page);
}

void CustomerForm::buildSurveyPage(const ButtonMaker& makeButton) {
  surveyPage_ = makePage("pageSurvey");
  QWidget* page = surveyPage_;

  QGroupBox* job = frame(QStringLiteral("1. Type of Job"), indexed("Frame1", 0), page);
  jobTypes_ = new QButtonGroup(this);
  auto* jobLayout = new QHBoxLayout(job);
  const char* jobs[] = {"Replacement", "New System", "New Construction", ""};
  for (int i = 0; i < 4; ++i) {
    optinfo_[i] = new QRadioButton(QLatin1String(jobs[i]), job);
    optinfo_[i]->setObjectName(indexed("optinfo", i));
    plainText(optinfo_[i]);
    // The ids run from 1 to 4, so "New System" is 2, which leaves 0 free in typjob for no choice.
    jobTypes_->addButton(optinfo_[i], i + 1);
    jobLayout->addWidget(optinfo_[i]);
  }
  // This button has no text of its own, as box 9 beside it takes the description, so it needs a
  // name for screen readers.
  optinfo_[3]->setAccessibleName(QStringLiteral("Other type of job"));
  jobLayout->addWidget(makeText(9, job), 1);

  QGroupBox* equipment =
      frame(QStringLiteral("2. What Type of Equipment are You Interested in?"), indexed("Frame1", 1), page);
  auto* equipmentLayout = new QGridLayout(equipment);
  const char* kinds[] = {"Air Conditioner", "Heat Pump", "Furnace", "Air Cleaner", "Humidifier", "Zoning", "", ""};
  auto* other = new QHBoxLayout;
  // Made in the order they stand, which is the order Tab walks: each other-equipment box is
  // followed by its text.
  for (int i = 0; i < 8; ++i) {
    chkinfo_[i] = new QCheckBox(QLatin1String(kinds[i]), equipment);
    chkinfo_[i]->setObjectName(indexed("chkinfo", i));
    plainText(chkinfo_[i]);
    if (i == 6 || i == 7) {
      chkinfo_[i]->setAccessibleName(QStringLiteral("Other equipment"));
      other->addWidget(chkinfo_[i]);
      // Check box 6 goes with text box 11 and check box 7 with 13, the pair bound to otheq1 and
      // otheq2.
      other->addWidget(makeText(i == 6 ? 11 : 13, equipment), 1);
    }
  }
  for (int i = 0; i < 4; ++i) equipmentLayout->addWidget(chkinfo_[i], 0, i);
  equipmentLayout->addWidget(chkinfo_[4], 1, 0);
  equipmentLayout->addWidget(chkinfo_[5], 1, 1);
  // The two other-equipment pairs share one layout across columns 2 and 3, beneath the row of
  // four.
  equipmentLayout->addLayout(other, 1, 2, 1, 2);

  QGroupBox* general = frame(QStringLiteral("General Questions"), QStringLiteral("Frame2"), page);
  auto* generalLayout = new QFormLayout(general);
  for (const auto& [index, question] :
       {std::pair{12, "3. What is the Approximate age of your Equipment?"},
        {14, "4. What Brand of Equipment are You Interested in?"}, {15, "5. Who are your Local Utility Companies?"}}) {
    QLineEdit* box = makeText(index, general);
    QLabel* label = caption(QLatin1String(question), box, general, false);
    plainText(label);
    generalLayout->addRow(label, box);
  }
  cmbconsult_[1] = new QComboBox(general);
  cmbconsult_[1]->setObjectName(indexed("cmbconsult", 1));
  cmbconsult_[1]->setEditable(true);
  cmbconsult_[1]->setInsertPolicy(QComboBox::NoInsert);
  mv::takeAnyLength(cmbconsult_[1]->lineEdit());
  cmbconsult_[1]->addItems(heardOfUs());
  paintField(cmbconsult_[1]);
  QLabel* heard = caption(QStringLiteral("6. How did you hear about our Company?"), cmbconsult_[1], general, false);
  plainText(heard);
  generalLayout->addRow(heard, cmbconsult_[1]);

  QGroupBox* appoint = frame(QStringLiteral("Set Appointment"), QStringLiteral("Frame3"), page);
  auto* appointLayout = new QGridLayout(appoint);
  auto* question = new QLabel(
      QStringLiteral("7. What time would be convenient to meet with everyone  involved in making this decision?"),
      appoint);
  question->setWordWrap(true);
  plainText(question);
  fpdtime2_ = new DateField(DateField::Kind::DateTime, appoint);
  fpdtime2_->setObjectName(indexed("fpdtime", 2));
  paintField(fpdtime2_);
  QLabel* time = caption(QStringLiteral("Appointment Time"), fpdtime2_, appoint, false);
  plainText(time);
  appointLayout->addWidget(question, 0, 0, 1, 3);
  appointLayout->addWidget(time, 1, 0);
  appointLayout->addWidget(fpdtime2_, 1, 1);
  // The caller's function runs while the form is still under construction and before the first
  // snapshot, so it must not rely on a finished form.
  appointLayout->addWidget(makeButton(7, appoint), 1, 2);
  appointLayout->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(job);
  layout->addWidget(equipment);
  layout->addWidget(general);
  layout->addWidget(appoint);
  layout->addStretch(1);
  colourTexts(page);
}

// A number without a box gives an empty string. That covers 16 to 23, which no page makes, and
// depends on unused entries of txtcust_ being null.
QString CustomerForm::text(int index) const {
  if (index == 24) return notes_->toPlainText();
  if (index < 0 || index >= 24 || !txtcust_[index]) return QString();
  return txtcust_[index]->text();
}

// A value for a number without a box is dropped silently.
void CustomerForm::setText(int index, const QString& value) {
  if (index == 24) {
    notes_->setPlainText(value);
  } else if (index >= 0 && index < 24 && txtcust_[index]) {
    txtcust_[index]->setText(value);
  }
}

// Only a positive key is written; zero or less empties the box, which marks a record without a
// key.
void CustomerForm::setKey(qint64 key) { setText(10, key > 0 ? QString::number(key) : QString()); }

QString CustomerForm::notes() const { return text(24); }

// Gives five lines without a final line break: name, first address, city line, home phone and work
// phone. City "Dayton", state "OH" and zip "45402" make "Dayton, OH 45402". The second address is
// left out, and empty fields still leave their line breaks and the comma.
QString CustomerForm::displayText() const {
  const QString crlf = QStringLiteral("\r\n");
  return text(0) + crlf + text(1) + crlf + text(3) + QStringLiteral(", ") + text(4) + u' ' + text(5) + crlf +
         text(6) + crlf + text(7);
}

// The key is not filled in here; rowWithKey() adds it.
ProposalRow CustomerForm::row() const {
  ProposalRow r;
  r.date = fpddate_->date();
  for (const TextBinding& b : kTextBindings) r.*b.column = text(b.index);
  r.saleseng = cmbconsult_[0]->currentText();
  const int checked = jobTypes_->checkedId();
  // With no button checked the group reports -1, which is stored as 0.
  r.typjob = checked > 0 ? checked : 0;
  for (int i = 0; i < 8; ++i) r.equipment[i] = chkinfo_[i]->isChecked() ? 1 : 0;
  r.ques7 = cmbconsult_[1]->currentText();
  // A blank appointment and an unreadable one both leave the row's default here; unreadableDate()
  // tells them apart.
  if (const auto when = fpdtime2_->value()) r.appoint = *when;
  return r;
}

// Returns the first of the two date fields that has text but yields no value, or null if there is
// none. A blank field, or one with only spaces, counts as readable.
DateField* CustomerForm::unreadableDate() const {
  for (DateField* field : {fpddate_, fpdtime2_}) {
    if (!field->text().trimmed().isEmpty() && !field->value()) return field;
  }
  return nullptr;
}

// A typjob of 3 checks "New Construction"; 0 or any number outside 1 to 4 leaves all four buttons
// unchecked.
void CustomerForm::setJobType(int typjob) {
  // An exclusive group never lets the last checked button go.
  jobTypes_->setExclusive(false);
  for (int i = 0; i < 4; ++i) optinfo_[i]->setChecked(typjob == i + 1);
  jobTypes_->setExclusive(true);
}

void CustomerForm::fill(const ProposalRow& r) {
  setKey(r.key);
  fpddate_->setDate(r.date);
  for (const TextBinding& b : kTextBindings) setText(b.index, r.*b.column);
  cmbconsult_[0]->setCurrentText(r.saleseng);
  setJobType(r.typjob);
  for (int i = 0; i < 8; ++i) chkinfo_[i]->setChecked(r.equipment[i] != 0);
  cmbconsult_[1]->setCurrentText(r.ques7);
  fpdtime2_->setValue(r.appoint);
  // The snapshot is read back from the widgets and not copied from r, so a value that changes
  // merely by being shown is no edit. Notes with "\r\n" line ends, for instance, come back with
  // "\n".
  markUnchanged();
}

void CustomerForm::focusFirstField() { txtcust_[0]->setFocus(Qt::OtherFocusReason); }

// The loops and single calls together reach every text box, 0 to 15 and 24, so a new box has to be
// added here too. The snapshot at the end makes the empty form count as unmodified.
void CustomerForm::ClearForm() {
  setText(10, QString());
  fpddate_->clear();
  for (int i = 0; i <= 8; ++i) setText(i, QString());
  cmbconsult_[0]->setCurrentText(QString());
  setJobType(0);
  setText(9, QString());
  for (QCheckBox* box : chkinfo_) box->setChecked(false);
  for (int i : {11, 13, 12, 14, 15}) setText(i, QString());
  cmbconsult_[1]->setCurrentText(QString());
  fpdtime2_->clear();
  setText(24, QString());
  markUnchanged();
}

// A key text that is not a number becomes 0.
ProposalRow CustomerForm::rowWithKey() const {
  ProposalRow r = row();
  r.key = key().toLongLong();
  return r;
}

// Dates go in as the text typed, so an entry that cannot be read as a date survives, which row()
// could not carry. The job type is 0 when none is chosen, and the check boxes form an array in
// index order.
QJsonObject CustomerForm::fields() const {
  QJsonObject f;
  for (int i = 0; i <= 24; ++i) {
    if (i == 24 || txtcust_[i]) f[indexed("txtcust", i)] = text(i);
  }
  for (DateField* date : {fpddate_, fpdtime2_}) f[date->objectName()] = date->text();
  for (QComboBox* box : cmbconsult_) f[box->objectName()] = box->currentText();
  f[QStringLiteral("optinfo")] = std::max(jobTypes_->checkedId(), 0);
  QJsonArray checks;
  for (const QCheckBox* box : chkinfo_) checks << box->isChecked();
  f[QStringLiteral("chkinfo")] = checks;
  return f;
}

// Whatever the object lacks is cleared: a missing text becomes empty, a missing job type 0, and a
// missing or short check array leaves the remaining boxes unchecked. The snapshot is not renewed,
// so the contents set here are compared with the state before and can count as modified.
void CustomerForm::setFields(const QJsonObject& f) {
  for (int i = 0; i <= 24; ++i) {
    if (i == 24 || txtcust_[i]) setText(i, f.value(indexed("txtcust", i)).toString());
  }
  for (DateField* date : {fpddate_, fpdtime2_}) date->setText(f.value(date->objectName()).toString());
  for (QComboBox* box : cmbconsult_) box->setCurrentText(f.value(box->objectName()).toString());
  setJobType(f.value(QStringLiteral("optinfo")).toInt());
  const QJsonArray checks = f.value(QStringLiteral("chkinfo")).toArray();
  for (int i = 0; i < 8; ++i) chkinfo_[i]->setChecked(checks.at(i).toBool());
}

// Values are compared, so an edit that is typed and then undone does not count. The second test is
// needed because the row cannot hold an unreadable date, and comparing rows alone could miss that
// text.
bool CustomerForm::isModified() const { return !(rowWithKey() == unchanged_) || unreadableDate(); }

void CustomerForm::markUnchanged() { unchanged_ = rowWithKey(); }

// A name of spaces alone does not count, but a key does even when the name is empty.
bool CustomerForm::holdsCustomer() const { return !text(0).trimmed().isEmpty() || !key().isEmpty(); }

}  // namespace kestavo
