#pragma once

#include "kestavo/data/StepError.h"

namespace kestavo {

// A step that failed because the volume it wrote to is full (or the user's quota is used up).
class DiskFullError : public StepError {
 public:
  using StepError::StepError;
};

}  // namespace kestavo
