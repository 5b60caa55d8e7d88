#pragma once

class CScheduleExtraFieldDefCol;

// An item that owns extra-field values (appointment, room, provider, task, contact, note). The
// values reach their names through it: item -> its collection -> that collection's definitions.
class ExtraFieldOwner {
 public:
  // The definitions of the collection that holds this item; nullptr while it is in none.
  virtual CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const = 0;

 protected:
  ~ExtraFieldOwner() = default;
};
