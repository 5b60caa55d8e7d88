/*
 * Checks a start time text and a day length, throwing on a bad value, with the day counted as 1440
 * minutes.
 */
#include "mvschedule/grid/surface/ScheduleTimeRules.h"

#include <QTime>
#include <optional>

#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"

namespace mv::surface {

double checkedStartTime(const QString& text) {
  const std::optional<double> parsed = Globals::ToDate(text);
  if (!parsed) throw MvError::plain(QStringLiteral("Invalid property value!"));
  const QTime time = OleDate::toTime(*parsed);
  if (time.minute() != 0 || time.second() != 0) throw ResError(402);
  // Rebuilt from the time alone, so a date in the text is dropped.
  return OleDate::fromTime(time);
}

void checkDayLength(qint32 hours, double startTime) {
  if (hours < 1 || hours > 24) throw MvError(MvError::kSubscriptOutOfRange, ResText(404));
  const QTime start = OleDate::toTime(startTime);
  // From 20:00 there are 1440 - 1200 = 240 minutes left, so 4 hours end exactly at midnight and
  // pass, while 5 hours (300) fail.
  const qint32 minutesLeft = 1440 - (start.hour() * 60 + start.minute());
  if (minutesLeft < hours * 60) throw ResError(405);
}

}  // namespace mv::surface
