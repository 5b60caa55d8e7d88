/*
 * Converts between Qt's UTF-16 texts and the UTF-8 bytes pugixml holds for an attribute.
 */
#include "mvschedule/model/xml/XmlAttribute.h"

QString XmlAttribute::Name() const { return QString::fromUtf8(attr_.name()); }

void XmlAttribute::setName(const QString& name) { attr_.set_name(name.toUtf8().constData()); }

QString XmlAttribute::Text() const { return QString::fromUtf8(attr_.value()); }
