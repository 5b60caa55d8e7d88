/*
 * Loads one contact into widgets, remembers what they show, and on Save writes back the values
 * that differ. Refresh fills the fields and takes a snapshot through fieldValues; Save takes
 * another and compares the two by position, so the list in fieldValues and the setter table in
 * Save must keep the same order. While Refresh fills the widgets, loading_ keeps their change
 * signals from counting as edits. Save does nothing unless the contact sits in a collection, whose
 * events it suppresses until the fields are written.
 */
#include "mvschedule/lists/contacts/ContactProperties.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include "mvschedule/editors/controls/ThreeDLine.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/contacts/ContactLinks.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/Clock.h"
#include "platform/DesktopHandler.h"
#include "platform/EditedText.h"
#include "platform/ErrorBox.h"
#include "platform/PropertyBag.h"
#include "platform/WidgetGlobals.h"

// A date field that can hold no date: a check box says whether there is one, and the picker,
// blank and disabled without one, takes any date a contact can hold, those before 1753 included.
class ContactDateField : public QWidget {
 public:
  ContactDateField(const char* name, QWidget* parent) : QWidget(parent) {
    // Drops the leading "dt": "dtBirthDate" gives "BirthDate", and from it the names fraBirthDate
    // and chkBirthDate.
    const QString field = QString::fromLatin1(name).mid(2);
    setObjectName(QStringLiteral("fra") + field);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    check = new QCheckBox(this);
    check->setObjectName(QStringLiteral("chk") + field);
    picker = new QDateEdit(this);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    picker->setDisplayFormat(Globals::ShortDateFormat(QLocale::system()));
    row->addWidget(check);
    row->addWidget(picker, 1);
    // Focus given to the field, for instance through its caption's buddy link, goes to the check
    // box, because the picker is disabled while there is no date.
    setFocusProxy(check);
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
      // setValue toggles the box too and then shows its own date, so today's date must not be put
      // in here.
      if (loading_) return;
      // A date given to a field that had none starts at today's.
      show(on ? std::optional<QDate>(mv::Clock::current().now().date()) : std::nullopt);
      if (on) picker->setFocus();
    });
    show(std::nullopt);
  }

  // The check box decides, since the picker holds its lowest date even when there is none.
  std::optional<QDate> value() const { return check->isChecked() ? std::optional<QDate>(picker->date()) : std::nullopt; }
  void setValue(const std::optional<QDate>& value) {
    loading_ = true;
    check->setChecked(value.has_value());
    show(value);
    loading_ = false;
  }

  QCheckBox* check = nullptr;
  QDateEdit* picker = nullptr;

 private:
  // Without a date the picker stands on its lowest date, which it shows as a blank.
  void show(const std::optional<QDate>& value) {
    // Dates set by code must not be reported as dateChanged; when the user toggles the box, its
    // own signal reports the edit.
    const QSignalBlocker block(picker);
    // Qt takes an empty special text as none, hence the single blank. With a date it is removed,
    // so that a real 1 January 100 is shown as a date.
    picker->setSpecialValueText(value ? QString() : QStringLiteral(" "));
    picker->setDate(value.value_or(picker->minimumDate()));
    picker->setEnabled(value.has_value());
  }

  bool loading_ = false;
};

ContactProperties::ContactProperties(QWidget* parent) : QWidget(parent) {
  buildUi();
  // Without a contact this first call leaves the fields disabled.
  Refresh();
}

ContactProperties::~ContactProperties() = default;

void ContactProperties::buildUi() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  // The id is both the resource number of the text and the source of the label's name: 650 gives
  // lblCaption0, 661 gives lblCaption11.
  auto caption = [&](int id, QWidget* buddy, int row, int column) {
    auto* label = new QLabel(ResText(id) + QStringLiteral(":"), this);
    label->setObjectName(QStringLiteral("lblCaption%1").arg(id - 650));
    label->setBuddy(buddy);
    grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
  };
  auto line = [&](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    mv::takeAnyLength(edit);
    // textEdited is raised by the user's input and not by setText, so code that changes a box and
    // means it as an edit must call markChanged itself, as eventFilter does.
    connect(edit, &QLineEdit::textEdited, this, &ContactProperties::markChanged);
    edit->installEventFilter(this);
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    return edit;
  };
  auto separator = [&](int row, int column) {
    auto* l = new ThreeDLine(this);
    l->setObjectName(QStringLiteral("ThreeDLine%1%2").arg(row).arg(column));
    l->setFixedHeight(4);
    grid->addWidget(l, row, column, 1, 2);
  };
  first_ = line("txtFName");
  last_ = line("txtLName");
  company_ = line("txtCompany");
  birthday_ = new ContactDateField("dtBirthDate", this);
  anniversary_ = new ContactDateField("dtAnniversary", this);
  for (ContactDateField* d : {birthday_, anniversary_}) {
    // The field connected its own toggled handler in its constructor, and Qt calls slots in the
    // order they were connected, so the picker already shows the new state when ChangedEvent is
    // raised.
    connect(d->check, &QCheckBox::toggled, this, &ContactProperties::markChanged);
    connect(d->picker, &QDateEdit::dateChanged, this, &ContactProperties::markChanged);
  }
  address_ = new QPlainTextEdit(this);
  address_->setObjectName(QStringLiteral("txtAddress"));
  address_->setTabChangesFocus(true);
  address_->setMinimumHeight(3 * fontMetrics().height() + 10);
  // Unlike textEdited, textChanged is also raised by setPlainText, so a load relies on loading_ to
  // stay unmarked.
  connect(address_, &QPlainTextEdit::textChanged, this, &ContactProperties::markChanged);
  phoneBusiness_ = line("txtPhoneBusiness");
  phoneHome_ = line("txtPhoneHome");
  phoneFax_ = line("txtPhoneBusinessFax");
  phoneMobile_ = line("txtPhoneMobile");
  email_ = line("txtEMail");
  web_ = line("txtHomePageAddress");
  applyLinkColor();
  QFont underlined = web_->font();
  underlined.setUnderline(true);
  web_->setFont(underlined);

  emailButton_ = new QToolButton(this);
  emailButton_->setObjectName(QStringLiteral("imgEmail"));
  emailButton_->setText(QStringLiteral("@"));
  emailButton_->setToolTip(ResText(660));
  connect(emailButton_, &QToolButton::clicked, this, &ContactProperties::OpenEmail);
  webButton_ = new QToolButton(this);
  webButton_->setObjectName(QStringLiteral("imgWeb"));
  webButton_->setText(QStringLiteral("www"));
  webButton_->setToolTip(ResText(661));
  connect(webButton_, &QToolButton::clicked, this, &ContactProperties::OpenWebPage);

  // Left: names and dates, then the address. Right: telephones, e-mail, web page.
  caption(650, first_, 0, 0), grid->addWidget(first_, 0, 1);
  caption(651, last_, 1, 0), grid->addWidget(last_, 1, 1);
  caption(652, company_, 2, 0), grid->addWidget(company_, 2, 1);
  separator(3, 0);
  caption(653, birthday_, 4, 0), grid->addWidget(birthday_, 4, 1);
  caption(654, anniversary_, 5, 0), grid->addWidget(anniversary_, 5, 1);
  separator(6, 0);
  // The address box spans rows 7 and 8, and row 8 is the one that stretches, so extra height goes
  // to the address.
  caption(655, address_, 7, 0), grid->addWidget(address_, 7, 1, 2, 1);
  caption(656, phoneBusiness_, 0, 3), grid->addWidget(phoneBusiness_, 0, 4);
  caption(657, phoneHome_, 1, 3), grid->addWidget(phoneHome_, 1, 4);
  caption(658, phoneFax_, 2, 3), grid->addWidget(phoneFax_, 2, 4);
  caption(659, phoneMobile_, 3, 3), grid->addWidget(phoneMobile_, 3, 4);
  separator(4, 3);
  caption(660, email_, 5, 3), grid->addWidget(email_, 5, 4);
  grid->addWidget(emailButton_, 5, 5);
  separator(6, 3);
  caption(661, web_, 7, 3), grid->addWidget(web_, 7, 4, Qt::AlignTop);
  grid->addWidget(webButton_, 7, 5, Qt::AlignTop);
  grid->setColumnMinimumWidth(2, 12);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(8, 1);
}

void ContactProperties::setPhoneMask(const QString& value) {
  phoneMask_ = value;
  // The displayed numbers depend on the mask, so they are formatted anew from the contact; edits
  // not yet saved give way to its values.
  Refresh();
  emit propertyChanged(QStringLiteral("PhoneMask"));
}

// Setting True raises ChangedEvent each time, even when the flag is set already; setting False is
// silent.
void ContactProperties::setChanged(bool value) {
  changed_ = value;
  if (value) emit ChangedEvent();
}

void ContactProperties::setEnabled(bool value) {
  enabled_ = value;
  Refresh();
  emit propertyChanged(QStringLiteral("Enabled"));
}

void ContactProperties::setContact(const std::shared_ptr<CContactEl>& contact) {
  contact_ = contact;
  Refresh();
}

void ContactProperties::markChanged() {
  if (!loading_) setChanged(true);
}

void ContactProperties::Refresh() {
  mv::reportErrors("ContactProperties", "Refresh", [&] {
    // Set before the first field is filled, because the address box and the date check boxes
    // signal changes made by code as well.
    loading_ = true;
    const bool on = contact_ && enabled_;
    if (on) {
      first_->setText(contact_->NameFirst());
      last_->setText(contact_->NameLast());
      company_->setText(contact_->Company());
      birthday_->setValue(CContactEl::StoredDate(contact_->Birthday()));
      anniversary_->setValue(CContactEl::StoredDate(contact_->Anniversary()));
      address_->setPlainText(contact_->Address());
      phoneBusiness_->setText(Globals::FormatPhoneText(contact_->PhoneBusiness(), phoneMask_));
      phoneHome_->setText(Globals::FormatPhoneText(contact_->PhoneHome(), phoneMask_));
      phoneFax_->setText(Globals::FormatPhoneText(contact_->PhoneBusinessFax(), phoneMask_));
      phoneMobile_->setText(Globals::FormatPhoneText(contact_->PhoneMobile(), phoneMask_));
      email_->setText(contact_->Email());
      web_->setText(contact_->WebAddress());
      // Read from the widgets and not from the contact, so that a telephone number reformatted for
      // display or a date rewritten by DateText does not look like an edit.
      loaded_ = fieldValues();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{first_, last_, company_, birthday_, anniversary_, address_,
                                                      phoneBusiness_, phoneHome_, phoneFax_, phoneMobile_, email_, web_,
                                                      emailButton_, webButton_})
      w->setEnabled(on);
    loading_ = false;
    changed_ = false;
  });
  // Repeated outside the lambda in case the load stops early: a flag left set would make
  // markChanged ignore later edits.
  loading_ = false;
}

// The order must match the setters in Save: position 2, for example, is the birthday and goes to
// setBirthday. Telephone texts are formatted here too, because Save can run while a box still has
// the focus and eventFilter has not formatted it yet.
QStringList ContactProperties::fieldValues() const {
  return {address_->toPlainText(),
          CContactEl::DateText(anniversary_->value()),
          CContactEl::DateText(birthday_->value()),
          company_->text(),
          email_->text(),
          web_->text(),
          first_->text(),
          last_->text(),
          Globals::FormatPhoneText(phoneBusiness_->text(), phoneMask_),
          Globals::FormatPhoneText(phoneFax_->text(), phoneMask_),
          Globals::FormatPhoneText(phoneHome_->text(), phoneMask_),
          Globals::FormatPhoneText(phoneMobile_->text(), phoneMask_)};
}

void ContactProperties::Save() {
  mv::reportErrors("ContactProperties", "Save", [&] {
    // An Index of 0 covers a contact without a collection, so Parent can be used below without a
    // null test.
    if (!contact_ || contact_->Index() == 0) return;
    CContactCol* col = contact_->Parent();
    col->setSuppressEvents(true);
    // Lifts the suppression even when a setter throws, which would otherwise leave the collection
    // muted.
    const auto restore = qScopeGuard([col] { col->setSuppressEvents(false); });
    using Setter = void (CContactEl::*)(const QString&);
    static constexpr Setter setters[] = {&CContactEl::setAddress,       &CContactEl::setAnniversary,
                                         &CContactEl::setBirthday,      &CContactEl::setCompany,
                                         &CContactEl::setEmail,         &CContactEl::setWebAddress,
                                         &CContactEl::setNameFirst,     &CContactEl::setNameLast,
                                         &CContactEl::setPhoneBusiness, &CContactEl::setPhoneBusinessFax,
                                         &CContactEl::setPhoneHome,     &CContactEl::setPhoneMobile};
    // A field as it was loaded is not written: the contact keeps its value as it stands, a date
    // in whatever form it was given or a telephone number never formatted.
    const QStringList values = fieldValues();
    // If just the company was edited, only position 3 differs and setCompany alone is called.
    // value(i) gives an empty string past the end of loaded_, so with no snapshot the non-empty
    // fields are written.
    for (qsizetype i = 0; i < values.size(); ++i)
      if (values[i] != loaded_.value(i)) (contact_.get()->*setters[i])(values[i]);
    // The written values become the new baseline, so a second Save without edits in between writes
    // nothing.
    loaded_ = values;
    // Done here and not left to the guard, which runs at the end of the block, so that the refresh
    // below is not raised under suppression.
    col->setSuppressEvents(false);
    col->RaiseGoRefresh(0);
    changed_ = false;
  });
}

void ContactProperties::AboutBox() {
  mv::reportErrors("ContactProperties", "AboutBox", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

void ContactProperties::OpenEmail() {
  mv::reportErrors("ContactProperties", "Image1_DblClick", [&] {
    // Uses the text in the box, so an address can be tried before it is saved.
    const QUrl url = ContactLinks::MailUrl(email_->text());
    if (url.isValid()) mv::DesktopHandler::current().openUrl(url);
  });
}

void ContactProperties::OpenWebPage() {
  mv::reportErrors("ContactProperties", "Image1_DblClick", [&] {
    const QUrl url = ContactLinks::WebUrl(web_->text());
    if (url.isValid()) mv::DesktopHandler::current().openUrl(url);
  });
}

// The colour is set on the web box's own palette, which therefore does not follow a later change
// of the editor's Link colour; changeEvent calls this again for that.
void ContactProperties::applyLinkColor() {
  QPalette link = web_->palette();
  link.setColor(QPalette::Text, palette().color(QPalette::Link));
  web_->setPalette(link);
}

void ContactProperties::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event can arrive before buildUi has created web_, hence the null test.
  if (event->type() == QEvent::PaletteChange && web_) applyLinkColor();
}

bool ContactProperties::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Selecting is put off until the event loop runs again, because the mouse press that gave the
    // focus would place the cursor and drop the selection. With edit as the context object, the
    // call is dropped if the box is destroyed first.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
  } else if (event->type() == QEvent::FocusOut) {
    for (QLineEdit* phone : {phoneBusiness_, phoneHome_, phoneFax_, phoneMobile_}) {
      if (watched != phone) continue;
      const QString formatted = Globals::FormatPhoneText(phone->text(), phoneMask_);
      // Leaving a box whose text is already formatted must not count as an edit.
      if (formatted != phone->text()) {
        phone->setText(formatted);
        // setText raises no textEdited, so the change is reported here.
        markChanged();
      }
    }
  }
  // The base class returns false, so the box still handles its focus event itself.
  return QWidget::eventFilter(watched, event);
}

void ContactProperties::InitProperties() {
  enabled_ = true;
  phoneMask_ = QStringLiteral("(000) 000-0000");
  Refresh();
}

void ContactProperties::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors("ContactProperties", "UserControl_ReadProperties", [&] {
    // The members are set directly and not through the setters, which saves a reload for each
    // value and raises no propertyChanged.
    enabled_ = bag.ReadProperty("Enabled", true).toBool();
    phoneMask_ = bag.ReadProperty("PhoneMask", QStringLiteral("(000) 000-0000")).toString();
  });
  // Outside the lambda, so the fields are reloaded even when reading a property failed.
  Refresh();
}

// The defaults passed here must equal those in ReadProperties and InitProperties; otherwise a
// value left out of the bag as default would come back as a different one.
void ContactProperties::WriteProperties(mv::PropertyBag& bag) const {
  bag.WriteProperty("Enabled", enabled_, true);
  bag.WriteProperty("PhoneMask", phoneMask_, QStringLiteral("(000) 000-0000"));
}
