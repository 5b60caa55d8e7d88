/*
 * Turns the behaviour of a schedule collection into ordered text lines that a test can compare as
 * one string. EventLog writes a line for the signals it connects to, and RecordingGroups writes
 * one for a call before passing it to CConflictCol. Given the same list, both interleave their
 * lines in the order things happen.
 */
#include "mvschedule/model/tests/support/ScheduleColHarness.h"

namespace harness {

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
QString num(double v) { return QString::number(v, 'g', 15); }

std::string seq(const QStringList& lines) { return lines.join(QStringLiteral(" | ")).toStdString(); }

// Empties the caller's list, as lines is a reference, so lines logged by overlap groups are taken
// too.
std::string EventLog::take() {
  const std::string out = seq(lines);
  lines.clear();
  return out;
}

bool RecordingGroups::AddAppointment(const std::shared_ptr<CScheduleEl>& item) {
  *log_ << QStringLiteral("groups.Add(%1)").arg(item->Name());
  // Called after logging, so lines that the base call causes come after this one.
  return CConflictCol::AddAppointment(item);
}

bool RecordingGroups::RemoveAppointment(const CScheduleEl& item) {
  *log_ << QStringLiteral("groups.Remove(%1)").arg(item.Name());
  return CConflictCol::RemoveAppointment(item);
}

void RecordingGroups::Clear() {
  *log_ << QStringLiteral("groups.Clear");
  CConflictCol::Clear();
}

EventLog::EventLog(CScheduleCol& col, QStringList& out) : lines(out) {
  // Captured by copy below, because the connections outlive this constructor.
  auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
  QObject::connect(&col, &CScheduleCol::BeforeAdd, this,
                   [this, b](double date, const QString& room, double time, qint32 length, bool& cancel, bool ce) {
                     // The multi-argument arg() fills all places in one pass, so a room name
                     // containing "%1" is not expanded again.
                     lines << QStringLiteral("BeforeAdd(%1,%2,%3,%4,%5)")
                                  .arg(num(date), room, num(time), QString::number(length), b(ce));
                     // Runs after the line is written, so a cancelled add is still logged.
                     if (onBeforeAdd) onBeforeAdd(cancel);
                   });
  QObject::connect(&col, &CScheduleCol::ValidateAdd, this, [this](qint32 i) { lines << QStringLiteral("ValidateAdd(%1)").arg(i); });
  QObject::connect(&col, &CScheduleCol::AfterAdd, this, [this, b](qint32 i, bool ce) {
    lines << QStringLiteral("AfterAdd(%1,%2)").arg(i).arg(b(ce));
  });
  QObject::connect(&col, &CScheduleCol::BeforeDelete, this, [this, b](qint32 i, QString& prompt, bool& cancel, bool ce) {
    // Records the prompt as it arrived, before the hook can change it.
    lines << QStringLiteral("BeforeDelete(%1,%2,%3)").arg(i).arg(prompt, b(ce));
    if (onBeforeDelete) onBeforeDelete(i, prompt, cancel);
  });
  QObject::connect(&col, &CScheduleCol::DrawEffect, this, [this](qint32 i) { lines << QStringLiteral("DrawEffect(%1)").arg(i); });
  QObject::connect(&col, &CScheduleCol::ValidateDelete, this, [this](qint32 i) {
    lines << QStringLiteral("ValidateDelete(%1)").arg(i);
    if (onValidateDelete) onValidateDelete(i);
  });
  QObject::connect(&col, &CScheduleCol::AfterDelete, this, [this, b](qint32 i, bool ce) {
    lines << QStringLiteral("AfterDelete(%1,%2)").arg(i).arg(b(ce));
  });
  QObject::connect(&col, &CScheduleCol::GoRefresh, this, [this](qint32 i) {
    // Read at each signal, so a test can switch refresh lines on or off midway.
    if (logRefresh) lines << QStringLiteral("GoRefresh(%1)").arg(i);
  });
  QObject::connect(&col, &CScheduleCol::AfterEdit, this, [this](qint32 i) { lines << QStringLiteral("AfterEdit(%1)").arg(i); });
  QObject::connect(&col, &CScheduleCol::GoEdit, this, [this](qint32 i, bool&, bool&) {
    lines << QStringLiteral("GoEdit(%1)").arg(i);
  });
}

}  // namespace harness
