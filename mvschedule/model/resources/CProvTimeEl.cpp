/*
 * Keeps a slot's start as the time-of-day part of a date value and turns it into display text,
 * whole minutes and XML. Text and XML input both end in setStartTimeValue, which drops the date.
 * Saving goes through GetStartTime, so seconds held in memory are not written.
 */
#include "mvschedule/model/resources/CProvTimeEl.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CProvTimeEl";
}

QString CProvTimeEl::StartTime() const { return mv::model::formatHhNn(start_); }

void CProvTimeEl::setStartTime(const QString& text) {
  // The text is read before start_ is touched, so an unreadable one throws and leaves the old
  // start in place.
  const std::optional<double> value = mv::model::readDateText(text);
  if (!value) throw mv::model::invalidPropertyText();
  setStartTimeValue(*value);
}

void CProvTimeEl::setStartTimeValue(double dateValue) { start_ = mv::model::timePart(dateValue); }

double CProvTimeEl::GetStartTime() const { return mv::model::wholeMinutes(start_); }

void CProvTimeEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Times"));
    element.Children().Add(QStringLiteral("StartTime"), mv::model::xmlMinutes(GetStartTime()));
    element.Children().Add(QStringLiteral("Length"), QString::number(length_));
  });
}

bool CProvTimeEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    // Names match without regard to case; other children are skipped, and a missing one leaves its
    // field as it was.
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (name == u"starttime") {
        setStartTimeValue(mv::model::readXmlTime(child.Text()));
      } else if (name == u"length") {
        setLength(mv::model::readLong(child.Text()));
      }
    }
    return true;
  });
}
