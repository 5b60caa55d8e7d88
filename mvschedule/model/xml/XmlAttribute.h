#pragma once

#include <QString>
#include <pugixml.hpp>

template <class Entry>
class XmlList;

// One attribute of an element of an XmlDoc: a cheap handle into the document (see XmlDoc.h for
// how long it stays valid). A null handle (from a failed XmlList::Item lookup) reads empty texts
// and ignores writes.
class XmlAttribute {
 public:
  XmlAttribute() = default;

  bool isNull() const { return attr_.empty(); }

  // The name as written; the case is kept.
  QString Name() const;
  void setName(const QString& name);

  // Exactly the value given to Add.
  QString Text() const;

 private:
  friend class XmlList<XmlAttribute>;
  explicit XmlAttribute(pugi::xml_attribute attr) : attr_(attr) {}

  pugi::xml_attribute attr_;
};
