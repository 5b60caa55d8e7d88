#pragma once

#include <QObject>
#include <QString>
#include <algorithm>
#include <vector>

// Stands in for a control's no-drop areas: whole days on which nothing may be placed, answered
// through the same invokable test the collection calls by name.
class FakeNoDropAreas : public QObject {
  Q_OBJECT

 public:
  std::vector<double> blockedDays;
  int asked = 0;

  Q_INVOKABLE bool Exists(double date, const QString& room, double startTime, qint32 length) {
    Q_UNUSED(room);
    Q_UNUSED(startTime);
    Q_UNUSED(length);
    ++asked;
    return std::find(blockedDays.begin(), blockedDays.end(), date) != blockedDays.end();
  }
};
