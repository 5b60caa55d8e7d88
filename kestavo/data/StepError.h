#pragma once

#include <QString>

#include "platform/MvError.h"

namespace kestavo {

// A failure of one step of work on one file: the office is told which file and which step, so a
// failed start or command can be followed up. The description reads
// "<file>: <step>: <what went wrong>".
class StepError : public mv::MvError {
 public:
  // The number a database or file step reports in the error boxes.
  static constexpr qint32 kNumber = 3000;

  StepError(QString file, QString step, QString reason);

  const QString& File() const { return file_; }
  const QString& Step() const { return step_; }
  const QString& Reason() const { return reason_; }

 private:
  QString file_;
  QString step_;
  QString reason_;
};

}  // namespace kestavo
