/*
 * Converts the dates, numbers and booleans of a recurrence pattern to and from XML text.
 * Unreadable dates and numbers stop the caller with an exception, while an unreadable boolean
 * passes quietly as false.
 */
#include "mvschedule/model/recurrence/RecurrenceXml.h"

#include "mvschedule/model/common/Globals.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"

namespace RecurrenceXml {
namespace {

mv::MvError typeMismatch() { return mv::MvError(13, QStringLiteral("Type mismatch")); }

}  // namespace

// The time of day is dropped: 45292.75 is written as 2024-01-01.
QString dateText(double date) { return mv::OleDate::toDate(date).toString(Qt::ISODate); }

double readDate(const QString& text) {
  const auto date = Globals::ToDate(QVariant(text.trimmed()));
  if (!date) throw typeMismatch();
  return *date;
}

qint32 readLong(const QString& text) {
  const auto value = Globals::ToLong(text);
  if (!value) throw typeMismatch();
  return *value;
}

bool readBoolean(const QString& text) { return Globals::GetBoolean(text.trimmed()); }

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Lower-casing lets visitors compare names without regard to case.
void forEachChild(const XmlElement& element, const std::function<void(const QString&, const XmlElement&)>& visit) {
  for (const XmlElement& child : element.Children()) visit(child.Name().toLower(), child);
}

}  // namespace RecurrenceXml
