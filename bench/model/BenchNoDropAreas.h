#pragma once

#include <QObject>
#include <QString>
#include <vector>

// No-drop areas for the benchmarks: a list of day-and-time spans walked in order on every test,
// as the control's own area list does.
class BenchNoDropAreas : public QObject {
  Q_OBJECT

 public:
  struct Area {
    double date;
    double start;  // time of day
    double end;
  };
  std::vector<Area> areas;

  Q_INVOKABLE bool Exists(double date, const QString& room, double startTime, qint32 length);
};
