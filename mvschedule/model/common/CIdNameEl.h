#pragma once

#include <QString>

// An entry of a CIdNameCol: a name, a number and a value text; plain values.
class CIdNameEl {
 public:
  CIdNameEl() = default;
  CIdNameEl(QString name, qint32 id, QString value) : name_(std::move(name)), id_(id), value_(std::move(value)) {}

  const QString& Value() const { return value_; }
  void setValue(const QString& value) { value_ = value; }
  qint32 Id() const { return id_; }
  void setId(qint32 value) { id_ = value; }
  // Changing the name does not change the key the entry was added under.
  const QString& Name() const { return name_; }
  void setName(const QString& value) { name_ = value; }

 private:
  QString name_;
  qint32 id_ = 0;
  QString value_;
};
