#pragma once

#include <QPointer>
#include <QString>
#include <QtGlobal>

class QProgressDialog;
class QWidget;

namespace mv {
class BusyPointer;
}

// The progress of a long load into a control: nothing for a few items; for more, the busy pointer
// alone for the first half second (read from mv::Clock, so tests need not wait), then a window-
// modal progress dialog (object name "ImportProgress") with a Cancel button. Each step updates the
// dialog and lets the user reach Cancel.
class ImportProgress {
 public:
  // Loads of more items than this show progress.
  static constexpr qint32 kMinItems = 2000;
  static constexpr qint64 kDelayMs = 500;

  // total: the items the load reads; busy: the pointer shown meanwhile, put back when the dialog
  // appears (the dialog says the control is busy, and Cancel wants the plain pointer).
  ImportProgress(QWidget* owner, mv::BusyPointer& busy, qint32 total, bool enabled = true);
  ~ImportProgress();
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;

  // done items of the total read; False once the user pressed Cancel.
  bool step(qint32 done);
  // From here on the load can no longer be called off (it is changing the control): Cancel is
  // disabled.
  void beyondCancel();

 private:
  QWidget* owner_;
  mv::BusyPointer& busy_;
  qint32 total_;
  bool enabled_;
  qint64 start_;
  QPointer<QProgressDialog> dialog_;
};
