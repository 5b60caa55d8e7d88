/*
 * Builds the error's text and keeps its three parts.
 */
#include "kestavo/data/StepError.h"

namespace kestavo {

// The base initializes first, reading the strings before the members move them away.
StepError::StepError(QString file, QString step, QString reason)
    : mv::MvError(kNumber, file + QStringLiteral(": ") + step + QStringLiteral(": ") + reason),
      file_(std::move(file)),
      step_(std::move(step)),
      reason_(std::move(reason)) {}

}  // namespace kestavo
