#pragma once

namespace mv {

// One message number in a subclass control's filter; set when it is added.
class CSubclassMessageEl {
 public:
  explicit CSubclassMessageEl(int message) : message_(message) {}
  // A WindowMessages value.
  int Message() const { return message_; }

 private:
  int message_;
};

}  // namespace mv
