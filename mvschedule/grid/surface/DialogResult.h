#pragma once

#include <QtGlobal>
#include <variant>

#include "mvschedule/model/common/CAppointmentDetailCol.h"

// The outcome a modal dialog of the library hands back to whoever showed it: accepted, cancelled
// or the item deleted, with the payload of an accepted outcome (the occurrences a user picked, or
// the UniqueKey of a chosen item). Each dialog returns its own; a dialog that closes without an
// outcome of its own (its control went away) returns a cancel.
struct DialogResult {
  enum Outcome : qint32 { Cancelled = 0, Accepted = 1, Deleted = 2 };
  using Payload = std::variant<std::monostate, CAppointmentDetailCol, qint32>;

  Outcome outcome = Cancelled;
  Payload payload;

  static DialogResult accepted(Payload payload = {}) { return {Accepted, std::move(payload)}; }
  static DialogResult cancelled() { return {}; }
  static DialogResult deleted() { return {Deleted, {}}; }

  bool isAccepted() const { return outcome == Accepted; }
  // The payload of that kind, nullptr when it holds another.
  const CAppointmentDetailCol* keys() const { return std::get_if<CAppointmentDetailCol>(&payload); }
  const qint32* uniqueKey() const { return std::get_if<qint32>(&payload); }
};
