/*
 * Reads and writes go straight to the pugixml node with nothing cached, so every call sees the
 * tree as it is now.
 */
#include "mvschedule/model/xml/XmlElement.h"

#include "mvschedule/model/xml/Utf8Text.h"

QString XmlElement::Name() const { return QString::fromUtf8(node_.name()); }

void XmlElement::setName(const QString& name) { node_.set_name(mv::xml::Utf8Text(name).data()); }

QString XmlElement::Text() const { return QString::fromUtf8(node_.child_value()); }

XmlList<XmlElement> XmlElement::Children() const { return XmlList<XmlElement>(node_); }

XmlList<XmlAttribute> XmlElement::Attributes() const { return XmlList<XmlAttribute>(node_); }

bool XmlElement::NameIs(QLatin1StringView name) const {
  const char* own = node_.name();
  qsizetype i = 0;
  for (; i < name.size(); ++i) {
    char a = own[i], b = name[i].toLatin1();
    // The element's name ended first; returning here keeps the index from passing its terminator.
    if (a == 0) return false;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  // Rejects a mere prefix: "Task" asked of an element "Tasks" stops at 's', not the terminator.
  return own[i] == 0;
}
