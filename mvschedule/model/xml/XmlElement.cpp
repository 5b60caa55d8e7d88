#include "mvschedule/model/xml/XmlElement.h"

QString XmlElement::Name() const { return QString::fromUtf8(node_.name()); }

void XmlElement::setName(const QString& name) { node_.set_name(name.toUtf8().constData()); }

QString XmlElement::Text() const { return QString::fromUtf8(node_.text().get()); }

XmlList<XmlElement> XmlElement::Children() const { return XmlList<XmlElement>(node_); }

XmlList<XmlAttribute> XmlElement::Attributes() const { return XmlList<XmlAttribute>(node_); }
