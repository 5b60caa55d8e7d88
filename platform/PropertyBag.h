#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mv {

// The property bag a host keeps for each of its controls: name -> value, names compared without
// regard to case. A control writes its persisted properties into it and reads them back when the
// host loads it again.
class PropertyBag {
 public:
  // The stored value, or defaultValue when the name was never written (or written as its default).
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
  // Stores value under name. A value equal to defaultValue is not stored (and removes an earlier
  // one), so the bag of a control left at its defaults stays empty.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});
  bool contains(const QString& name) const;
  // Stored names as first written.
  QStringList names() const;
  bool isEmpty() const { return values_.isEmpty(); }

 private:
  struct Entry {
    QString name;
    QVariant value;
  };
  QHash<QString, Entry> values_;  // by lower-cased name
  QStringList order_;             // lower-cased names in the order first written
};

}  // namespace mv
