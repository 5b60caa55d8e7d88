/*
 * Holds a line's time of day, colour and thickness, and raises the parent's Refresh when time or
 * colour really changes. Both start time setters end in setStartTimeValue, which drops the day
 * part.
 */
#include "mvschedule/model/resources/CScheduleLineEl.h"

#include <algorithm>

#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/common/ModelSupport.h"

void CScheduleLineEl::setThickness(qint32 thickness) { thickness_ = std::clamp(thickness, 1, 5); }

void CScheduleLineEl::setColor(quint32 color) {
  if (color_ == color) return;
  color_ = color;
  refreshParent();
}

QString CScheduleLineEl::StartTime() const { return mv::model::formatHhNn(startTime_); }

void CScheduleLineEl::setStartTime(const QString& text) {
  const std::optional<double> value = mv::model::readDateText(text);
  if (!value) throw mv::model::invalidPropertyText();
  setStartTimeValue(*value);
}

void CScheduleLineEl::setStartTimeValue(double time) {
  const double start = mv::model::timePart(time);
  // Compared after the day is cut off: with 0.5 stored, setting 45000.5 is still noon and raises
  // nothing.
  if (start == startTime_) return;
  startTime_ = start;
  refreshParent();
}

double CScheduleLineEl::GetStartTime() const { return mv::model::wholeMinutes(startTime_); }

CScheduleLineCol* CScheduleLineEl::Parent() const { return parent_; }

void CScheduleLineEl::setParent(CScheduleLineCol* parent) { parent_ = parent; }

void CScheduleLineEl::refreshParent() {
  // The QPointer turns null when the collection is destroyed, so a line that outlives it stays
  // silent.
  if (parent_) emit parent_->Refresh();
}
