#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class CAppointmentDetailCol;
class CContactEl;
class CScheduleEl;
class ScheduleContext;

// What the control does to single items and series for its gestures and its host: a new item at
// a grid position, the appointment editor (one occurrence or the series), deleting after the
// question that lists the item's place and time, copying, moving a whole series, listing a series
// or a cluster, and closing the control's appointment dialogs. The collection performs the adds
// and removes with their events; the dialogs are reached through ScheduleDialogs.
class ItemOperations {
 public:
  explicit ItemOperations(ScheduleContext& context);

  // How MakeDefaultAppt reads its pixel: as the point the user pressed, the cell holding it (the
  // first row's top pixel is that row's, as the selection and the drag-to-add frame show it), or as
  // the place a drop lands on, as its drag tip and outline showed it (the cell holding the pixel,
  // ending with the grid day at the latest).
  enum PointRead { kPressed, kDropped };

  // A new item at a pixel of the grid (or, with useSelectorCell, at the selector's first cell)
  // over length minutes (0 or less: one increment), through the collection's Add with its events,
  // IsEvent in the all-day band; then the appointment editor for it when AllowAddDialog and
  // AllowEdit are True. The item is marked IsNew until the repaint that ends the add, so that only
  // this editor takes it as new. Returns the item while it is still in the collection afterwards (a
  // cancelled editor removes it; a modeless one may still be open); none when a check failed (the
  // point outside the grid, a disabled cell, a date outside MinDate..MaxDate, a time outside the
  // grid day, no room).
  std::shared_ptr<CScheduleEl> MakeDefaultAppt(qint32 x, qint32 y, qint32 length, bool useSelectorCell,
                                               PointRead read = kPressed);
  // The same at the place of a dropped contact (ItemOperationsContact.cpp): the new item's subject is
  // the contact's first and last name, and it takes the contact's data (LoadApptFromContact)
  // before the editor opens.
  std::shared_ptr<CScheduleEl> MakeDefaultAppt(qint32 x, qint32 y, qint32 length,
                                               const std::shared_ptr<CContactEl>& source);
  // Copies a dropped contact's data into an item: the extra-field values that its drag temp file
  // names (where the item has a field of that name), its extra properties, Category, Notes and Tag.
  static void LoadApptFromContact(CScheduleEl& item, const CContactEl& contact);

  // Schedule's members of the same names.
  bool EditItem(qint32 index);
  // The editor for the control's own gestures and views: as EditItem, but an item the host takes
  // out while its events are raised opens nothing and raises no error.
  bool OpenEditor(qint32 index);
  bool DeleteItem(qint32 index);
  std::shared_ptr<CScheduleEl> CloneItem(const std::shared_ptr<CScheduleEl>& oldItem, const QString& newName,
                                         double newDate, const QString& newRoom, double newStartTime);
  bool MoveSeries(const QString& groupId, qint32 days, qint32 rooms, qint32 minutes, bool checkNoDrops);
  CAppointmentDetailCol GetGrouped(const QString& groupId);
  CAppointmentDetailCol GetClustered(const QString& clusterId);
  void CloseAllPropertyWindows();

 private:
  // EditItem up to its error 9 for an item the host took out: none then.
  std::optional<bool> edit(qint32 index);
  // The editor itself, from the series question on (EditItem once its early checks passed).
  // None when the host took the item out while its events were raised.
  std::optional<bool> editChecked(qint32 index);
  // MakeDefaultAppt with a step that fills the new item from its source before the editor opens.
  std::shared_ptr<CScheduleEl> makeDefault(qint32 x, qint32 y, qint32 length, bool useSelectorCell, PointRead read,
                                           const std::function<void(CScheduleEl&)>& fromSource);
  CAppointmentDetailCol matching(const QString& id, bool cluster);

  ScheduleContext& d_;
};
