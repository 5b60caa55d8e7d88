/*
 * Tests a booking against the day's spans in list order; ends that only touch don't overlap.
 */
#include "BenchNoDropAreas.h"

bool BenchNoDropAreas::Exists(double date, const QString& room, double startTime, qint32 length) {
  Q_UNUSED(room);
  const double end = startTime + length / 1440.0;
  for (const Area& a : areas)
    if (a.date == date && end > a.start && startTime < a.end) return true;
  return false;
}
