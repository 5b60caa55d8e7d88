/*
 * Keeps the values of a recurrence pattern consistent and carries them to and from XML. Dates are
 * cut to whole days, and an end before the start is replaced by the start plus one year. The
 * daily, weekly and monthly parts point back to the pattern, so their changes come out through its
 * GoRefresh signal. An import runs the same setters on a temporary pattern and is copied over only
 * once the whole text was read.
 */
#include "mvschedule/model/recurrence/CRecurrence.h"

#include "mvschedule/model/recurrence/RecurrenceXml.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"

#include <optional>
#include "platform/OleDate.h"

namespace {

// The round trip through a QDate drops the time of day.
double datePart(double value) { return mv::OleDate::fromDate(mv::OleDate::toDate(value)); }

// From 29 February this lands on 28 February, as the next year has no 29th.
double plusOneYear(double day) { return mv::OleDate::fromDate(mv::OleDate::toDate(day).addYears(1)); }

}  // namespace

CRecurrence::CRecurrence(QObject* parent)
    : QObject(parent),
      day_(std::make_shared<CRecurrenceDay>()),
      week_(std::make_shared<CRecurrenceWeek>()),
      month_(std::make_shared<CRecurrenceMonth>()) {
  day_->setParent(this);
  week_->setParent(this);
  month_->setParent(this);
  const QDate today = mv::Clock::current().now().date();
  startDate_ = mv::OleDate::fromDate(today);
  endDate_ = plusOneYear(startDate_);
}

CRecurrence::~CRecurrence() {
  // A host may keep a part after the pattern is gone; it must not reach back.
  day_->setParent(nullptr);
  week_->setParent(nullptr);
  month_->setParent(nullptr);
}

// An end on the start day itself is kept. With a start of 10 March 2024, an end of 9 March 2024
// becomes 10 March 2025.
void CRecurrence::setEndDate(double value) {
  const double day = datePart(value);
  endDate_ = day < startDate_ ? plusOneYear(startDate_) : day;
}

void CRecurrence::setStartDate(double value) {
  const double day = datePart(value);
  // Compared after the time is dropped, so another hour of the same day raises nothing.
  if (day == startDate_) return;
  startDate_ = day;
  // The new start is already stored, so setEndDate checks against it and keeps the date passed.
  if (startDate_ > endDate_) setEndDate(plusOneYear(startDate_));
  emit GoRefresh();
}

void CRecurrence::setRecurrenceInterval(qint32 value) {
  if (value == recurrenceInterval_) return;
  recurrenceInterval_ = value;
  emit GoRefresh();
}

void CRecurrence::setEndType(qint32 value) {
  if (value == endType_) return;
  endType_ = value;
  emit GoRefresh();
}

bool CRecurrence::IsValid() const {
  switch (recurrenceInterval_) {
    case ricDaily:
      return day_->IsValid();
    case ricWeekly:
      return week_->IsValid();
    case ricMonthly:
      return month_->IsValid();
    default:
      return true;
  }
}

// CheckOnly is not written, so an import leaves it as it was. The three parts are written whatever
// the interval, so the unselected ones survive a round trip.
QString CRecurrence::ExportXML() const {
  return mv::reportErrors("CRecurrence", "ExportXML", QString(), [&] {
    XmlDoc doc;
    XmlElement root = doc.RootElement();
    root.setName(QStringLiteral("Recurrence"));
    auto children = root.Children();
    children.Add(QStringLiteral("EndDate"), RecurrenceXml::dateText(endDate_));
    children.Add(QStringLiteral("EndIterations"), QString::number(endIterations_));
    children.Add(QStringLiteral("EndType"), QString::number(endType_));
    children.Add(QStringLiteral("LastCreateDate"), RecurrenceXml::dateText(lastCreateDate_));
    children.Add(QStringLiteral("RecurrenceInterval"), QString::number(recurrenceInterval_));
    children.Add(QStringLiteral("StartDate"), RecurrenceXml::dateText(startDate_));
    children.Add(QStringLiteral("LastCreateGroupId"), lastCreateGroupId_);
    XmlElement day = children.Add(QStringLiteral("RecurDay"));
    day_->ExportXML(day);
    XmlElement week = children.Add(QStringLiteral("RecurWeek"));
    week_->ExportXML(week);
    XmlElement month = children.Add(QStringLiteral("RecurMonth"));
    month_->ExportXML(month);
    return doc.XML();
  });
}

bool CRecurrence::ImportXML(const QString& sXML) {
  QString blank = sXML.trimmed();
  blank.remove(QStringLiteral("\r\n"));
  if (blank.trimmed().isEmpty()) return false;
  // Read into a copy, so a value that does not read leaves this pattern untouched and silent.
  CRecurrence read;
  // Starting from the current values lets elements absent from the text keep them, and makes the
  // setters compare with what this pattern holds now.
  read.copyValues(*this);
  bool changed = false;
  // The parts of the temporary pattern report to it, so their changes are caught here too.
  connect(&read, &CRecurrence::GoRefresh, &read, [&changed] { changed = true; });
  if (!read.readXml(sXML)) return false;
  // Copying goes past the setters and raises nothing, so listeners get one signal, after the
  // values are in place.
  copyValues(read);
  if (changed) emit GoRefresh();
  return true;
}

bool CRecurrence::readXml(const QString& sXML) {
  return mv::reportErrors("CRecurrence", "ImportXML", false, [&] {
    XmlDoc doc;
    doc.Clear();
    doc.Load(QString(), sXML);
    // ExportXML writes EndDate ahead of StartDate, so it is held back. Applied at once to a
    // pattern starting 1 January 2024, an end of 1 June 2023 would turn into 1 January 2025 before
    // the imported start of 1 January 2023 arrived.
    std::optional<double> endDate;
    // A part shows its own error box; the rest of the document is not read after it.
    bool partsRead = true;
    RecurrenceXml::forEachChild(doc.RootElement(), [&](const QString& name, const XmlElement& child) {
      if (!partsRead) return;
      const QString text = child.Text();
      if (name == QLatin1String("enddate")) endDate = RecurrenceXml::readDate(text);
      else if (name == QLatin1String("enditerations")) setEndIterations(RecurrenceXml::readLong(text));
      else if (name == QLatin1String("endtype")) setEndType(RecurrenceXml::readLong(text));
      else if (name == QLatin1String("lastcreatedate")) lastCreateDate_ = RecurrenceXml::readDate(text);
      else if (name == QLatin1String("recurrenceinterval")) setRecurrenceInterval(RecurrenceXml::readLong(text));
      else if (name == QLatin1String("startdate")) setStartDate(RecurrenceXml::readDate(text));
      else if (name == QLatin1String("lastcreategroupid")) lastCreateGroupId_ = text;
      else if (name == QLatin1String("recurday")) partsRead = day_->ImportXML(child);
      else if (name == QLatin1String("recurweek")) partsRead = week_->ImportXML(child);
      else if (name == QLatin1String("recurmonth")) partsRead = month_->ImportXML(child);
    });
    if (!partsRead) return false;
    // Compared with the imported start, not the one before.
    if (endDate) setEndDate(*endDate);
    return true;
  });
}

// The parts are assigned by value: this pattern keeps its part objects and they keep their owner,
// so pointers a host obtained earlier still refer to the live parts.
void CRecurrence::copyValues(const CRecurrence& other) {
  startDate_ = other.startDate_;
  endDate_ = other.endDate_;
  recurrenceInterval_ = other.recurrenceInterval_;
  endType_ = other.endType_;
  endIterations_ = other.endIterations_;
  checkOnly_ = other.checkOnly_;
  lastCreateDate_ = other.lastCreateDate_;
  lastCreateGroupId_ = other.lastCreateGroupId_;
  *day_ = *other.day_;
  *week_ = *other.week_;
  *month_ = *other.month_;
}
