/*
 * Edits the switches, start time, day length and header date format of a control in plain widgets,
 * and keeps the last accepted start time and day length beside them. Focus events drive the
 * checks: entering a box records the value to fall back on, and leaving it for another field
 * either takes the entry in its normal form or puts the former one back. An apply runs the same
 * checks and the shared time rules before it writes to the controls one by one, each with a
 * snapshot to return to. The start time is checked before the day length, because it limits how
 * many hours are left.
 */
#include "mvschedule/grid/surface/pages/pagGeneral.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleTimeRules.h"
#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

namespace {

constexpr char kModule[] = "pagGenreal";

// The switches in the order of the page, with the property each one shows.
struct Switch {
  const char* name;
  const char* caption;
  bool (Schedule::*get)() const;
  void (Schedule::*set)(bool);
};
// The constants below index this table, and the constructor fills switches_ in the same order. A
// row that moves needs its constant moved with it.
const Switch kSwitches[] = {
    {"chkAllowAdd", "AllowAdd", &Schedule::AllowAdd, &Schedule::setAllowAdd},
    {"chkAllowCopy", "AllowCopy", &Schedule::AllowCopy, &Schedule::setAllowCopy},
    {"chkAllowDelete", "AllowDelete", &Schedule::AllowDelete, &Schedule::setAllowDelete},
    {"chkAllowEdit", "AllowEdit", &Schedule::AllowEdit, &Schedule::setAllowEdit},
    {"chkAllowMove", "AllowMove", &Schedule::AllowMove, &Schedule::setAllowMove},
    {"chkConflictWarn", "ConflictWarn", &Schedule::ConflictWarn, &Schedule::setConflictWarn},
    {"chkEnabled", "Enabled", &Schedule::Enabled, &Schedule::setEnabled},
    {"chkCategoryBar", "Category Bar", &Schedule::CategoryBar, &Schedule::setCategoryBar},
};
constexpr int kAllowAdd = 0, kAllowCopy = 1, kAllowDelete = 2, kAllowEdit = 3, kAllowMove = 4, kConflictWarn = 5,
              kEnabled = 6, kCategoryBar = 7;

bool hidesDateFormats(const Schedule& control) {
  return control.ViewMode() == vmcNormalRoomTopTimeLeft || control.ViewMode() == vmcNormalRoomLeftTimeTop;
}

void set(Schedule& control, int n, bool on) {
  const Switch& s = kSwitches[n];
  (control.*s.set)(on);
}

// What an apply sets, as a control held it before.
struct Fields {
  // Indexed like kSwitches.
  bool switches[std::size(kSwitches)];
  QString startTime;
  qint32 dayLength;
  QString headerDateFormat;
};

Fields fieldsOf(const Schedule& control) {
  Fields fields{};
  int n = 0;
  for (const Switch& s : kSwitches) fields.switches[n++] = (control.*s.get)();
  fields.startTime = control.StartTime();
  fields.dayLength = control.DayLength();
  fields.headerDateFormat = control.HeaderDateFormat();
  return fields;
}

// Writes a snapshot back after a failed apply. headerDateFormat tells whether that apply was to
// write the format; when it is false the control's format was not touched and is left alone.
void restore(Schedule& control, const Fields& fields, bool headerDateFormat) {
  // AllowMove before AllowCopy: the copy switch reads False while moving is off.
  for (int n : {kAllowAdd, kAllowMove, kAllowCopy, kAllowEdit, kAllowDelete, kConflictWarn})
    set(control, n, fields.switches[n]);
  control.setStartTime(fields.startTime);
  control.setDayLength(fields.dayLength);
  control.setEnabled(fields.switches[kEnabled]);
  control.setCategoryBar(fields.switches[kCategoryBar]);
  if (headerDateFormat) control.setHeaderDateFormat(fields.headerDateFormat);
}

// Twelve-hour form without seconds: 14:30 becomes "02:30 PM". lastStartTime_ is kept in this form
// after a load or an accepted entry.
QString startTimeText(const QTime& time) { return time.toString(QStringLiteral("hh:mm AP")); }

// Header formats break lines with carriage returns; the box shows them as its own line breaks.
QString toBox(QString format) {
  // The pairs go first: in the other order "\r\n" would turn into two line breaks and show an
  // extra empty line.
  format.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  format.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return format;
}

QLabel* fieldLabel(const QString& caption, const QString& name, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

pagGeneral::pagGeneral(QWidget* parent) : SchedulePropertyPage(parent) {
  setObjectName(QStringLiteral("pagGeneral"));

  auto* lblDayLength = fieldLabel(QStringLiteral("DayLength:"), QStringLiteral("lblDayLength"), this);
  txtDayLength_ = new QLineEdit(this);
  txtDayLength_->setObjectName(QStringLiteral("txtDayLength"));
  auto* lblStartTime = fieldLabel(QStringLiteral("StartTime:"), QStringLiteral("lblStartTime"), this);
  txtStartTime_ = new QLineEdit(this);
  txtStartTime_->setObjectName(QStringLiteral("txtStartTime"));
  // The control has no DateFormat property: its box would edit nothing.
  auto* lblDateFormat = fieldLabel(QStringLiteral("DateFormat:"), QStringLiteral("lblDateFormat"), this);
  auto* txtDateFormat = new QLineEdit(this);
  txtDateFormat->setObjectName(QStringLiteral("txtDateFormat"));
  lblDateFormat->hide();
  txtDateFormat->hide();
  lblHeaderDateFormat_ = fieldLabel(QStringLiteral("HeaderDateFormat:"), QStringLiteral("lblHeaderDateFormat"), this);
  txtHeaderDateFormat_ = new QPlainTextEdit(this);
  txtHeaderDateFormat_->setObjectName(QStringLiteral("txtHeaderDateFormat"));
  // Otherwise Tab would type a tab character into the box instead of moving to the next field.
  txtHeaderDateFormat_->setTabChangesFocus(true);
  txtHeaderDateFormat_->setFixedHeight(mv::twipsToPixels(810));
  lblDayLength->setBuddy(txtDayLength_);
  lblStartTime->setBuddy(txtStartTime_);
  lblHeaderDateFormat_->setBuddy(txtHeaderDateFormat_);

  auto* fields = new QGridLayout;
  fields->addWidget(lblDayLength, 0, 0);
  fields->addWidget(txtDayLength_, 0, 1);
  fields->addWidget(lblStartTime, 1, 0);
  fields->addWidget(txtStartTime_, 1, 1);
  fields->addWidget(lblDateFormat, 2, 0);
  fields->addWidget(txtDateFormat, 2, 1);
  fields->addWidget(lblHeaderDateFormat_, 3, 0, Qt::AlignTop);
  fields->addWidget(txtHeaderDateFormat_, 3, 1);
  // An empty row takes the spare height, so the fields stay together at the top.
  fields->setRowStretch(4, 1);
  fields->setColumnStretch(1, 1);

  auto* checks = new QVBoxLayout;
  for (const Switch& s : kSwitches) {
    auto* box = new QCheckBox(QString::fromLatin1(s.caption), this);
    box->setObjectName(QString::fromLatin1(s.name));
    // Unlike toggled, clicked does not fire for setChecked, so loading the boxes does not count as
    // an edit.
    connect(box, &QCheckBox::clicked, this, &pagGeneral::edited);
    checks->addWidget(box);
    switches_ << box;
  }
  checks->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addSpacing(mv::twipsToPixels(540));
  layout->addLayout(checks);

  for (QLineEdit* edit : {txtDayLength_, txtStartTime_}) {
    connect(edit, &QLineEdit::textChanged, this, &pagGeneral::edited);
    edit->installEventFilter(this);
  }
  connect(txtHeaderDateFormat_, &QPlainTextEdit::textChanged, this, &pagGeneral::edited);
  txtHeaderDateFormat_->installEventFilter(this);
}

QSize pagGeneral::designSize() const { return {mv::twipsToPixels(6930), mv::twipsToPixels(3030)}; }

void pagGeneral::edited() {
  // The text boxes also report text set by code. A load is kept out by loading_, while a check
  // that rewrites a box does mark the page changed.
  if (!loading_) setChanged(true);
}

bool pagGeneral::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    const char* procedure = watched == txtStartTime_   ? "txtStartTime_GotFocus"
                            : watched == txtDayLength_ ? "txtDayLength_GotFocus"
                                                       : "txtHeaderDateFormat_GotFocus";
    mv::reportErrors(kModule, procedure, [&] {
      // The text on entry, which CheckStartTime puts back when the new one cannot be read as a
      // time.
      if (watched == txtStartTime_) lastStartTime_ = txtStartTime_->text();
      if (watched == txtDayLength_) {
        // Cut to whole hours, so 7.9 is kept as 7. Text that gives no number leaves the former
        // value in place.
        if (const auto value = Globals::ToDouble(txtDayLength_->text().trimmed()))
          lastDayLength_ = static_cast<qint32>(std::trunc(*value));
      }
      // After the click that gave the focus has placed the cursor.
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
      if (watched == txtHeaderDateFormat_) QTimer::singleShot(0, txtHeaderDateFormat_, &QPlainTextEdit::selectAll);
    });
  } else if (event->type() == QEvent::FocusOut) {
    // Only a move to another field checks; leaving the window or opening a menu does not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == txtStartTime_) CheckStartTime();
      if (watched == txtDayLength_) CheckDayLength();
    }
  }
  // The filter only watches: the event goes on to the base class, which decides whether it is
  // consumed.
  return SchedulePropertyPage::eventFilter(watched, event);
}

void pagGeneral::CheckStartTime() {
  mv::reportErrors(kModule, "CheckStartTime", [&] {
    const std::optional<double> value = mv::model::toDateValue(txtStartTime_->text());
    if (!value) {
      txtStartTime_->setText(lastStartTime_);
      return;
    }
    // Only the time of day is taken, so a date typed along with it is dropped.
    const QTime time = mv::OleDate::toTime(*value);
    lastStartTime_ = startTimeText(time);
    txtStartTime_->setText(lastStartTime_);
    // Counts from the start's hour to midnight and ignores the minutes: 14:30 leaves 24 - 14 = 10,
    // so a kept day length of 12 shrinks to 10 while one of 8 stays.
    const qint32 hoursLeft = 24 - time.hour();
    if (hoursLeft < lastDayLength_) {
      lastDayLength_ = hoursLeft;
      txtDayLength_->setText(QString::number(hoursLeft));
    }
  });
}

void pagGeneral::CheckDayLength() {
  mv::reportErrors(kModule, "CheckDayLength", [&] {
    const QString text = txtDayLength_->text().trimmed();
    // Text that is no number brings the last length back without a message; a number out of range
    // does so after one.
    const std::optional<double> value = mv::model::isNumericText(text) ? Globals::ToDouble(text) : std::nullopt;
    if (!value) {
      txtDayLength_->setText(QString::number(lastDayLength_));
      return;
    }
    // Cut before the range test: 24.5 counts as 24 and passes, 0.5 counts as 0 and is refused.
    const double hours = std::trunc(*value);
    if (hours < 1 || hours > 24) {
      mv::MsgBox(ResText(404), mv::pbOKOnly | mv::piExclamation);
      txtDayLength_->setText(QString::number(lastDayLength_));
      return;
    }
    // Measured against the last accepted start, not the text in its box. A start of 20:00 leaves 4
    // hours, so 4 passes and 5 is refused; a start that cannot be read counts as hour 0 and leaves
    // all 24.
    const std::optional<double> start = mv::model::toDateValue(lastStartTime_);
    const qint32 hoursLeft = 24 - (start ? mv::OleDate::toTime(*start).hour() : 0);
    if (hours > hoursLeft) {
      mv::MsgBox(ResText(405), mv::pbOKOnly | mv::piExclamation);
      txtDayLength_->setText(QString::number(lastDayLength_));
      return;
    }
    lastDayLength_ = static_cast<qint32>(hours);
    // Shows the cut value, so an entry of 8.5 reads 8 afterwards.
    txtDayLength_->setText(QString::number(lastDayLength_));
  });
}

void pagGeneral::SelectionChanged(const QList<Schedule*>& controls) {
  if (controls.isEmpty() || !controls.first()) return;
  const Schedule& control = *controls.first();
  loading_ = true;
  mv::reportErrors(kModule, "PropertyPage_SelectionChanged", [&] {
    int n = 0;
    for (const Switch& s : kSwitches) switches_[n++]->setChecked((control.*s.get)());
    // The kept values are set along with the boxes, so the checks have something to fall back on
    // before any box has had the focus.
    lastDayLength_ = control.DayLength();
    txtDayLength_->setText(QString::number(lastDayLength_));
    const std::optional<double> start = mv::model::toDateValue(control.StartTime());
    // A start time that cannot be read is taken as date value 0, which is midnight and shows as
    // "12:00 AM".
    lastStartTime_ = startTimeText(mv::OleDate::toTime(start.value_or(0)));
    txtStartTime_->setText(lastStartTime_);
    // Views 1 and 4 draw no date headers.
    headerDateFormatLoaded_ = !hidesDateFormats(control);
    lblHeaderDateFormat_->setVisible(headerDateFormatLoaded_);
    txtHeaderDateFormat_->setVisible(headerDateFormatLoaded_);
    // Kept with the control's own line breaks, for ApplyChanges to compare with and to write back
    // unaltered.
    loadedHeaderDateFormat_ = headerDateFormatLoaded_ ? control.HeaderDateFormat() : QString();
    txtHeaderDateFormat_->setPlainText(toBox(loadedHeaderDateFormat_));
  });
  loading_ = false;
  setChanged(false);
}

bool pagGeneral::ApplyChanges(const QList<Schedule*>& controls) {
  return mv::reportErrors(kModule, "PropertyPage_ApplyChanges", false, [&] {
    // A box that still has the focus may hold an unchecked entry. A refused one is replaced by the
    // last accepted value, and the apply goes on with that.
    CheckStartTime();
    CheckDayLength();
    // What the setters would refuse stops the apply before any control is touched.
    const double startTime = mv::surface::checkedStartTime(txtStartTime_->text());
    // CheckDayLength has left a plain whole number in the box, whichever way it ended.
    const qint32 dayLength = txtDayLength_->text().toInt();
    mv::surface::checkDayLength(dayLength, startTime);
    QString headerDateFormat = txtHeaderDateFormat_->toPlainText();
    // The box form no longer tells "\r" from "\r\n", so an untouched box hands back the loaded
    // text itself. An edited one gets "\r" for each line break.
    if (headerDateFormat == toBox(loadedHeaderDateFormat_)) {
      headerDateFormat = loadedHeaderDateFormat_;
    } else {
      headerDateFormat.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    }
    const auto on = [&](int n) { return switches_[n]->isChecked(); };

    for (Schedule* control : controls) {
      if (!control) continue;
      mv::pages::RedrawPause pause(*control);
      // Both the loaded control and this one must use the format. If the first control hid the
      // box, its empty text must not overwrite a format here.
      const bool headerDateFormatApplies = headerDateFormatLoaded_ && !hidesDateFormats(*control);
      // Taken before the first setter runs, so it holds none of the new values.
      const Fields before = fieldsOf(*control);
      try {
        for (int n : {kAllowAdd, kAllowCopy, kAllowMove, kAllowEdit, kAllowDelete, kConflictWarn})
          set(*control, n, on(n));
        // The start time goes first because the day length was checked against it: 12 hours fit a
        // start of 08:00, but not a former start of 16:00, which leaves 8.
        control->setStartTime(txtStartTime_->text());
        control->setDayLength(dayLength);
        control->setEnabled(on(kEnabled));
        control->setCategoryBar(on(kCategoryBar));
        if (headerDateFormatApplies) control->setHeaderDateFormat(headerDateFormat);
      } catch (...) {
        // One apply is all or nothing for a control.
        mv::ignoreErrors([&] { restore(*control, before, headerDateFormatApplies); });
        throw;
      }
    }
    // Reached once the loop has gone through all the controls; it also clears the mark that the
    // checks may have set by rewriting a box.
    setChanged(false);
    return true;
  });
}
