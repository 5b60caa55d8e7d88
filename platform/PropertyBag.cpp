#include "platform/PropertyBag.h"

namespace mv {

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const auto it = values_.constFind(name.toLower());
  return it == values_.constEnd() ? defaultValue : it->value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
  const QString key = name.toLower();
  if (defaultValue.isValid() && value == defaultValue) {
    if (values_.remove(key)) order_.removeOne(key);
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.insert(key, Entry{name, value});
    order_.append(key);
  } else {
    it->value = value;
  }
}

bool PropertyBag::contains(const QString& name) const { return values_.contains(name.toLower()); }

QStringList PropertyBag::names() const {
  QStringList result;
  result.reserve(order_.size());
  for (const QString& key : order_) result.append(values_.value(key).name);
  return result;
}

}  // namespace mv
