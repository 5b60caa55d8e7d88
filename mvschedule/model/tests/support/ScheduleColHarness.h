#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CConflictCol.h"

namespace harness {

// Stands in for the Schedule control: answers the collection's GetParent and GetViewMode and
// carries the properties the collection reads and writes by name.
class Schedule : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool AutoRedraw READ autoRedraw WRITE setAutoRedraw)
  Q_PROPERTY(int TimeFormat MEMBER timeFormat)
  Q_PROPERTY(bool AllowRecurrences MEMBER allowRecurrences)
  Q_PROPERTY(int ViewMode MEMBER viewMode)
  Q_PROPERTY(QString AppointmentsSingular MEMBER singular)

 public:
  bool autoRedraw() const { return autoRedraw_; }
  void setAutoRedraw(bool v) {
    autoRedraw_ = v;
    if (log) *log << QStringLiteral("AutoRedraw=%1").arg(v ? 1 : 0);
  }

  // Makes this object the collection's owner.
  void own(CScheduleCol& col) {
    connect(&col, &CScheduleCol::GetParent, this, [this](QObject*& parent) { parent = this; });
    connect(&col, &CScheduleCol::GetViewMode, this, [this](qint32& v) { v = viewMode; });
  }

  QStringList* log = nullptr;
  int timeFormat = 2;
  bool allowRecurrences = false;
  int viewMode = 0;
  QString singular = QStringLiteral("Appointment");

 private:
  bool autoRedraw_ = true;
};

// Records every event of a collection as text, in order, and lets a test answer the by-reference
// arguments.
class EventLog : public QObject {
 public:
  // Writes into `lines`, which must outlive the collection when overlap groups log into it too.
  EventLog(CScheduleCol& col, QStringList& lines);

  QStringList& lines;
  std::function<void(qint32 index, QString& prompt, bool& cancel)> onBeforeDelete;
  std::function<void(bool& cancel)> onBeforeAdd;
  std::function<void(qint32 index)> onValidateDelete;
  bool logRefresh = true;

  // The lines so far, joined as by seq(); the log is empty afterwards.
  std::string take();
};

// Overlap groups that write down what the collection asks of them, then do it.
class RecordingGroups : public CConflictCol {
 public:
  explicit RecordingGroups(QStringList* log) : log_(log) {}
  bool AddAppointment(const std::shared_ptr<CScheduleEl>& item) override;
  bool RemoveAppointment(const CScheduleEl& item) override;
  void Clear() override;

 private:
  QStringList* log_;
};

QString num(double v);
// Texts joined with " | ", so a failed comparison prints readably.
std::string seq(const QStringList& lines);

}  // namespace harness
