#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QUtf8StringView>
#include <pugixml.hpp>

#include "mvschedule/model/xml/XmlAttribute.h"
#include "mvschedule/model/xml/XmlList.h"

// One element of an XmlDoc: a cheap handle into the document (see XmlDoc.h for how long it stays
// valid). A null handle (from a failed XmlList::Item lookup) reads empty texts and empty lists and
// ignores writes.
class XmlElement {
 public:
  XmlElement() = default;

  bool isNull() const { return node_.empty(); }

  // The name as written; the case is kept. Empty for an element added without a name.
  QString Name() const;
  void setName(const QString& name);

  // Exactly the text given to Add (empty when none).
  QString Text() const;

  // The name and the text as the document holds them, without a copy: for readers that look at
  // many elements and keep few of their texts. Valid as long as the element (see XmlDoc.h).
  QUtf8StringView NameView() const { return QUtf8StringView(node_.name()); }
  // child_value is text().get() in one call: they differ only on a text node that holds no value
  // ahead of another, which neither the parser nor Add makes.
  QUtf8StringView TextView() const { return QUtf8StringView(node_.child_value()); }
  // Whether the name equals this ASCII name regardless of ASCII letter case.
  bool NameIs(QLatin1StringView name) const;

  // The child elements in document order; Add appends.
  XmlList<XmlElement> Children() const;
  // The attributes in document order; Add appends.
  XmlList<XmlAttribute> Attributes() const;

  friend bool operator==(const XmlElement& a, const XmlElement& b) { return a.node_ == b.node_; }

 private:
  friend class XmlDoc;
  friend class XmlSplitDoc;
  friend class XmlList<XmlElement>;
  explicit XmlElement(pugi::xml_node node) : node_(node) {}

  pugi::xml_node node_;
};
