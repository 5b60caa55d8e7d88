#pragma once

#include "kestavo/data/StepError.h"

namespace kestavo {

// A step that failed because the volume it wrote to is full (or the user's quota is used up).
class DiskFullError : public StepError {
 public:
  using StepError::StepError;
};

// A step that would have written to a file that can only be read (its permissions, a read-only
// volume).
class ReadOnlyError : public StepError {
 public:
  using StepError::StepError;
};

}  // namespace kestavo
