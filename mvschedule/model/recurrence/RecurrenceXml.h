#pragma once

#include <QString>
#include <functional>

#include "mvschedule/model/xml/XmlElement.h"

// Value texts of the recurrence pattern's XML, shared by the pattern and its parts.
namespace RecurrenceXml {

// Dates are written as ISO 8601 days, whatever the regional settings; older documents that hold
// the system's text form of a date still read.
QString dateText(double date);
double readDate(const QString& text);  // throws mv::MvError 13 when the text is no date
qint32 readLong(const QString& text);  // throws mv::MvError 13 when the text is no 32-bit number
bool readBoolean(const QString& text);  // false for anything that is no boolean
QString booleanText(bool value);

// Calls visit with the lower-cased name and the text of each child, in document order.
void forEachChild(const XmlElement& element, const std::function<void(const QString&, const XmlElement&)>& visit);

}  // namespace RecurrenceXml
