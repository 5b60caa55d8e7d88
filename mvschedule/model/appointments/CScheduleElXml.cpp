// The "Appointment" element: CScheduleEl's XML writer and reader.
#include <QHash>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <cmath>
#include <optional>
#include <QThread>
#include <QTime>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/CScheduleElExtras.h"
#include "mvschedule/model/appointments/ScheduleItemsXml.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/common/SharedTexts.h"
#include "mvschedule/model/common/ShortTextHash.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace {

constexpr const char* kModule = "CScheduleEl";
constexpr qint64 kMinutesPerDay = 1440;

QString flagText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
QString wordText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A day and a whole-minute time of day as one day count.
double joinDateAndMinutes(double day, qint64 minutesOfDay) {
  return mv::OleDate::fromDateAndTime(mv::OleDate::toDate(day),
                                      QTime::fromMSecsSinceStartOfDay(static_cast<int>(minutesOfDay * 60000)));
}

qint64 minutesOfDay(double value) { return mv::OleDate::toTime(value).msecsSinceStartOfDay() / 60000; }

// The time of day a stored "StartTime" stands for: a count of minutes (any number of days; only
// the time of day counts), or an older date or time text.
qint64 readStartMinutes(const QString& text) {
  if (const std::optional<double> minutes = Globals::ToDouble(text); minutes && std::fabs(*minutes) < 9e8) {
    const qint64 m = mv::roundHalfEven(*minutes) % kMinutesPerDay;
    return m < 0 ? m + kMinutesPerDay : m;
  }
  return minutesOfDay(mv::model::readXmlTime(text));
}

enum class Field {
  Alarm, BlackOut, IsEvent, IsFlagged, ReadOnly,
  AlarmReminder, BackColor, ForeColor, Id, ItemData, Length, MaxLength, MinLength, Priority,
  UseFontDetails, FontBold, FontUnderline, FontItalics, FontStrikethru,
  Category, Provider,
  ClusterId, DisplayText, Notes, Room, Subject, Tag, ToolTipText,
  GroupId, Guid, Name, UniqueKey, UKey, StartDate, StartTime, TimedStartTime,
  ExtraProperties, ExtraFields, Categories, Files, Icons,
};

// The lower-case names the reader knows, older aliases included.
const QHash<QString, Field>& fieldsByName() {
  static const QHash<QString, Field> fields{
      {QStringLiteral("alarm"), Field::Alarm},
      {QStringLiteral("blackout"), Field::BlackOut},
      {QStringLiteral("isevent"), Field::IsEvent},
      {QStringLiteral("isflagged"), Field::IsFlagged},
      {QStringLiteral("readonly"), Field::ReadOnly},
      {QStringLiteral("alarmreminder"), Field::AlarmReminder},
      {QStringLiteral("backcolor"), Field::BackColor},
      {QStringLiteral("forecolor"), Field::ForeColor},
      {QStringLiteral("id"), Field::Id},
      {QStringLiteral("itemdata"), Field::ItemData},
      {QStringLiteral("length"), Field::Length},
      {QStringLiteral("maxlength"), Field::MaxLength},
      {QStringLiteral("minlength"), Field::MinLength},
      {QStringLiteral("priority"), Field::Priority},
      {QStringLiteral("usefontdetails"), Field::UseFontDetails},
      {QStringLiteral("fontbold"), Field::FontBold},
      {QStringLiteral("fontunderline"), Field::FontUnderline},
      {QStringLiteral("fontitalics"), Field::FontItalics},
      {QStringLiteral("fontstrikethru"), Field::FontStrikethru},
      {QStringLiteral("category"), Field::Category},
      {QStringLiteral("provider"), Field::Provider},
      {QStringLiteral("clusterid"), Field::ClusterId},
      {QStringLiteral("displaytext"), Field::DisplayText},
      {QStringLiteral("notes"), Field::Notes},
      {QStringLiteral("room"), Field::Room},
      {QStringLiteral("subject"), Field::Subject},
      {QStringLiteral("tag"), Field::Tag},
      {QStringLiteral("tooltiptext"), Field::ToolTipText},
      {QStringLiteral("groupid"), Field::GroupId},
      {QStringLiteral("guid"), Field::Guid},
      {QStringLiteral("name"), Field::Name},
      {QStringLiteral("uniquekey"), Field::UniqueKey},
      {QStringLiteral("ukey"), Field::UKey},
      {QStringLiteral("startdate"), Field::StartDate},
      {QStringLiteral("itemdate"), Field::StartDate},
      {QStringLiteral("starttime"), Field::StartTime},
      {QStringLiteral("timedstarttime"), Field::TimedStartTime},
      {QStringLiteral("extraproperties"), Field::ExtraProperties},
      {QStringLiteral("appointmentproperties"), Field::ExtraProperties},
      {QStringLiteral("extrafields"), Field::ExtraFields},
      {QStringLiteral("appointmentfields"), Field::ExtraFields},
      {QStringLiteral("schedulecategories"), Field::Categories},
      {QStringLiteral("appointentfiles"), Field::Files},
      {QStringLiteral("scheduleicons"), Field::Icons},
  };
  return fields;
}

// The field an element name stands for, without regard to ASCII letter case; none for a name
// the reader does not know. Every known name is lower-case letters, which setting bit 5 of each
// byte matches exactly in either case (no other byte turns into a letter): the name is folded
// into a zeroed block on the stack and compared with the table's blocks a word at a time, in a
// small open-addressed table: every child of every item asks.
std::optional<Field> fieldNamed(QUtf8StringView name) {
  constexpr std::size_t kBlock = 24;  // longer than any known name
  struct Entry {
    std::uint64_t words[kBlock / 8] = {};
    std::size_t size = 0;
    Field field{};
  };
  constexpr std::size_t kSlots = 256;  // a power of two, well above the names known
  static const std::vector<Entry> table = [] {
    std::vector<Entry> entries(kSlots);
    const QHash<QString, Field>& fields = fieldsByName();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
      const QByteArray n = it.key().toLatin1();
      Q_ASSERT(std::size_t(n.size()) < kBlock && std::all_of(n.begin(), n.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
      Entry entry;
      std::memcpy(entry.words, n.constData(), std::size_t(n.size()));
      entry.size = std::size_t(n.size());
      entry.field = it.value();
      std::size_t at = mv::shortTextHash(n.constData(), entry.size) & (kSlots - 1);
      while (entries[at].size != 0) at = (at + 1) & (kSlots - 1);
      entries[at] = entry;
    }
    return entries;
  }();
  const auto n = static_cast<std::size_t>(name.size());
  if (n == 0 || n >= kBlock) return std::nullopt;
  std::uint64_t words[kBlock / 8] = {};
  char* const lower = reinterpret_cast<char*>(words);
  for (std::size_t i = 0; i < n; ++i) lower[i] = static_cast<char>(name.data()[i] | 0x20);
  for (std::size_t at = mv::shortTextHash(lower, n) & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
    const Entry& entry = table[at];
    if (entry.size == 0) return std::nullopt;
    if (entry.size == n && entry.words[0] == words[0] && entry.words[1] == words[1] && entry.words[2] == words[2])
      return entry.field;
  }
}

// The common forms of the values, read straight from the document; anything else (blanks, signs,
// hexadecimal, locale numbers, words) goes the general way through a text, with the same result.
// A plain whole number of up to nine digits, with an optional minus.
std::optional<qint32> plainInt(QUtf8StringView text) {
  const char* p = text.data();
  qsizetype n = text.size();
  const bool negative = n > 0 && *p == '-';
  if (negative) {
    ++p;
    --n;
  }
  if (n < 1 || n > 9) return std::nullopt;
  qint32 value = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return std::nullopt;
    value = value * 10 + (p[i] - '0');
  }
  return negative ? -value : value;
}

bool readFlag(const XmlElement& child) {
  if (const std::optional<qint32> value = plainInt(child.TextView())) return *value != 0;
  return Globals::GetBoolean(child.Text());
}

qint32 readLongOf(const XmlElement& child) {
  if (const std::optional<qint32> value = plainInt(child.TextView())) return *value;
  return mv::model::readLong(child.Text());
}

bool readWord(const QString& text) {
  const std::optional<bool> value = Globals::ToBoolean(text);
  if (!value) throw mv::model::typeMismatch();
  return *value;
}

bool readWordOf(const XmlElement& child) {
  const QUtf8StringView text = child.TextView();
  if (text == QUtf8StringView("True")) return true;
  if (text == QUtf8StringView("False")) return false;
  return readWord(child.Text());
}

double readDateOf(const XmlElement& child) {
  // A whole day count, as the writer puts it, is checked against the calendar as a text would be.
  if (const std::optional<qint32> day = plainInt(child.TextView())) {
    const std::optional<double> d = Globals::ToDate(QVariant(static_cast<double>(*day)));
    if (!d) throw mv::model::typeMismatch();
    return Globals::GetDate(*d);
  }
  return mv::model::readXmlDate(child.Text());
}

qint64 readStartMinutesOf(const XmlElement& child) {
  if (const std::optional<qint32> minutes = plainInt(child.TextView()); minutes && std::abs(*minutes) < 900'000'000) {
    const qint64 m = *minutes % kMinutesPerDay;
    return m < 0 ? m + kMinutesPerDay : m;
  }
  return readStartMinutes(child.Text());
}

}  // namespace

void CScheduleEl::SaveToFile(XmlElement element, const CXMLParameters& options, bool withUniqueKey) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Appointment"));
    XmlList<XmlElement> children = element.Children();
    const bool all = options.SaveDefaults();
    // The text is made only for a value that is written.
    const auto put = [&](const QString& name, auto&& text, bool isDefault) {
      if (all || !isDefault) children.Add(name, text());
    };

    // Where the item starts, as written: a timed item in universal time on request, with the
    // offset in force at its own date and time.
    double day = startDate_;
    qint64 minutes = startMinutes();
    if (options.EmployGMT() && !isEvent_) {
      const double gmt = Globals::ConvertToGMT(-1, -1, joinDateAndMinutes(startDate_, minutes));
      day = mv::OleDate::fromDate(mv::OleDate::toDate(gmt));
      minutes = minutesOfDay(gmt);
    }
    const QString categoryText = mv::model::variantText(category_);
    const QString providerText = mv::model::variantText(provider_);

    put(QStringLiteral("Alarm"), [&] { return flagText(alarm_); }, !alarm_);
    put(QStringLiteral("AlarmReminder"), [&] { return QString::number(alarmReminder_); }, alarmReminder_ == 0);
    put(QStringLiteral("BackColor"), [&] { return mv::model::colorText(backColor_); }, backColor_ == 0xFFFFFF);
    put(QStringLiteral("BlackOut"), [&] { return flagText(blackOut_); }, !blackOut_);
    put(QStringLiteral("Category"), [&] { return categoryText; }, categoryText.isEmpty());
    put(QStringLiteral("ClusterId"), [&] { return ClusterId(); }, false);
    put(QStringLiteral("DisplayText"), [&] { return displayText_; }, displayText_.isEmpty());
    put(QStringLiteral("ForeColor"), [&] { return mv::model::colorText(foreColor_); }, foreColor_ == 0);
    put(QStringLiteral("GroupId"), [&] { return GroupId(); }, false);
    put(QStringLiteral("GUID"), [&] { return GUID(); }, false);
    put(QStringLiteral("Id"), [&] { return QString::number(id_); }, id_ == 0);
    put(QStringLiteral("IsEvent"), [&] { return flagText(isEvent_); }, !isEvent_);
    put(QStringLiteral("IsFlagged"), [&] { return flagText(isFlagged_); }, !isFlagged_);
    put(QStringLiteral("ItemData"), [&] { return QString::number(itemData_); }, itemData_ == 0);
    // Left out by the day written: a shifted start on day 0 or at midnight must still be there.
    put(QStringLiteral("StartDate"), [&] { return QString::number(mv::roundHalfEven(day)); }, day == 0);
    put(QStringLiteral("Length"), [&] { return QString::number(length_); }, length_ == 0);
    put(QStringLiteral("MaxLength"), [&] { return QString::number(maxLength_); }, maxLength_ == -1);
    put(QStringLiteral("MinLength"), [&] { return QString::number(minLength_); }, minLength_ == -1);
    put(QStringLiteral("Name"), [&] { return name_; }, name_.isEmpty());
    put(QStringLiteral("Notes"), [&] { return notes_; }, notes_.isEmpty());
    put(QStringLiteral("Priority"), [&] { return QString::number(priority_); }, priority_ == 0);
    put(QStringLiteral("Provider"), [&] { return providerText; }, providerText.isEmpty());
    put(QStringLiteral("ReadOnly"), [&] { return flagText(readOnly_); }, !readOnly_);
    put(QStringLiteral("Room"), [&] { return room_; }, room_.isEmpty());
    // An event's start time reads as the date of day -1, which is midnight.
    put(QStringLiteral("StartTime"), [&] { return isEvent_ ? QStringLiteral("-1440") : QString::number(minutes); },
        isEvent_ || minutes == 0);
    // So an event's own time of day, the one it has back when it stops being an event, goes in an
    // element of its own, in local time as the event's day is: a reader that does not know it
    // skips it and reads the event at midnight, as before.
    if (isEvent_)
      put(QStringLiteral("TimedStartTime"), [&] { return QString::number(startMinutes()); }, startMinutes() == 0);
    put(QStringLiteral("Subject"), [&] { return subject_; }, subject_.isEmpty());
    put(QStringLiteral("Tag"), [&] { return tag_; }, tag_.isEmpty());
    put(QStringLiteral("ToolTipText"), [&] { return toolTipText_; }, toolTipText_.isEmpty());
    put(QStringLiteral("UseFontDetails"), [&] { return wordText(useFontDetails_); }, !useFontDetails_);
    put(QStringLiteral("FontBold"), [&] { return wordText(fontBold_); }, !fontBold_);
    put(QStringLiteral("FontUnderline"), [&] { return wordText(fontUnderline_); }, !fontUnderline_);
    put(QStringLiteral("FontItalics"), [&] { return wordText(fontItalics_); }, !fontItalics_);
    put(QStringLiteral("FontStrikethru"), [&] { return wordText(fontStrikethru_); }, !fontStrikethru_);
    if (withUniqueKey) children.Add(QStringLiteral("UniqueKey"), QString::number(uniqueKey_));
    children.Add(QStringLiteral("UKey"), UKey());

    // The extras are written only when they hold something, whatever SaveDefaults says.
    if (!extras_) return;
    const Extras& e = *extras_;
    if (e.categories && e.categories->Count() > 0) e.categories->SaveToFile(children.Add(QString()));
    if (e.properties && e.properties->Count() > 0) e.properties->SaveToFile(children.Add(QString()));
    if (e.fields && e.fields->Count() > 0) e.fields->SaveToFile(children.Add(QString()));
    if (e.files && e.files->Count() > 0) e.files->SaveToFile(children.Add(QString()));
    if (e.icons && e.icons->Count() > 0) e.icons->SaveToFile(children.Add(QString()));
  });
}

bool CScheduleEl::LoadFromFile(const XmlElement& element, const CXMLParameters& options) {
  const bool read = readXml(element, options, nullptr);
  drawPendingKeys();
  return read;
}

bool CScheduleEl::readXml(const XmlElement& element, const CXMLParameters& options,
                          const CScheduleExtraFieldDefCol* definitions, bool elsewhere) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    using mv::model::readLong;
    const bool dragged = !options.ItemKey().isEmpty();
    double day = 0;
    qint64 minutes = 0, timedMinutes = 0;
    std::optional<qint32> length, minLength, maxLength;
    // A GUID or internal key in GUID form passes every check of its setter; outside a collection
    // no index files it, so it is stored straight from the document's text.
    const auto readKey = [this](const XmlElement& child, KeyText& key, PendingKey pending,
                                void (CScheduleEl::*set)(const QString&)) {
      const auto read = parent_ ? std::nullopt : KeyText::fromGuidText(child.TextView());
      if (!read) {
        (this->*set)(child.Text());
      } else if (takePending(pending) || !(key == *read)) {
        key = *read;
        keysSet();
      }
    };
    for (const XmlElement& child : element.Children()) {
      const std::optional<Field> found = fieldNamed(child.NameView());
      if (!found) continue;
      switch (*found) {
        case Field::Alarm: setAlarm(readFlag(child)); break;
        case Field::BlackOut: setBlackOut(readFlag(child)); break;
        case Field::IsEvent: setIsEvent(readFlag(child)); break;
        case Field::IsFlagged: setIsFlagged(readFlag(child)); break;
        case Field::ReadOnly: setReadOnly(readFlag(child)); break;
        case Field::AlarmReminder: setAlarmReminder(readLongOf(child)); break;
        case Field::BackColor: setBackColor(static_cast<quint32>(readLongOf(child))); break;
        case Field::ForeColor: setForeColor(static_cast<quint32>(readLongOf(child))); break;
        case Field::Id: setId(readLongOf(child)); break;
        case Field::ItemData: setItemData(readLongOf(child)); break;
        case Field::Length: length = readLongOf(child); break;
        case Field::MaxLength: maxLength = readLongOf(child); break;
        case Field::MinLength: minLength = readLongOf(child); break;
        case Field::Priority: setPriority(readLongOf(child)); break;
        case Field::UseFontDetails: setUseFontDetails(readWordOf(child)); break;
        case Field::FontBold: setFontBold(readWordOf(child)); break;
        case Field::FontUnderline: setFontUnderline(readWordOf(child)); break;
        case Field::FontItalics: setFontItalics(readWordOf(child)); break;
        case Field::FontStrikethru: setFontStrikethru(readWordOf(child)); break;
        case Field::Category: setCategory(QVariant(SharedTexts::text(child.TextView()))); break;
        case Field::Provider: setProvider(QVariant(SharedTexts::text(child.TextView()))); break;
        case Field::ClusterId:
          if (const auto key = KeyText::fromGuidText(child.TextView())) {
            clusterId_ = *key;
            takePending(kPendingCluster);
          } else {
            setClusterId(child.Text());
          }
          break;
        case Field::DisplayText: setDisplayText(child.Text()); break;
        case Field::Notes: setNotes(child.Text()); break;
        case Field::Room: setRoom(SharedTexts::text(child.TextView())); break;
        case Field::Subject: setSubject(child.Text()); break;
        case Field::Tag: setTag(SharedTexts::text(child.TextView())); break;
        case Field::ToolTipText: setToolTipText(child.Text()); break;
        case Field::GroupId:
          // A GUID text passes every check of the setters; outside a collection no index files it.
          if (const auto key = parent_ ? std::nullopt : KeyText::fromGuidText(child.TextView())) {
            groupId_ = *key;
            takePending(kPendingGroup);
          } else {
            setGroupId(child.Text());
          }
          break;
        case Field::Guid: readKey(child, guid_, kPendingGUID, &CScheduleEl::setGUID); break;
        case Field::Name: {
          const QString text = child.Text();
          if (text.trimmed().isEmpty()) break;
          if (parent_) {
            parent_->Rename(Index(), text);
          } else {
            setName(text);
          }
          break;
        }
        case Field::UniqueKey: setUniqueKey(readLongOf(child)); break;
        case Field::UKey: readKey(child, uKey_, kPendingUKey, &CScheduleEl::setUKey); break;
        case Field::StartDate: day = readDateOf(child); break;
        case Field::StartTime: minutes = readStartMinutesOf(child); break;
        case Field::TimedStartTime: timedMinutes = readStartMinutesOf(child); break;
        case Field::ExtraProperties: ExtraProperties()->LoadFromFile(child); break;
        case Field::ExtraFields:
          // A two-step read matches the values when the item joins, against the definitions then.
          if (std::vector<std::vector<ExtraFieldTexts>>* deferred = ScheduleItemsXml::deferredExtraFields()) {
            deferred->push_back(ReadExtraFieldTexts(child));
            break;
          }
          LoadExtraFieldValuesByName(*ExtraFields(), child, definitions ? definitions : OwnerExtraFieldDefs());
          break;
        case Field::Categories:
          if (elsewhere) return false;
          if (!dragged) Categories()->LoadFromFile(child.Children());
          break;
        case Field::Files:
          if (elsewhere) return false;
          if (!dragged) Files()->LoadFromFile(child);
          break;
        case Field::Icons:
          if (elsewhere) return false;
          if (!dragged) Icons()->LoadFromFile(child);
          break;
      }
    }

    restoreLength(length, minLength, maxLength);
    if (isEvent_) {
      minutes = timedMinutes;
    } else if (options.EmployGMT()) {
      if (day > mv::model::kMaxDate) throw mv::model::maxDateError();
      const double local = Globals::ConvertFromGMT(-1, -1, joinDateAndMinutes(day, minutes));
      day = mv::OleDate::fromDate(mv::OleDate::toDate(local));
      minutes = minutesOfDay(local);
    }
    setStartDate(day);
    setStartTimeValue(static_cast<double>(minutes) / kMinutesPerDay);
    return true;
  });
}

QString CScheduleEl::GetXML() const {
  return mv::reportErrors(kModule, "GetXML", QString(), [&] {
    CXMLParameters options;
    options.setEmployGMT(true);
    options.setSaveDefaults(true);
    XmlDoc doc;
    SaveToFile(doc.RootElement(), options, true);
    return doc.XML();
  });
}

bool CScheduleEl::readOnOtherThread(const XmlElement& element, const CXMLParameters& options) {
  return readXml(element, options, nullptr, true);
}

void CScheduleEl::handObjectsTo(QThread* thread) {
  // The extra properties have no parent and are made on this thread, so they may be pushed.
  if (extras_ && extras_->properties) extras_->properties->moveToThread(thread);
}
