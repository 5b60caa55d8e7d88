/*
 * Holds one marked area of the schedule grid as a date, a room, a start time and a length, plus
 * colour and text. The setters for the four parts recompute the kind through CalculateObjectType,
 * while colour and text instead make the parent raise Refresh. Loading runs through the same
 * setters, so reading an element has both effects. A room counts only through the parent's lookup,
 * so the parent has to be set before the parts for a room to be recognised.
 */
#include "mvschedule/model/resources/CScheduleAreaEl.h"

#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CScheduleAreaEl";

// Dates and times are doubles, so the wildcards -3 and -2 are matched through DateMatch and not
// with ==.
bool same(double a, double b) { return Globals::DateMatch(a, b, 0); }
}  // namespace

void CScheduleAreaEl::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  refreshParent();
}

qint32 CScheduleAreaEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CScheduleAreaEl::setColor(quint32 color) {
  if (color_ == color) return;
  color_ = color;
  refreshParent();
}

void CScheduleAreaEl::refreshParent() {
  // parent_ is a QPointer and turns null when the collection is destroyed, so an area that
  // outlives it changes silently.
  if (parent_) emit parent_->Refresh();
}

QString CScheduleAreaEl::StartTime() const {
  return same(startTime_, kNoTime) ? mv::model::formatShortDate(kNoTime) : mv::model::formatHhNn(startTime_);
}

double CScheduleAreaEl::GetStartTime() const {
  return same(startTime_, kNoTime) ? 0.0 : mv::model::wholeMinutes(startTime_);
}

// Works out the kind from the parts that are set. A date and a time without a known room give 1 +
// 4 = 5 and so kind 5; a time alone gives index 4 but kind 3, which is why the table is needed.
void CScheduleAreaEl::CalculateObjectType() {
  mv::reportErrors(kModule, "CalculateObjectType", [&] {
    const bool date = !same(startDate_, kAnyDate);
    const bool room = parent_ && parent_->GetRoom(room_) > 0;
    // A time needs both a start and a length: a start of 08:00 with length 0 does not count.
    const bool time = length_ != 0 && !same(startTime_, kNoTime);
    // Indexed by date + 2 * room + 4 * time; 0 names no part and keeps the kind.
    static constexpr qint32 kinds[8] = {0, 1, 2, 4, 3, 5, 6, 7};
    const qint32 kind = kinds[(date ? 1 : 0) + (room ? 2 : 0) + (time ? 4 : 0)];
    if (kind != 0) objectType_ = kind;
  });
}

void CScheduleAreaEl::setStartDate(double date) {
  // A value that matches the wildcard is stored as exactly -3 and skips datePart; any other value
  // loses its time of day.
  startDate_ = same(date, kAnyDate) ? kAnyDate : mv::model::datePart(date);
  CalculateObjectType();
}

void CScheduleAreaEl::setRoom(const QString& room) {
  room_ = room;
  CalculateObjectType();
}

void CScheduleAreaEl::setLength(qint32 length) {
  length_ = length;
  CalculateObjectType();
}

void CScheduleAreaEl::setStartTime(const QString& text) {
  const std::optional<double> value = mv::model::readDateText(text);
  // Thrown before anything is stored, so the old start and kind stay, and the error reaches the
  // caller.
  if (!value) throw mv::model::invalidPropertyText();
  setStartTimeValue(*value);
}

void CScheduleAreaEl::setStartTimeValue(double time) {
  startTime_ = same(time, kNoTime) ? kNoTime : mv::model::timePart(time);
  CalculateObjectType();
}

CScheduleAreaCol* CScheduleAreaEl::Parent() const { return parent_; }

void CScheduleAreaEl::setParent(CScheduleAreaCol* parent) { parent_ = parent; }

void CScheduleAreaEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Area"));
    XmlList<XmlElement> children = element.Children();
    children.Add(QStringLiteral("StartDate"), mv::model::xmlDay(startDate_));
    children.Add(QStringLiteral("Room"), room_);
    // The wildcard is passed on itself because GetStartTime turns it into 0, which would be
    // written as midnight; -2 days of 1440 minutes give -2880.
    children.Add(QStringLiteral("StartTime"),
                 mv::model::xmlMinutes(same(startTime_, kNoTime) ? kNoTime : GetStartTime()));
    children.Add(QStringLiteral("Length"), QString::number(length_));
    children.Add(QStringLiteral("Color"), mv::model::colorText(color_));
    children.Add(QStringLiteral("Text"), text_);
  });
}

bool CScheduleAreaEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    // Children may come in any order, as each part recomputes the kind. A missing child leaves its
    // field alone, and parts read before a failure are kept.
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (name == u"startdate") {
        setStartDate(mv::model::readXmlDate(child.Text()));
      } else if (name == u"room") {
        setRoom(child.Text());
      } else if (name == u"starttime") {
        setStartTimeValue(mv::model::readXmlTime(child.Text()));
      } else if (name == u"length") {
        setLength(mv::model::readLong(child.Text()));
      } else if (name == u"color") {
        setColor(static_cast<quint32>(mv::model::readLong(child.Text())));
      } else if (name == u"text") {
        setText(child.Text());
      }
    }
    return true;
  });
}
