#pragma once

class ScheduleContext;

// Connects the control's collections and dialog relay to the control: answers their questions
// (the parent, the view mode), marks the layout dirty and repaints when they change, and passes
// the appointment events on to the host under the control's own names. Connections are direct,
// so by-reference arguments (Cancel, the prompt) reach the host and come back.
class CollectionRelays {
 public:
  explicit CollectionRelays(ScheduleContext& context);
  // Connects every collection the context holds now.
  void connectAll();

 private:
  void connectItems();
  void connectResources();
  void connectEventPass();

  ScheduleContext& d_;
};
