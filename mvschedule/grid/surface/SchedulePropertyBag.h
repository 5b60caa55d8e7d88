#pragma once

class ScheduleContext;
namespace mv {
class PropertyBag;
}

// The control's settings in its container's property bag: every persisted property under its key,
// the rooms, the categories and the category groups under indexed keys ("RoomName(3)",
// "CategoryOther(2).ElementColor(1)"). Keys compare without regard to case, as the bag does.
class SchedulePropertyBag {
 public:
  explicit SchedulePropertyBag(ScheduleContext& context);

  // Reads the bag into a control just created, in the fixed order of the keys, and lays the
  // control out. Values are stored as read, without their setters' checks (the getters repair
  // them), except ViewMode, ConflictCheck, Enabled and AllowMonthMoreAppointments, which go
  // through their setters; fonts get their base sizes from the sizes read, and Zoom is applied
  // last. Missing keys read as their defaults. A value that does not read, or that its setter or
  // collection refuses, is read as its default (a refused room or category is left out) and the
  // rest of the bag is still read; the refusals of one reading are told in one error box
  // ("UserControl_ReadProperties"), the first with a count of the others.
  void read(const mv::PropertyBag& bag);
  // Writes what the getters answer, fonts at their unzoomed sizes and pictures as PNG bytes.
  // The bag changes only when every key was written; otherwise the failure is shown in the box
  // ("UserControl_WriteProperties") and the result is false.
  bool write(mv::PropertyBag& bag) const;

 private:
  ScheduleContext& d_;
};
