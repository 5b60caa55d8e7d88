/*
 * Times a load from its start and creates the cancellable dialog only when a step arrives after
 * the delay. The loading code drives it by calling step and stopping on false.
 */
#include "mvschedule/grid/surface/ImportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

#include "platform/BusyPointer.h"
#include "platform/Clock.h"

// The limit is exclusive: 2000 items show nothing, 2001 do. The clock is read only when progress
// is enabled.
ImportProgress::ImportProgress(QWidget* owner, mv::BusyPointer& busy, qint32 total, bool enabled)
    : owner_(owner),
      busy_(busy),
      total_(total),
      enabled_(enabled && total > kMinItems),
      start_(enabled_ ? mv::Clock::current().tickCount() : 0) {}

ImportProgress::~ImportProgress() { delete dialog_.data(); }

bool ImportProgress::step(qint32 done) {
  if (!enabled_) return true;
  if (!dialog_) {
    if (mv::Clock::current().tickCount() - start_ < kDelayMs) return true;
    auto* dialog = new QProgressDialog(QCoreApplication::translate("ImportProgress", "Loading appointments..."),
                                       QCoreApplication::translate("ImportProgress", "Cancel"), 0, total_, owner_);
    dialog->setObjectName(QStringLiteral("ImportProgress"));
    dialog->setWindowTitle(QCoreApplication::translate("ImportProgress", "Loading"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog_ = dialog;
    busy_.restore();
    dialog->show();
  }
  // A window-modal dialog lets the events through here, Cancel among them.
  dialog_->setValue(std::min(done, total_));
  QCoreApplication::processEvents();
  // The events just run may have deleted the dialog along with its owner; the QPointer is then
  // null and the load is told to stop.
  return dialog_ && !dialog_->wasCanceled();
}

void ImportProgress::beyondCancel() {
  if (!dialog_) return;
  if (auto* cancel = dialog_->findChild<QPushButton*>()) cancel->setEnabled(false);
}
