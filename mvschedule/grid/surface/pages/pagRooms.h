#pragma once

#include <memory>

#include "mvschedule/grid/surface/pages/NamedListPage.h"

class CRoomEl;

// The "Rooms" page: the control's rooms in order, added, renamed, removed and moved on copies of
// the whole rooms, so that an apply gives every control rooms with the same Id, ItemData, extra
// properties and extra-field values as before. Failures are shown under "pagRooms".
class pagRooms : public NamedListPage {
  Q_OBJECT

 public:
  explicit pagRooms(QWidget* parent = nullptr);

  // Copies the first control's rooms.
  void SelectionChanged(const QList<Schedule*>& controls) override;
  // For each control, with its drawing paused: its rooms are cleared and the working rooms added
  // in order, each with the data of its copy; the control is told that Rooms changed. A control
  // where that fails gets its own rooms back.
  bool ApplyChanges(const QList<Schedule*>& controls) override;
  QSize designSize() const override;

  // The working rooms.
  const QList<std::shared_ptr<CRoomEl>>& WorkingRooms() const { return rooms_; }

 protected:
  QStringList entryNames() const override;
  void addEntry(const QString& name) override;
  void renameEntry(int position, const QString& name) override;
  void removeEntry(int position) override;
  void swapEntries(int first, int second) override;
  qint32 maxEntries() const override;
  QString limitText() const override;

 private:
  QList<std::shared_ptr<CRoomEl>> rooms_;
};
