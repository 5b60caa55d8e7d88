/*
 * Holds a recurrence pattern's date range and interval type, and owns the daily, weekly and
 * monthly parts. The parts point back to the pattern so that their setters can ask it to refresh.
 * IsValid asks just the part that the interval selects.
 */
#include "mvschedule/model/CRecurrence.h"

#include "platform/Clock.h"
#include "platform/OleDate.h"

namespace {

double datePart(double value) { return mv::OleDate::fromDate(mv::OleDate::toDate(value)); }

// Goes by the calendar, so 29 February 2024 gives 28 February 2025.
double plusOneYear(double day) { return mv::OleDate::fromDate(mv::OleDate::toDate(day).addYears(1)); }

}  // namespace

CRecurrence::CRecurrence(QObject* parent)
    : QObject(parent),
      day_(std::make_shared<CRecurrenceDay>()),
      week_(std::make_shared<CRecurrenceWeek>()),
      month_(std::make_shared<CRecurrenceMonth>()) {
  day_->setParent(this);
  week_->setParent(this);
  month_->setParent(this);
  const QDate today = mv::Clock::current().now().date();
  startDate_ = mv::OleDate::fromDate(today);
  endDate_ = plusOneYear(startDate_);
}

CRecurrence::~CRecurrence() {
  // A host may keep a part after the pattern is gone; it must not reach back.
  day_->setParent(nullptr);
  week_->setParent(nullptr);
  month_->setParent(nullptr);
}

void CRecurrence::setEndDate(double value) {
  const double day = datePart(value);
  // An end before the start is replaced by one year after the start; an end on the start day is
  // kept.
  endDate_ = day < startDate_ ? plusOneYear(startDate_) : day;
}

void CRecurrence::setStartDate(double value) {
  const double day = datePart(value);
  if (day == startDate_) return;
  startDate_ = day;
  // The new start must be stored first, because setEndDate compares against it.
  if (startDate_ > endDate_) setEndDate(plusOneYear(startDate_));
  emit GoRefresh();
}

void CRecurrence::setRecurrenceInterval(qint32 value) {
  if (value == recurrenceInterval_) return;
  recurrenceInterval_ = value;
  emit GoRefresh();
}

void CRecurrence::setEndType(qint32 value) {
  if (value == endType_) return;
  endType_ = value;
  emit GoRefresh();
}

bool CRecurrence::IsValid() const {
  switch (recurrenceInterval_) {
    case ricDaily:
      return day_->IsValid();
    case ricWeekly:
      return week_->IsValid();
    case ricMonthly:
      return month_->IsValid();
    default:
      // Other intervals have no part to ask, so they count as valid.
      return true;
  }
}
