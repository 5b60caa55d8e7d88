/*
 * Runs a modal dialog around the recurrence editor and hands the caller a separate copy of the
 * accepted pattern, or null. EditRecurrence drives it: it fills the editor with the appointment's
 * pending times and the current pattern, then waits in exec(). Ok lets the dialog close as
 * accepted only once the pattern passes both checks; other ways out pass through done() as
 * cancelled. The cancelled or accepted state lives in result_, which EditRecurrence reads after
 * the loop ends.
 */
#include "mvschedule/editors/recurrence/frmRecurrence.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/editors/recurrence/DozevoviDecurrence.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

namespace {

constexpr char kModule[] = "frmRecurrence";

// A copy of a pattern: every value, through its XML text.
std::unique_ptr<CRecurrence> copyOf(const CRecurrence& pattern) {
  auto copy = std::make_unique<CRecurrence>();
  copy->ImportXML(pattern.ExportXML());
  return copy;
}

}  // namespace

frmRecurrence::frmRecurrence(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRecurrence"));
  setWindowTitle(LoadResString(702));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("tabRecurrence"));
  // Created without a parent because addTab hands it to the tab widget, which then deletes it with
  // the dialog.
  editor_ = new DozevoviDecurrence;
  editor_->setObjectName(QStringLiteral("DozevoviDecurrence1"));
  tabs->addTab(editor_, LoadResString(740));

  auto* cmdOk = new QPushButton(LoadResString(332), this);
  cmdOk->setObjectName(QStringLiteral("cmdButton0"));
  auto* cmdCancel = new QPushButton(LoadResString(333), this);
  cmdCancel->setObjectName(QStringLiteral("cmdButton1"));
  // No default button: Enter in a box must not close the dialog. Esc presses Cancel.
  mv::setEnterButton(this);
  connect(cmdOk, &QPushButton::clicked, this, &frmRecurrence::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  mv::dialogs::swallowHelpKey(this);
}

frmRecurrence::~frmRecurrence() = default;

void frmRecurrence::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring a minimized window;
  // skipping them leaves the focus where the user had it.
  if (!event->spontaneous()) editor_->FocusFirstField();
}

void frmRecurrence::setAmIFloater(bool value) {
  amIFloater_ = value;
  // Read before the flag changes, because setWindowFlag hides a visible window and it must then be
  // shown again.
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, value);
  if (wasVisible) show();
}

// Puts the pending times on a clone, so the header shows them while the real appointment stays
// unchanged. Without an item, or with one in no collection, nothing happens and the editor keeps
// its own start date.
void frmRecurrence::SetChanges(double startDate, double startTime, qint32 length) {
  mv::reportErrors(kModule, "SetChanges", [&] {
    CScheduleCol* collection = item_ ? item_->Parent() : nullptr;
    if (!collection) return;
    auto copy = collection->Clone(item_, QString());
    if (!copy) return;
    copy->setStartDate(startDate);
    copy->setStartTimeValue(startTime);
    copy->setLength(length);
    shown_ = copy;
    editor_->setScheduleItem(copy, collection);
    editor_->Recurrence()->setStartDate(copy->StartDate());
  });
}

void frmRecurrence::Ok() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    // Cancelled until both checks pass, so a refusal or an error midway cannot leave an earlier
    // accepted result behind.
    result_ = DialogResult::cancelled();
    if (!editor_->Recurrence()->IsValid()) {
      mv::MsgBox(ResText(742), mv::pbOKOnly | mv::piExclamation, QStringLiteral("Error!"));
      return;
    }
    // A pattern that repeats nothing would leave the appointment marked as repeating alone.
    const double appointment = shown_ ? shown_->StartDate() : editor_->Recurrence()->StartDate();
    // With "End after 0 occurences", for example, that text is added under the message, the count
    // box gets the focus and the dialog stays open.
    if (const auto refused = editor_->refusal(appointment)) {
      mv::MsgBox(ResText(742) + QStringLiteral("\r\n\r\n") + refused->field, mv::pbOKOnly | mv::piExclamation,
                 QStringLiteral("Error!"));
      refused->widget->setFocus(Qt::OtherFocusReason);
      return;
    }
    // Must come before accept(), whose call to done() leaves result_ alone.
    result_ = DialogResult::accepted();
    accept();
  });
}

void frmRecurrence::done(int result) {
  if (result != QDialog::Accepted) result_ = DialogResult::cancelled();
  QDialog::done(result);
  item_.reset();
}

std::unique_ptr<CRecurrence> frmRecurrence::EditRecurrence(QWidget* parent, qint32 timeFormat,
                                                            const std::shared_ptr<CScheduleEl>& item, double startDate,
                                                            double startTime, qint32 length,
                                                            const CRecurrence* current, double currentStart,
                                                            bool floater) {
  return mv::reportErrors(kModule, "EditRecurrence", std::unique_ptr<CRecurrence>(), [&] {
    QPointer<frmRecurrence> dialog = new frmRecurrence(parent);
    // Set before SetChanges, since the editor applies the format only when it is next given an
    // item.
    dialog->editor()->setTimeFormat(timeFormat);
    dialog->setScheduleItem(item);
    dialog->SetChanges(startDate, startTime, length);
    if (current) {
      dialog->editor()->Recurrence()->ImportXML(current->ExportXML());
      // Follows the import, which would otherwise overwrite this start with the one stored in the
      // pattern.
      dialog->editor()->pickStart(currentStart);
    }
    dialog->setAmIFloater(floater);
    dialog->exec();
    // The parent may destroy the dialog while exec() runs; the QPointer is then null and the edit
    // counts as cancelled.
    if (!dialog) return std::unique_ptr<CRecurrence>();
    std::unique_ptr<CRecurrence> accepted;
    // Copied before the delete below, because the editor owns its pattern and takes it along.
    if (dialog->Result().isAccepted()) accepted = copyOf(*dialog->editor()->Recurrence());
    delete dialog.data();
    return accepted;
  });
}
