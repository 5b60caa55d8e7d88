/*
 * Checks how appointments, and the collection that holds them, are written to XML and read back. A
 * test typically builds items through the fixture, saves them with chosen CXMLParameters, then
 * compares child names and texts or reads the text into a new item or collection. Three options
 * steer the expectations: whether defaults are written, whether times are shifted to universal
 * time, and an item key that turns a save or a read into a drag. Refused input shows up as error
 * boxes counted by the fixture, so tests look at that count and at the start of the last box. The
 * last part saves a whole set of collections and expects the reloaded set to save as the same
 * text.
 */
#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CProvTimeCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/recurrence/CRecurrenceMonth.h"
#include "mvschedule/model/recurrence/CRecurrenceWeek.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/KeyText.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/ScheduleColHarness.h"
#include "mvschedule/model/tests/support/ScopedTimeZone.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"

namespace {

// Dates are whole day numbers, so day(2024, 3, 1) is 45352, the number the expected texts below
// contain.
double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
// Times are fractions of a day, while the XML holds minutes: at(9, 30) is 570 / 1440, and
// "StartTime" is then 570.
double at(int h, int m = 0) { return (h * 60 + m) / 1440.0; }

// With no arguments a save writes default values too, shifts no times and is no drag. A non-empty
// itemKey switches the collection's reader and writer to their drag behaviour.
CXMLParameters params(bool saveDefaults = true, bool gmt = false, const QString& itemKey = QString()) {
  CXMLParameters p;
  p.setSaveDefaults(saveDefaults);
  p.setEmployGMT(gmt);
  p.setItemKey(itemKey);
  return p;
}

// "Name=Text" of each child, in order.
QStringList childrenOf(const XmlElement& element) {
  QStringList out;
  for (const XmlElement& child : element.Children()) out << child.Name() + u'=' + child.Text();
  return out;
}
// Used instead of childrenOf where the order or the absence of elements matters and their texts
// vary, as with drawn keys.
QStringList namesOf(const XmlElement& element) {
  QStringList out;
  for (const XmlElement& child : element.Children()) out << child.Name();
  return out;
}

class ScheduleXml : public ModelFixture {
 protected:
  // owner is declared before col, so it is already built when the two are joined here and is
  // destroyed after col.
  ScheduleXml() { owner.own(col); }

  // The returned item already belongs to col, so renaming it or changing its keys also affects
  // lookups through the collection. The room is "Lab" for all items made here; tests that need
  // another room, or none, call col.Add themselves.
  std::shared_ptr<CScheduleEl> add(double date, double time, qint32 length, const QString& subject = QString()) {
    auto item = col.Add(QString(), date, QStringLiteral("Lab"), time, length, QString());
    item->setSubject(subject);
    return item;
  }
  // The "Appointment" element of an item, as text.
  static QString itemXml(const CScheduleEl& item, const CXMLParameters& options, bool withKey = false) {
    // withKey decides whether "UniqueKey" is written; a plain save of the collection leaves that
    // element out.
    return xmlOf([&](XmlElement e) { item.SaveToFile(e, options, withKey); });
  }
  static QString colXml(const CScheduleCol& c, const CXMLParameters& options = params()) {
    return xmlOf([&](XmlElement e) { c.SaveToFile(e, options); });
  }
  // Reads a "ScheduleItems" text into `into`.
  static bool load(CScheduleCol& into, const QString& xml, const CXMLParameters& options = params()) {
    // The document lives only for this call; into must hold all it needs from the elements once
    // LoadFromFile returns.
    XmlDoc doc;
    return into.LoadFromFile(rootOf(doc, xml).Children(), options);
  }
  // An item read alone from an "Appointment" text.
  static std::shared_ptr<CScheduleEl> readItem(const QString& xml, const CXMLParameters& options = params(),
                                               bool* ok = nullptr) {
    // The item belongs to no collection, so its name, keys and extra-field values are read without
    // a collection's checks or definitions. A partly read item is returned as well: callers look
    // at ok to tell, and at the properties to see how far the read got.
    auto item = CScheduleEl::create();
    XmlDoc doc;
    const bool read = item->LoadFromFile(rootOf(doc, xml), options);
    if (ok) *ok = read;
    return item;
  }
  static QString boxOf(const char* module, qint32 number) {
    // Only the start of a box's text: callers compare with startsWith, because the description
    // that follows is not under test.
    return QStringLiteral("Error Number: %1\r\nModule: %2\r\nProcedure: LoadFromFile\r\n").arg(number).arg(module);
  }

  harness::Schedule owner;
  CScheduleCol col;
};

// --- The appointment element ---

TEST_F(ScheduleXml, WithoutDefaultsANewItemWritesOnlyItsKeysAndPlace) {
  // The room is left empty on purpose: without defaults "Room" must then be missing from the list
  // below, which add() with its "Lab" could not show.
  auto item = col.Add(QString(), day(2024, 3, 1), QString(), at(9, 30), 60, QString());
  XmlDoc doc;
  item->SaveToFile(doc.RootElement(), params(false), false);
  // The four keys are drawn when the item is made, so they are taken from the item rather than
  // spelled out. The start stands as day 45352 and minute 9 * 60 + 30 = 570.
  EXPECT_EQ(childrenOf(doc.RootElement()),
            (QStringList{"ClusterId=" + item->ClusterId(), "GroupId=" + item->GroupId(), "GUID=" + item->GUID(),
                         "StartDate=45352", "Length=60", "StartTime=570", "UKey=" + item->UKey()}));
  EXPECT_EQ(doc.RootElement().Name(), "Appointment");
}

TEST_F(ScheduleXml, WithDefaultsEveryElementIsWrittenInOrder) {
  auto item = add(day(2024, 3, 1), at(9, 30), 60);
  XmlDoc doc;
  item->SaveToFile(doc.RootElement(), params(true), true);
  // The whole list is compared, so a new, dropped or moved element fails here. "UniqueKey" is in
  // it only because the save above asks for the key.
  EXPECT_EQ(namesOf(doc.RootElement()),
            (QStringList{"Alarm",     "AlarmReminder", "BackColor",   "BlackOut",       "Category",   "ClusterId",
                         "DisplayText", "ForeColor",   "GroupId",     "GUID",           "Id",         "IsEvent",
                         "IsFlagged", "ItemData",      "StartDate",   "Length",         "MaxLength",  "MinLength",
                         "Name",      "Notes",         "Priority",    "Provider",       "ReadOnly",   "Room",
                         "StartTime", "Subject",       "Tag",         "ToolTipText",    "UseFontDetails",
                         "FontBold",  "FontUnderline", "FontItalics", "FontStrikethru", "UniqueKey",  "UKey"}));
  // Three forms a default can take: a colour as hexadecimal with &h, a limit of -1 for none set,
  // and a font flag as the word False, whereas plain flags such as "Alarm" are written as numbers.
  EXPECT_TRUE(childrenOf(doc.RootElement()).contains("BackColor=&hFFFFFF"));
  EXPECT_TRUE(childrenOf(doc.RootElement()).contains("MaxLength=-1"));
  EXPECT_TRUE(childrenOf(doc.RootElement()).contains("FontBold=False"));
}

TEST_F(ScheduleXml, EveryPropertySurvivesTheRoundTrip) {
  auto item = add(day(2024, 3, 1), at(9, 30), 75, QStringLiteral("Réunion über 東京 ✓"));
  // Mixes all three line endings and ends in blanks, which an XML reader or writer could easily
  // normalize or trim away.
  item->setNotes(QStringLiteral("First line\r\nSecond line\nThird\rFourth  "));
  item->setName(QStringLiteral("Weekly"));
  item->setAlarm(true);
  item->setAlarmReminder(15);
  // A colour with its top bit set must stay unsigned: it is written as &h80000005 and not as a
  // negative number.
  item->setBackColor(0x80000005);
  item->setForeColor(0x123456);
  item->setBlackOut(true);
  item->setCategory(QVariant(3));
  item->setProvider(QStringLiteral("Dr. Ode"));
  // Holds the characters that XML must escape, so the text comes back equal only if writing and
  // reading treat them alike.
  item->setDisplayText(QStringLiteral("<b> & \"quoted\""));
  item->setId(-7);
  item->setItemData(99);
  item->setIsFlagged(true);
  item->SetMinMaxLength(30, 120);
  item->setPriority(2);
  item->setReadOnly(true);
  item->setTag(QStringLiteral("t"));
  item->setToolTipText(QStringLiteral("tip"));
  item->setUseFontDetails(true);
  item->setFontBold(true);
  item->setFontItalics(true);
  // Saved without defaults, so a property reaches the file only because its value differs from the
  // default; a setter that had no effect would show in the comparisons below.
  const QString text = itemXml(*item, params(false), true);
  EXPECT_TRUE(text.contains("<BackColor>&amp;h80000005</BackColor>")) << text.toStdString();

  bool ok = false;
  auto back = readItem(text, params(), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(back->Subject(), item->Subject());
  EXPECT_EQ(back->Notes(), item->Notes());
  EXPECT_EQ(back->BackColor(), 0x80000005u);
  EXPECT_EQ(back->Category(), QVariant(QStringLiteral("3")));  // a number comes back as its text
  EXPECT_EQ(back->UniqueKey(), item->UniqueKey());
  EXPECT_EQ(back->StartDate(), item->StartDate());
  EXPECT_EQ(back->GetStartTime(), item->GetStartTime());
  // The category came back as the text "3". Setting the number again gives both items equal values
  // before their saved texts are compared.
  back->setCategory(QVariant(3));
  // Comparing the whole second save covers the properties that have no check of their own above,
  // such as Tag, Priority and the font flags.
  EXPECT_EQ(itemXml(*back, params(false), true), text);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleXml, AnEventWritesMinus1440AndKeepsItsOwnTimeBeside) {
  // Regression: "StartTime" of an event says only that it is one; the time the event goes back to
  // when it stops being one was not written, and every copy through a file came back at midnight.
  // A file written before still reads at midnight, and a reader that does not know
  // "TimedStartTime" finds the elements it knows as they were.
  ScopedTimeZone zone("Asia/Kathmandu");  // a bias that a shifted time would show
  // Setting the item as an event afterwards must not lose the 9:30 and the 60 minutes given here;
  // the loop reads both back.
  auto item = add(day(2024, 3, 1), at(9, 30), 60);
  item->setIsEvent(true);
  for (const bool saveDefaults : {true, false}) {
    for (const bool gmt : {false, true}) {
      SCOPED_TRACE(testing::Message() << "defaults " << saveDefaults << ", universal time " << gmt);
      const QString text = itemXml(*item, params(saveDefaults, gmt));
      EXPECT_TRUE(text.contains("<IsEvent>-1</IsEvent>"));
      // -1440 is what an event has as its default start, so it is written only with defaults. The
      // opening bracket in the searched text keeps "TimedStartTime" from matching.
      EXPECT_EQ(text.contains("<StartTime>-1440</StartTime>"), saveDefaults);
      EXPECT_TRUE(text.contains("<StartDate>45352</StartDate>"));
      EXPECT_TRUE(text.contains("<Length>60</Length>"));
      // 570 is expected with universal time as well. Kathmandu is 5:45 ahead, so a shifted 9:30
      // would have been written as 570 - 345 = 225.
      EXPECT_TRUE(text.contains("<TimedStartTime>570</TimedStartTime>")) << text.toStdString();
      auto back = readItem(text, params(true, gmt));
      EXPECT_TRUE(back->IsEvent());
      EXPECT_EQ(back->StartDate(), day(2024, 3, 1));
      EXPECT_EQ(back->StartTimeValue(), at(9, 30));
      EXPECT_EQ(back->GetLength(), 60);
      // Turning the event back into a timed item is what brings the kept time into use: 9:30 plus
      // 60 minutes ends at 10:30.
      back->setIsEvent(false);
      EXPECT_EQ(back->StartTime(), "09:30");
      EXPECT_EQ(back->EndTime(), at(10, 30));

      // Cutting the element out of the saved text gives the older form of the file with everything
      // else unchanged.
      QString earlier = text;
      earlier.remove("<TimedStartTime>570</TimedStartTime>");
      auto old = readItem(earlier, params(true, gmt));
      EXPECT_TRUE(old->IsEvent());
      EXPECT_EQ(old->StartTimeValue(), 0.0);
      EXPECT_EQ(old->StartDate(), day(2024, 3, 1));
      EXPECT_EQ(old->GetLength(), 60);
    }
  }
  // Only an event has it; a timed item's own "StartTime" holds its time.
  item->setIsEvent(false);
  EXPECT_FALSE(itemXml(*item, params(true)).contains("TimedStartTime"));
  // No "IsEvent" here, so "StartTime" wins: 600 minutes is 10:00, and the 570 beside it is
  // ignored.
  EXPECT_EQ(readItem("<Appointment><StartTime>600</StartTime><TimedStartTime>570</TimedStartTime></Appointment>")
                ->StartTimeValue(),
            at(10));
}

TEST_F(ScheduleXml, AnItemReadWithoutLengthKeepsLengthZeroThroughSaves) {
  auto item = readItem("<Appointment><StartDate>45352</StartDate><StartTime>570</StartTime></Appointment>");
  // GetLength() gives the stored length, Length() at least one minute. Code that copies or saves
  // an item has to take the stored one, or a 0 would turn into 1.
  EXPECT_EQ(item->GetLength(), 0);
  EXPECT_EQ(item->Length(), 1);
  // The end follows the stored length: 9:30 plus 0 minutes is still 9:30. Every save below must
  // keep it there.
  const double endTime = item->EndTime();
  EXPECT_EQ(endTime, at(9, 30));
  // With defaults the stored 0 is written, and must read back as 0 rather than the setter's 1.
  for (const bool saveDefaults : {true, false}) {
    auto back = readItem(itemXml(*item, params(saveDefaults)));
    EXPECT_EQ(back->GetLength(), 0) << saveDefaults;
    EXPECT_EQ(back->EndTime(), endTime) << saveDefaults;
  }
  // Any other length below one minute is still read through the setter.
  EXPECT_EQ(readItem("<Appointment><Length>-5</Length></Appointment>")->GetLength(), 1);
}

TEST_F(ScheduleXml, LengthAndLimitsReadBackAsSavedWhateverTheOrderOfTheChildren) {
  // States a host can reach: limits set on a timed item that then became an event, a length set
  // past its limits, and limits stored below -1.
  auto event = add(day(2024, 3, 1), at(9), 120);
  // The limits have to be set while the item is still timed, since the state wanted here is an
  // event that carries limits from before.
  event->setMinLength(90);
  event->setMaxLength(150);
  event->setIsEvent(true);
  auto outside = add(day(2024, 3, 1), at(10), 60);
  outside->setMaxLength(30);
  // The length is set again after the limit, which leaves 60 minutes beside a maximum of 30. The
  // read must bring back that pair as it is instead of cutting the length to 30.
  outside->setLength(60);
  auto unbound = add(day(2024, 3, 1), at(11), 45);
  // Limits below -1 must come back as stored, not as the usual -1.
  unbound->SetMinMaxLength(-7, -7);

  for (const auto& item : {event, outside, unbound}) {
    const QString text = itemXml(*item, params(true), true);
    // doc must stay alive while saved and its children are in use, so it is declared beside them
    // and not inside a helper.
    XmlDoc doc;
    const XmlElement saved = rootOf(doc, text);
    QStringList children;
    // Rebuilds each child as text so that the children can be put in another order. Text() gives
    // the unescaped content, so it is escaped again before it goes back between tags.
    for (const XmlElement& child : saved.Children())
      children << QStringLiteral("<%1>%2</%1>").arg(child.Name(), child.Text().toHtmlEscaped());
    // Reversed, the read meets "MinLength" and "MaxLength" before "Length", and "IsEvent" after
    // all three.
    QList<QStringList> orders{children, QStringList(children.rbegin(), children.rend())};
    // Rotations of the saved order. For a timed item, index 15 is "Length", 16 "MaxLength" and 17
    // "MinLength": a cut at 15 reads the length first, and a cut at 17 reads the minimum first and
    // the length and maximum last.
    for (int start : {5, 15, 17}) orders << children.mid(start) + children.mid(0, start);
    for (const QStringList& order : orders) {
      SCOPED_TRACE(order.join(QString()).toStdString());
      bool ok = false;
      auto back = readItem("<Appointment>" + order.join(QString()) + "</Appointment>", params(), &ok);
      EXPECT_TRUE(ok);
      EXPECT_EQ(back->GetLength(), item->GetLength());
      EXPECT_EQ(back->MinLength(), item->MinLength());
      EXPECT_EQ(back->MaxLength(), item->MaxLength());
      EXPECT_EQ(back->IsEvent(), item->IsEvent());
      // The order of the children in the input must leave no trace: each variant saves as the same
      // text as the original.
      EXPECT_EQ(itemXml(*back, params(true), true), text);
    }
  }
  // Confirms that the starting items really held the intended lengths; otherwise the comparisons
  // above could agree on values that had already been adjusted.
  EXPECT_EQ(event->GetLength(), 120);
  EXPECT_EQ(outside->GetLength(), 60);
}

TEST_F(ScheduleXml, ElementNamesAndAliasesAreReadWithoutRegardToCase) {
  // "ItemDate" is a second name for "StartDate", and the "Unknown" element beside it must be
  // skipped without ending the read.
  for (const char* name : {"startdate", "StartDate", "STARTDATE", "ItemDate"}) {
    const QString xml = QStringLiteral("<Appointment><%1>45352</%1><Unknown>x</Unknown></Appointment>").arg(name);
    EXPECT_EQ(readItem(xml)->StartDate(), 45352) << name;
  }
  // "AppointmentProperties" and "AppointmentFields" stand here for the extra properties and extra
  // fields, and the root element itself is in lower case.
  auto item = readItem(
      "<appointment><SUBJECT>s</SUBJECT><starttime>9:30</starttime>"
      "<AppointmentProperties><ExtraProperty><Name>Floor</Name><Value>3</Value></ExtraProperty>"
      "</AppointmentProperties><AppointmentFields><ExtraField><Value>v</Value></ExtraField></AppointmentFields>"
      "</appointment>");
  EXPECT_EQ(item->Subject(), "s");
  EXPECT_EQ(item->GetStartTime(), at(9, 30));  // an older time text
  EXPECT_EQ(item->ExtraProperties()->Count(), 1);
  ASSERT_EQ(item->ExtraFields()->Count(), 1);
  // Positions in the collections start at 1, so Item(1) is the first value.
  EXPECT_EQ(item->ExtraFields()->Item(1)->Value(), QVariant(QStringLiteral("v")));
}

// Names are matched by their letters folded a word at a time: every case of the letters matches,
// and nothing else does (a letter more or less, a byte that is no letter, a name past the longest).
TEST_F(ScheduleXml, FieldNamesMatchTheirLettersInAnyCaseAndNothingElse) {
  // The refused names are near misses: one letter short or long, a sign or digit in or after the
  // word, and a letter outside ASCII that takes two bytes. The last one begins with the whole
  // known name and only then runs on.
  const struct {
    const char* name;
    bool subject;
  } subjects[] = {
      {"Subject", true}, {"SUBJECT", true}, {"sUbJeCt", true}, {"Subjec", false}, {"Subjectt", false},
      {"Subjec_", false}, {"Subjec-t", false}, {"Subject1", false}, {"Sub.ject", false}, {"S\u00dcbject", false},
      {"SubjectSubjectSubjectSub", false},
  };
  // An unknown name is no error: the element is skipped and Subject() stays empty.
  for (const auto& c : subjects) {
    const QString xml = QStringLiteral("<Appointment><%1>s</%1></Appointment>").arg(QString::fromUtf8(c.name));
    EXPECT_EQ(readItem(xml)->Subject(), c.subject ? QStringLiteral("s") : QString()) << c.name;
  }
  // The same near misses for a very short name, where only a few bytes tell a match from a miss.
  const struct {
    const char* name;
    bool read;
  } tags[] = {{"Tag", true}, {"tAG", true}, {"Ta", false}, {"Ta_", false}, {"T", false}};
  for (const auto& c : tags) {
    const QString xml = QStringLiteral("<Appointment><%1>t</%1></Appointment>").arg(QString::fromUtf8(c.name));
    EXPECT_EQ(readItem(xml)->Tag(), c.read ? QStringLiteral("t") : QString()) << c.name;
  }
  // "AppointmentProperties" has 21 letters. The variants with 22 and 20 differ only at the very
  // end, so a comparison that stopped early would accept them.
  for (const char* name : {"AppointmentProperties", "APPOINTMENTPROPERTIES", "AppointmentPropertiesX",
                           "AppointmentPropertie"}) {
    const QString xml = QStringLiteral("<Appointment><%1><ExtraProperty><Name>Floor</Name><Value>3</Value>"
                                       "</ExtraProperty></%1></Appointment>")
                            .arg(QString::fromUtf8(name));
    // The expectation is worked out from the whole name in lower case, so a spelling added to the
    // list above needs no flag of its own.
    const bool known = QByteArray(name).toLower() == "appointmentproperties";
    EXPECT_EQ(readItem(xml)->ExtraProperties()->Count(), known ? 1 : 0) << name;
  }
}

TEST_F(ScheduleXml, ADraggedItemLeavesOutFurtherCategoriesFilesAndIcons) {
  // "AppointentFiles" is the spelling the reader knows: one file is expected from it below, so it
  // must stay as it stands here.
  const QString xml =
      "<Appointment><ScheduleCategories><Category><Name>A</Name></Category></ScheduleCategories>"
      "<AppointentFiles><File><FileName>f.txt</FileName></File></AppointentFiles>"
      "<ScheduleIcons><ScheduleIcon><Name>i</Name></ScheduleIcon></ScheduleIcons></Appointment>";
  // Read without an item key first, to prove that the text really holds one entry of each kind
  // that the dragged read then leaves out.
  auto plain = readItem(xml);
  EXPECT_EQ(plain->Categories()->Count(), 1);
  EXPECT_EQ(plain->Files()->Count(), 1);
  EXPECT_EQ(plain->Icons()->Count(), 1);
  // The key names no item; that it is not empty is enough to make this read a drag.
  auto dragged = readItem(xml, params(true, false, "<Something>"));
  EXPECT_EQ(dragged->Categories()->Count(), 0);
  EXPECT_EQ(dragged->Files()->Count(), 0);
  EXPECT_EQ(dragged->Icons()->Count(), 0);
}

TEST_F(ScheduleXml, ARefusedValueStopsTheItemsReadBeforeItsStartIsApplied) {
  // The number is the signed decimal value that stands in the box, hence the casts: 0x80040000
  // does not fit a positive qint32 and shows as -2147221504, and with 420 added as -2147221084.
  struct Case {
    const char* element;
    qint32 number;
    bool restRead;  // the start date is applied after the last child
  } cases[] = {{"<Id>abc</Id>", 13, false},
               {"<FontBold>maybe</FontBold>", 13, false},
               {"<GroupId> </GroupId>", 380, false},
               {"<GUID>42</GUID>", qint32(0x80040000), false},
               {"<StartDate>200000</StartDate>", qint32(0x80040000 + 420), true},
               // The length and its limits are checked together after the last child.
               {"<MinLength>20</MinLength><MaxLength>10</MaxLength>", qint32(0x80040000 + 418), true},
               {"<MaxLength>10</MaxLength><MinLength>20</MinLength>", qint32(0x80040000 + 418), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // Boxes add up over the cases, so each case compares with the count before its own read.
    const int before = boxes();
    bool ok = true;
    // "Subject" and "StartTime" stand before the refused element and "Notes" after it, so the
    // checks below show both how far the read came and what was applied.
    auto item = readItem(QStringLiteral("<Appointment><Subject>kept</Subject><StartTime>570</StartTime>%1"
                                        "<Notes>unread</Notes></Appointment>")
                             .arg(c.element),
                         params(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_TRUE(lastBox().startsWith(boxOf("CScheduleEl", c.number))) << lastBox().toStdString();
    EXPECT_EQ(item->Subject(), "kept");
    // A bad value in a child stops the read at that child, so "Notes" stays empty. A bad start
    // date or pair of limits is found only after the last child, when "Notes" has already been
    // read.
    EXPECT_EQ(item->Notes(), c.restRead ? QString("unread") : QString());
    // The 570 was read in every case, yet the start is still 0: it is held back until the children
    // are done, and no failure here lets the read get that far.
    EXPECT_EQ(item->GetStartTime(), 0.0);
  }
  // A text that is no boolean is simply False for the plain flags.
  bool ok = false;
  // The same word "maybe" that is refused for "FontBold" above reads as False for "Alarm", and the
  // read goes on.
  EXPECT_FALSE(readItem("<Appointment><Alarm>maybe</Alarm></Appointment>", params(), &ok)->Alarm());
  EXPECT_TRUE(ok);
}

TEST_F(ScheduleXml, ANumericNameReadIntoACollectionItemFailsWith411) {
  // The item has to belong to col: the name then goes through the collection, which refuses one
  // made of digits.
  auto item = add(day(2024, 3, 1), at(9), 60);
  XmlDoc doc;
  EXPECT_FALSE(item->LoadFromFile(
      rootOf(doc, "<Appointment><Subject>s</Subject><Name>12</Name><Tag>t</Tag></Appointment>"), params()));
  EXPECT_TRUE(lastBox().startsWith(boxOf("CScheduleEl", qint32(0x80040000 + 411))));
  // The read stops at the refused name. What came before it stays in the item, and the tag after
  // it is not read.
  EXPECT_EQ(item->Subject(), "s");
  EXPECT_EQ(item->Tag(), "");
  // Renamed through the collection otherwise.
  EXPECT_TRUE(item->LoadFromFile(rootOf(doc, "<Appointment><Name>Standup</Name></Appointment>"), params()));
  // Found under its new name, in another letter case: the read has told the collection of the new
  // name and not just stored it in the item.
  EXPECT_EQ(col.Item("standup"), item);
}

TEST_F(ScheduleXml, GetXmlWritesTheItemInUniversalTimeWithItsKey) {
  ScopedTimeZone zone("America/New_York");
  auto item = add(day(2024, 1, 15), at(9, 30), 60);
  XmlDoc doc;
  // GetXML takes no options, so the checks below pin down the ones it uses by itself: the unique
  // key, universal time and defaults.
  const XmlElement root = rootOf(doc, item->GetXML());
  EXPECT_EQ(root.Name(), "Appointment");
  const QStringList children = childrenOf(root);
  EXPECT_TRUE(children.contains(QStringLiteral("UniqueKey=%1").arg(item->UniqueKey())));
  // New York is five hours behind in January: 570 + 300 = 870.
  EXPECT_TRUE(children.contains("StartTime=870"));
  EXPECT_TRUE(children.contains("Alarm=0"));  // defaults written
}

// --- Universal time ---

TEST_F(ScheduleXml, EmployGmtUsesTheOffsetInForceAtEachItemsOwnDate) {
  // Today is in winter: an item in summer must still be shifted by the summer offset.
  mv::FakeClock clock(QDateTime(QDate(2024, 1, 10), QTime(12, 0)));
  // Puts the fake clock in place of the real one for the rest of the test, so the result does not
  // depend on the season in which the tests run.
  mv::ScopedClock scopedClock(&clock);
  // date and time are local, writtenDate and writtenTime the texts expected in the file. 22:00 in
  // New York in July is 1320 + 240 = 1560, which is minute 120 of the next day; 0:30 in Berlin in
  // March is 30 - 60 = -30, minute 1410 of the day before.
  struct Case {
    const char* zone;
    double date;
    double time;
    const char* writtenDate;
    const char* writtenTime;
  } cases[] = {
      {"America/New_York", day(2024, 1, 15), at(9, 30), "45306", "870"},  // UTC-5
      {"America/New_York", day(2024, 7, 15), at(9, 30), "45488", "810"},  // UTC-4
      {"America/New_York", day(2024, 7, 15), at(22, 0), "45489", "120"},  // into the next day
      {"Europe/Berlin", day(2024, 3, 2), at(0, 30), "45352", "1410"},    // UTC+1, into the day before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.writtenDate);
    // The zone must be in force for both the save and the reads, as the shift is worked out in
    // each of them.
    ScopedTimeZone zone(c.zone);
    auto item = add(c.date, c.time, 60);
    XmlDoc doc;
    item->SaveToFile(doc.RootElement(), params(false, true), false);
    const QStringList children = childrenOf(doc.RootElement());
    EXPECT_TRUE(children.contains(QStringLiteral("StartDate=") + c.writtenDate)) << children.join(' ').toStdString();
    EXPECT_TRUE(children.contains(QStringLiteral("StartTime=") + c.writtenTime));
    // Reading with the same option undoes the shift and has to restore the date too, not only the
    // time, in the cases that crossed midnight.
    auto back = readItem(doc.XML(), params(true, true));
    EXPECT_EQ(back->StartDate(), c.date);
    EXPECT_EQ(back->GetStartTime(), c.time);
    // Read without the shift, the universal time stays.
    EXPECT_NE(readItem(doc.XML(), params())->GetStartTime(), c.time);
  }
}

TEST_F(ScheduleXml, EmployGmtWritesAShiftedMidnightStartEvenWithoutDefaults) {
  // Local midnight is 23:00 the day before in universal time: that time is not the default.
  ScopedTimeZone zone("Europe/Berlin");
  auto item = add(day(2024, 3, 2), 0, 60);
  XmlDoc doc;
  item->SaveToFile(doc.RootElement(), params(false, true), false);
  // Local minute 0 less 60 is minute 1380 of the day before. Leaving it out because the local time
  // is a default would make the reader start from the wrong time.
  EXPECT_TRUE(childrenOf(doc.RootElement()).contains("StartTime=1380"));
  auto back = readItem(doc.XML(), params(true, true));
  EXPECT_EQ(back->StartDate(), day(2024, 3, 2));
  EXPECT_EQ(back->GetStartTime(), 0.0);
  // An event is never shifted, and its start time stays a default.
  item->setIsEvent(true);
  // A new document, because the first one already holds the elements of the timed save.
  XmlDoc eventDoc;
  item->SaveToFile(eventDoc.RootElement(), params(false, true), false);
  const QStringList children = childrenOf(eventDoc.RootElement());
  // 45353 is 2 March, the local day itself. A shift would have given 45352.
  EXPECT_TRUE(children.contains("StartDate=45353"));
  // Looks for the exact element name, whatever its text, since the point is that the element is
  // not there at all.
  EXPECT_FALSE(namesOf(eventDoc.RootElement()).contains("StartTime"));
}

// --- The collection element ---

TEST_F(ScheduleXml, DocumentPropertiesAreLeftOutWhenEmptyWithoutDefaults) {
  col.setTitle(QStringLiteral("Plan"));
  col.setKeyWords(QStringLiteral("k"));
  XmlDoc doc;
  // "ExtraFields" is written even when it is empty and defaults are off, unlike the empty document
  // properties.
  col.SaveToFile(doc.RootElement(), params(false));
  EXPECT_EQ(childrenOf(doc.RootElement()), (QStringList{"Title=Plan", "KeyWords=k", "ExtraFields="}));
  // The second save goes into a new child of the same root. Three children stand there already, so
  // it is found at index 3; Children() counts from 0, whereas Item() of the collections counts
  // from 1.
  col.SaveToFile(doc.RootElement().Children().Add(QString()), params(true));
  EXPECT_EQ(namesOf(doc.RootElement().Children()[3]),
            (QStringList{"Title", "Subject", "Creator", "Description", "Manager", "Company", "KeyWords", "ExtraFields"}));

  CScheduleCol back;
  // Property names match in any letter case, and the unknown "Other" neither stops the read nor
  // makes it fail.
  EXPECT_TRUE(load(back, "<ScheduleItems><TITLE>Plan</TITLE><keywords>k</keywords><Other/></ScheduleItems>"));
  EXPECT_EQ(back.Title(), "Plan");
  EXPECT_EQ(back.KeyWords(), "k");
}

TEST_F(ScheduleXml, HalfReadAppointmentIsNotAddedAndTheNextIsRead) {
  QStringList events;
  harness::EventLog log(col, events);
  const bool ok = load(col,
                       "<ScheduleItems>"
                       "<Appointment><Subject>one</Subject></Appointment>"
                       "<Appointment><Subject>two</Subject><Length>long</Length></Appointment>"
                       "<Appointment><Subject>three</Subject></Appointment>"
                       "</ScheduleItems>");
  // A refused item does not make the load fail: it returns true and reports the item in a box.
  EXPECT_TRUE(ok);
  // The subject "two" had been read before the bad length, yet no item with it may be left behind;
  // "three" moves up to position 2.
  ASSERT_EQ(col.Count(), 2);
  EXPECT_EQ(col.Item(1)->Subject(), "one");
  EXPECT_EQ(col.Item(2)->Subject(), "three");
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().startsWith(boxOf("CScheduleEl", 13)));
}

// A file of many damaged items shows one box: the first failure and how many more there were.
TEST_F(ScheduleXml, ManyDamagedAppointmentsShowOneBoxWithACount) {
  // lastLine is null where the box must have no count. The count leaves out the first failure,
  // which the box describes itself: 5000 damaged items give "4999 more".
  struct Case {
    int damaged;
    const char* lastLine;
  };
  const Case cases[] = {
      {1, nullptr}, {2, "... and 1 more item could not be read"}, {5000, "... and 4999 more items could not be read"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damaged);
    // Empties the collection so that the expected count of 1, the good item, holds for each case.
    col.Clear();
    QString text = QStringLiteral("<ScheduleItems><Appointment><Subject>good</Subject></Appointment>");
    for (int i = 0; i < c.damaged; ++i)
      text += QStringLiteral("<Appointment><Subject>bad %1</Subject><Length>long</Length></Appointment>").arg(i);
    text += QStringLiteral("</ScheduleItems>");
    const int before = boxes();
    // Even with thousands of refused items the load returns true and keeps the good one.
    EXPECT_TRUE(load(col, text));
    EXPECT_EQ(col.Count(), 1);
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_TRUE(lastBox().startsWith(boxOf("CScheduleEl", 13)));
    // "more item" is part of both the singular and the plural line, so one search covers both.
    EXPECT_EQ(lastBox().contains("more item"), c.lastLine != nullptr);
    if (c.lastLine) {
      EXPECT_TRUE(lastBox().endsWith(QString::fromLatin1(c.lastLine) + "\r\n")) << qPrintable(lastBox());
    }
  }
}

TEST_F(ScheduleXml, SavedItemsGetNewKeysWhileADraggedItemKeepsItsOwn) {
  auto item = add(day(2024, 3, 1), at(9), 60, QStringLiteral("moved"));
  const QString saved = colXml(col);
  // Without "UniqueKey" in the file, a later read has no old key to reuse and its items get new
  // ones.
  EXPECT_FALSE(saved.contains("UniqueKey"));

  // The drag writer: only the definitions and the item with that key; no item for an unknown key.
  const QString dragged = colXml(col, params(true, false, QString::number(item->UniqueKey())));
  XmlDoc doc;
  // The definitions go along with a dragged item, so its extra-field values can still be matched
  // by name.
  EXPECT_EQ(namesOf(rootOf(doc, dragged)), (QStringList{"ExtraFields", "Appointment"}));
  EXPECT_EQ(namesOf(rootOf(doc, colXml(col, params(true, false, "12345")))), (QStringList{"ExtraFields"}));

  // A dropped appointment carries its key (GetXML); it keeps it unless it collides.
  CScheduleCol target;
  // Cuts off the first line of GetXML's text and wraps the remaining "Appointment" element, since
  // the reader expects the appointments inside "ScheduleItems".
  const QString drop = "<ScheduleItems>" + item->GetXML().section(u'\n', 1) + "</ScheduleItems>";
  // GetXML writes universal time, so the read must have that option on as well. The non-empty item
  // key marks the read as a drop, which is what lets the item keep its key.
  EXPECT_TRUE(load(target, drop, params(true, true, "<Something>")));
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Item(1)->UniqueKey(), item->UniqueKey());
}

TEST_F(ScheduleXml, BeforeDragFromFileCancelEndsTheReadAtThatItem) {
  QStringList seen;
  // The item is already read when the signal comes, so its subject can decide. cancel is a
  // reference: setting it to true tells the reader to stop.
  QObject::connect(&col, &CScheduleCol::BeforeDragFromFile, [&](std::shared_ptr<CScheduleEl> item, bool& cancel) {
    seen << "before " + item->Subject();
    cancel = item->Subject() == "two";
  });
  QObject::connect(&col, &CScheduleCol::AfterDragFromFile,
                   [&](std::shared_ptr<CScheduleEl> item) { seen << "after " + item->Subject() + " at " +
                                                                   QString::number(item->Index()); });
  const bool ok = load(col,
                       "<ScheduleItems><Appointment><Subject>one</Subject></Appointment>"
                       "<Appointment><Subject>two</Subject></Appointment>"
                       "<Appointment><Subject>three</Subject></Appointment></ScheduleItems>",
                       params(true, false, "<Something>"));
  EXPECT_FALSE(ok);
  // "after one at 1" shows that the item has its place in the collection by the time of the second
  // signal. After the cancel neither a second "after" nor anything for "three" may follow.
  EXPECT_EQ(seen, (QStringList{"before one", "after one at 1", "before two"}));
  // The item added before the cancel stays; the cancelled one is not added.
  EXPECT_EQ(col.Count(), 1);

  // Without ItemKey no drag event is raised.
  seen.clear();
  // The handlers are still connected and would cancel "two"; it is added all the same, because a
  // plain load does not ask them.
  EXPECT_TRUE(load(col, "<ScheduleItems><Appointment><Subject>two</Subject></Appointment></ScheduleItems>"));
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(col.Count(), 2);
}

TEST_F(ScheduleXml, ExtraFieldValuesFollowTheirDefinitionByName) {
  // Written where the fields stood as Budget, Phone, Room.
  CScheduleCol source;
  // The order of these definitions is the order in which the values are written, and it differs
  // from the target's order below.
  source.ExtraFields()->Add("Budget", sdtNumber);
  source.ExtraFields()->Add("Phone", sdtText);
  source.ExtraFields()->Add("Room", sdtText);
  auto item = source.Add("", day(2024, 3, 1), "", at(9), 60, "");
  item->ExtraFields()->Item("Budget")->setValue("12.5");
  item->ExtraFields()->Item("Phone")->setValue("555");
  item->ExtraFields()->Item("Room")->setValue("B2");
  // The replacement below removes the collection's definitions only. Its pattern must end at the
  // opening "Appointment" tag, so the item's own "ExtraFields", which stand inside that tag, are
  // left alone.
  QString text = colXml(source);
  // The definitions are not in the file: the target's own, in another order and without Room.
  text.replace(QRegularExpression("<ExtraFields>.*?</ExtraFields>\\s*<Appointment>",
                                  QRegularExpression::DotMatchesEverythingOption),
               "<Appointment>");

  // The target's names differ from the file's in letter case and order, and "Notes" has no value
  // in the file, so matching by position would give visibly wrong results.
  col.ExtraFields()->Add("phone", sdtText);
  col.ExtraFields()->Add("Notes", sdtText);
  col.ExtraFields()->Add("BUDGET", sdtNumber);
  EXPECT_TRUE(load(col, text));
  ASSERT_EQ(col.Count(), 1);
  CScheduleExtraFieldCol* values = col.Item(1)->ExtraFields();
  // An item has one value for each definition of its collection: "Room" has none here, so its "B2"
  // is dropped without a box.
  ASSERT_EQ(values->Count(), 3);
  EXPECT_EQ(values->Item(1)->Value(), QVariant(QStringLiteral("555")));
  // "Notes" had no value in the file and stays empty instead of taking over a neighbour's.
  EXPECT_EQ(values->Item(2)->Value(), QVariant(QString()));
  EXPECT_EQ(values->Item(3)->Value().toString(), "12.5");
  // The type comes from the target's definition that the value was matched to.
  EXPECT_EQ(values->Item(3)->DataType(), sdtNumber);
  EXPECT_EQ(boxes(), 0);

  // Values without names keep their places in the file.
  auto plain = readItem(
      "<Appointment><ExtraFields><ExtraField><Value>a</Value></ExtraField>"
      "<ExtraField><Value>b</Value></ExtraField></ExtraFields></Appointment>");
  // Joining a collection that has definitions does not reorder unnamed values: the first stays
  // first and the second stays second.
  col.AddObject(plain, 0, false);
  EXPECT_EQ(plain->ExtraFields()->Item(1)->Value(), QVariant(QStringLiteral("a")));
  EXPECT_EQ(plain->ExtraFields()->Item(2)->Value(), QVariant(QStringLiteral("b")));
}

// A read item keeps the keys its element gives and has keys of its own for the others: drawn
// GUIDs, different from every other item's.
TEST_F(ScheduleXml, AReadItemKeepsTheKeysItsElementGivesAndDrawsTheRest) {
  const QString guid = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
  const QString other = QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7");
  EXPECT_TRUE(load(col,
                   "<ScheduleItems>"
                   "<Appointment><Subject>bare</Subject></Appointment>"
                   "<Appointment><Subject>bare too</Subject></Appointment>"
                   "<Appointment><Subject>some</Subject><GUID>" + guid + "</GUID><ClusterId>team a</ClusterId>"
                   "</Appointment>"
                   "<Appointment><Subject>all</Subject><UKey>" + other + "</UKey><GroupId>series 1</GroupId>"
                   "<GUID>Visit 7</GUID><ClusterId>" + other + "</ClusterId></Appointment>"
                   "</ScheduleItems>"));
  ASSERT_EQ(col.Count(), 4);
  // A drawn key is one that KeyText accepts as a GUID and that is all in upper case; keys given by
  // a file may have any form.
  const auto drawn = [](const QString& key) { return KeyText::guidOf(key).has_value() && key == key.toUpper(); };
  QStringList seen;
  for (int i = 1; i <= 2; ++i) {
    const auto item = col.Item(i);
    for (const QString& key : {item->UKey(), item->GUID(), item->ClusterId(), item->GroupId()}) {
      EXPECT_TRUE(drawn(key)) << qPrintable(key);
      seen << key;
    }
  }
  seen.removeDuplicates();
  // Two items with four keys each: eight different texts mean that no key is shared, neither
  // between the items nor within one.
  EXPECT_EQ(seen.size(), 8);
  const auto some = col.Item(3);
  EXPECT_EQ(some->GUID(), guid);
  EXPECT_EQ(some->ClusterId(), "team a");
  // Only the missing keys are drawn; the given GUID and cluster id beside them stay as they are.
  EXPECT_TRUE(drawn(some->UKey()) && drawn(some->GroupId()));
  const auto all = col.Item(4);
  // The same text serves as this item's UKey and as its ClusterId. They are different kinds of
  // key, so that is no collision and both are kept.
  EXPECT_EQ(all->UKey(), other);
  EXPECT_EQ(all->GroupId(), "series 1");
  EXPECT_EQ(all->GUID(), "Visit 7");
  EXPECT_EQ(all->ClusterId(), other);
  // The collection finds an item by its GUID too, in any letter case and also when the GUID is an
  // ordinary text.
  EXPECT_EQ(col.Item(QStringLiteral("visit 7")), all);
  EXPECT_EQ(col.GroupCount(QStringLiteral("SERIES 1")), 1);
  EXPECT_EQ(boxes(), 0);
}

// A key that another item already has, here or earlier in the same file, is drawn again for the
// later item; the earlier one keeps it. GUID-shaped keys match in any letter case, other texts
// without regard to case; a series id is shared, not drawn again.
TEST_F(ScheduleXml, DuplicateKeysInALoadAreDrawnAgainForTheLaterItem) {
  const QString g1 = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
  const QString g2 = QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7");
  const QString u1 = QStringLiteral("16FD2706-8BAF-433B-82EB-8C7FADA847DA");
  auto here = add(day(2024, 3, 1), at(9), 60, QStringLiteral("here"));
  // Both keys are fixed before the load, so the file can repeat them and collide with an item that
  // is already in the collection.
  here->setGUID(g1);
  here->setUKey(u1);
  const auto appointment = [](const QString& subject, const QString& keys) {
    return "<Appointment><Subject>" + subject + "</Subject>" + keys + "</Appointment>";
  };
  // "a" repeats the GUID of "here" in lower case, "c" repeats the GUID of "b" and the UKey of
  // "here", and "e" repeats the text of "d" in another case. "b" and "d" are the first to bring
  // their keys and must keep them.
  EXPECT_TRUE(load(col, "<ScheduleItems>" +
                            appointment("a", "<GUID>" + g1.toLower() + "</GUID>") +
                            appointment("b", "<GUID>" + g2 + "</GUID><GroupId>series 1</GroupId>") +
                            appointment("c", "<GUID>" + g2 + "</GUID><UKey>" + u1 + "</UKey><GroupId>SERIES 1</GroupId>") +
                            appointment("d", "<GUID>Visit 7</GUID>") + appointment("e", "<GUID>VISIT 7</GUID>") +
                            "</ScheduleItems>"));
  ASSERT_EQ(col.Count(), 6);
  // "here" stands at position 1, so the loaded items begin at 2.
  const auto a = col.Item(2), b = col.Item(3), c = col.Item(4), d = col.Item(5), e = col.Item(6);
  EXPECT_EQ(here->GUID(), g1);
  EXPECT_EQ(here->UKey(), u1);
  EXPECT_EQ(b->GUID(), g2);
  EXPECT_EQ(d->GUID(), "Visit 7");
  // Drawn again: a new GUID of its own, not the one the file gave.
  for (const auto& [item, given] : {std::pair{a, g1}, {c, g2}, {e, QStringLiteral("Visit 7")}}) {
    EXPECT_NE(item->GUID().compare(given, Qt::CaseInsensitive), 0) << qPrintable(item->Subject());
    EXPECT_TRUE(KeyText::guidOf(item->GUID()).has_value()) << qPrintable(item->Subject());
    // The lookup must know the newly drawn key as well, and it must lead to this item.
    EXPECT_EQ(col.Item(item->GUID()), item);
  }
  EXPECT_NE(c->UKey().compare(u1, Qt::CaseInsensitive), 0);
  // A key that was refused to a later item must still lead to its first holder: the load may not
  // redirect the lookup.
  EXPECT_EQ(col.Item(g1.toLower()), here);
  EXPECT_EQ(col.Item(g2), b);
  EXPECT_EQ(col.Item(u1), here);
  EXPECT_EQ(col.Item(QStringLiteral("visit 7")), d);
  EXPECT_EQ(c->GroupId(), "SERIES 1");
  // "b" and "c" count as one series although their ids differ in letter case; "c" still keeps its
  // own spelling.
  EXPECT_EQ(col.GroupCount(QStringLiteral("Series 1")), 2);
  EXPECT_EQ(boxes(), 0);
}

// A load files its items in the overlap groups exactly as adding them one by one in file order
// would: the same groups, members and columns, also where items arrive out of date order and
// bridge groups made before them.
TEST_F(ScheduleXml, ALoadWithConflictCheckGroupsItemsAsAddingThemOneByOne) {
  CScheduleCol source;
  harness::Schedule sourceOwner;  // day view, as the fixture's owner
  sourceOwner.own(source);
  // Set before the first Add, so that each item is grouped as it arrives; this is the order of
  // events the load is measured against.
  source.setConflictCheck(true);
  // Three days, visited out of order, with items that overlap, touch and bridge.
  const int days[] = {2, 0, 1, 2, 0, 1, 1, 2, 0, 0, 2, 1};
  // The three arrays are read side by side. On the first day, for example, items come in as 10:00
  // for 90 minutes, 8:00 for 150, 12:00 for 30 and 9:00 for 45; the 8:00 item lasts until 10:30
  // and so overlaps both the one at 10:00 and the one at 9:00.
  const int starts[] = {9, 10, 9, 11, 8, 14, 10, 9, 12, 9, 10, 15};
  // Some items only touch: on the second day 10:00 for 300 minutes ends at 15:00, exactly where
  // the last item begins.
  const int lengths[] = {60, 90, 30, 60, 150, 60, 300, 120, 30, 45, 60, 30};
  for (int i = 0; i < 12; ++i)
    source.Add(QString(), day(2024, 3, 4 + days[i]), QStringLiteral("Lab"), at(starts[i]), lengths[i], QString());
  // The check has to be on before the load, since the groups compared below are those the load
  // itself makes.
  col.setConflictCheck(true);
  EXPECT_TRUE(load(col, colXml(source)));
  ASSERT_EQ(col.Count(), source.Count());
  ASSERT_EQ(col.Conflicts()->Count(), source.Conflicts()->Count());
  // Several groups, some of them with more than one column.
  EXPECT_GE(col.Conflicts()->Count(), 4);
  // Guards the comparison itself: if no items shared a group in columns, both sides would agree
  // without showing anything.
  EXPECT_TRUE(std::any_of(col.begin(), col.end(), [](const auto& item) { return item->ColumnCount() > 1; }));
  // Both collections hold the items in file order, so equal positions mean the same appointment.
  for (qint32 p = 1; p <= col.Count(); ++p) {
    const auto mine = col.Item(p), theirs = source.Item(p);
    EXPECT_EQ(mine->Column(), theirs->Column()) << p;
    EXPECT_EQ(mine->ColumnCount(), theirs->ColumnCount()) << p;
    const auto group = col.Conflicts()->FindItem(mine);
    const auto sourceGroup = source.Conflicts()->FindItem(theirs);
    // A missing group must end the test here, because both pointers are used right after.
    ASSERT_TRUE(group && sourceGroup) << p;
    EXPECT_EQ(group->Index(), sourceGroup->Index()) << p;
    ASSERT_EQ(group->ScheduleItems()->Count(), sourceGroup->ScheduleItems()->Count()) << p;
    // The two collections hold different objects, so members are compared by their position in
    // their own collection, and in the order the group lists them.
    for (qint32 m = 1; m <= group->ScheduleItems()->Count(); ++m)
      EXPECT_EQ(group->ScheduleItems()->Item(m)->Index(), sourceGroup->ScheduleItems()->Item(m)->Index()) << p;
  }
  EXPECT_EQ(boxes(), 0);
}

// The names of extra-field values are matched against the definitions as they stand at each read,
// also after a definition was renamed in between.
TEST_F(ScheduleXml, ExtraFieldValuesFollowADefinitionRenamedBetweenReads) {
  col.ExtraFields()->Add("Budget", sdtText);
  col.ExtraFields()->Add("Phone", sdtText);
  // The text names "Phone" and is loaded twice unchanged; only the definitions differ between the
  // two reads.
  const QString text =
      "<ScheduleItems><Appointment><ExtraFields><ExtraField><Name>Phone</Name><Value>555</Value></ExtraField>"
      "</ExtraFields></Appointment></ScheduleItems>";
  EXPECT_TRUE(load(col, text));
  // The second definition gives up the name before the first one takes it, so the two never have
  // the same name.
  col.ExtraFields()->Item(2)->setName("Mobile");
  col.ExtraFields()->Item(1)->setName("PHONE");
  EXPECT_TRUE(load(col, text));
  ASSERT_EQ(col.Count(), 2);
  // The value read first stays at place 2, whose definition is now "Mobile"; a rename does not
  // move values. The second read puts it at place 1, where "PHONE" now stands.
  EXPECT_EQ(col.Item(1)->ExtraFields()->Item(2)->Value(), QVariant(QStringLiteral("555")));
  EXPECT_EQ(col.Item(2)->ExtraFields()->Item(1)->Value(), QVariant(QStringLiteral("555")));
  EXPECT_EQ(col.Item(2)->ExtraFields()->Item(2)->Value(), QVariant(QString()));
}

TEST_F(ScheduleXml, ExtraFieldValuesReadIntoACollectionItemLandByName) {
  col.ExtraFields()->Add("Budget", sdtNumber);
  col.ExtraFields()->Add("Phone", sdtText);
  auto item = add(day(2024, 3, 1), at(9), 60);
  XmlDoc doc;
  // The values come in the opposite order of the definitions, and the item is already in the
  // collection, so matching must also work when no new item is added.
  EXPECT_TRUE(item->LoadFromFile(rootOf(doc,
                                        "<Appointment><ExtraFields>"
                                        "<ExtraField><Name>Phone</Name><Value>555</Value></ExtraField>"
                                        "<ExtraField><Name>Budget</Name><Value>7</Value></ExtraField>"
                                        "</ExtraFields></Appointment>"),
                                 params()));
  ASSERT_EQ(item->ExtraFields()->Count(), 2);
  EXPECT_EQ(item->ExtraFields()->Item("Budget")->Value().toString(), "7");
  EXPECT_EQ(item->ExtraFields()->Item("Phone")->Value().toString(), "555");
}

// --- The whole model ---

// The collections of one schedule, as a control holds them.
struct Model {
  // Rooms are linked to the items before any item is made. The one category definition gives each
  // item a first entry in its Categories(), which the test below then names.
  explicit Model(harness::Schedule& owner) {
    owner.own(items);
    items.setRooms(&rooms);
    items.Categories()->Add(QStringLiteral("Kind"));
  }
  // Puts the collections under one root in a fixed order, so two models with the same content give
  // the same text. load() finds them again by their element names.
  QString save() const {
    XmlDoc doc;
    XmlElement root = doc.RootElement();
    root.setName(QStringLiteral("MvSchedule"));
    rooms.SaveToFile(root.Children().Add(QString()));
    categories.SaveToFile(root.Children().Add(QString()));
    providers.SaveToFile(root.Children().Add(QString()));
    // Both kinds of area use the same collection class, so the element name has to be passed in to
    // tell them apart.
    noDrop.SaveToFile(root.Children().Add(QString()), QStringLiteral("NoDropAreas"));
    outside.SaveToFile(root.Children().Add(QString()), QStringLiteral("OutsideAreas"));
    items.SaveToFile(root.Children().Add(QString()), params(false));
    return doc.XML();
  }
  // Goes through the children in the order of the file, which is the order save() wrote, so rooms,
  // categories and providers are there before the items. The expectations report a refused
  // collection, and the remaining ones are still read.
  void load(const QString& text) {
    XmlDoc doc;
    doc.Load(QString(), text);
    for (const XmlElement& child : doc.RootElement().Children()) {
      const QString name = child.Name();
      if (CRoomCol::IsRoomsElementName(name)) {
        EXPECT_TRUE(rooms.LoadFromFile(child.Children()));
      }
      if (name == "ScheduleCategories") {
        EXPECT_TRUE(categories.LoadFromFile(child.Children()));
      }
      if (name == "ScheduleProviders") {
        EXPECT_TRUE(providers.LoadFromFile(child.Children()));
      }
      if (name == "NoDropAreas") {
        EXPECT_TRUE(noDrop.LoadFromFile(child.Children()));
      }
      if (name == "OutsideAreas") {
        EXPECT_TRUE(outside.LoadFromFile(child.Children()));
      }
      // Uses the same options as save(); a different choice for universal time would shift the
      // items' times.
      if (name == "ScheduleItems") {
        EXPECT_TRUE(items.LoadFromFile(child.Children(), params(false)));
      }
    }
  }

  CRoomCol rooms;
  CCategoryCol categories;
  CProviderCol providers;
  CScheduleAreaCol noDrop;
  CScheduleAreaCol outside;
  // Declared last and so destroyed first: items holds a pointer to rooms, which must still exist
  // at that time.
  CScheduleCol items;
};

TEST_F(ScheduleXml, AWholeScheduleReadsBackIntoTheSameText) {
  Model model(owner);
  model.rooms.Add(QStringLiteral("Lab"));
  model.rooms.Add(QStringLiteral("Hall"));
  model.categories.Add(QStringLiteral("Visit"), 0x00FF00);
  // A name outside ASCII and a colour with its top bit set, the two values of a category most
  // easily changed by a save.
  model.categories.Add(QStringLiteral("Büro"), 0x80000005);
  auto provider = model.providers.Add(QStringLiteral("Dr. Ode"), 0xFF0000, 4);
  provider->AvailableTimes()->Add(at(8), 240);
  model.noDrop.Add(day(2024, 3, 3));
  // An area tied to no date, beside the one above that has a date, so both forms are saved.
  model.outside.Add(CScheduleAreaEl::kAnyDate, QStringLiteral("Hall"), at(18), 120);
  model.items.ExtraFields()->Add(QStringLiteral("Budget"), sdtNumber);
  model.items.ExtraFields()->Add(QStringLiteral("Phone"), sdtText);
  model.items.setTitle(QStringLiteral("Plan"));

  auto first = model.items.Add(QStringLiteral("Kickoff"), day(2024, 3, 1), "Lab", at(9, 30), 60, "");
  first->setSubject(QStringLiteral("Café ☕ planning"));
  first->setNotes(QStringLiteral("Agenda:\r\n1. Budget\n2. Rooms"));
  first->setCategory(QStringLiteral("Visit"));
  first->setProvider(QStringLiteral("Dr. Ode"));
  // Works only because the Model constructor has defined a category; without it there would be no
  // first entry to name.
  first->Categories()->Item(1)->setName(QStringLiteral("Internal"));
  first->ExtraFields()->Item("Budget")->setValue("1200");
  first->ExtraFields()->Item("Phone")->setValue("555 0100");
  first->ExtraProperties()->Add(QStringLiteral("Floor"), QStringLiteral("3"));
  first->Files()->Add(QStringLiteral("/tmp/agenda.txt"));
  first->Icons()->Add(QStringLiteral("star"));
  // An event with no name, time or length, to be saved among timed items without defaults.
  auto event = model.items.Add(QString(), day(2024, 3, 4), "Hall", 0, 0, "");
  event->setIsEvent(true);
  event->setSubject(QStringLiteral("Holiday"));

  // Three series: daily, weekly (Tuesdays) and monthly.
  const auto series = [&](double date, const QString& room, double time, qint32 interval, qint32 count) {
    auto tmpl = model.items.Add(QString(), date, room, time, 30, "");
    CRecurrence pattern;
    pattern.setRecurrenceInterval(interval);
    // Set for all three series, although the day of the week is there for the weekly one, whose
    // start on 5 March 2024 is a Tuesday.
    pattern.RecurrenceWeek()->setUseTue(true);
    pattern.setStartDate(date);
    // Makes the series end after a number of appointments, which the next line gives, so no end
    // date is needed.
    pattern.setEndType(recEndByInterval);
    pattern.setEndIterations(count);
    EXPECT_TRUE(model.items.AddRecurrence(tmpl, &pattern));
    // Only more than one is required here: the template and the items made from it share its group
    // id, which is how the series is found again after the reload.
    EXPECT_GT(model.items.GroupCount(tmpl->GroupId()), 1);
    return tmpl->GroupId();
  };
  series(day(2024, 3, 4), "Lab", at(8), ricDaily, 5);
  const QString weekly = series(day(2024, 3, 5), "Hall", at(14), ricWeekly, 4);
  series(day(2024, 3, 15), "Lab", at(16), ricMonthly, 3);

  const QString text = model.save();
  // Starts with empty rooms, categories, providers and areas, so whatever it saves later must have
  // come from the text.
  Model back(owner);
  back.load(text);
  EXPECT_EQ(back.items.Count(), model.items.Count());
  EXPECT_EQ(back.items.GroupCount(weekly), model.items.GroupCount(weekly));
  EXPECT_EQ(back.items.Item(1)->Notes(), first->Notes());
  // The strongest check comes last: whatever a reader drops or changes in any of the six
  // collections shows as a difference between the two texts.
  EXPECT_EQ(back.save(), text);
  EXPECT_EQ(boxes(), 0);
  // Prints the saved text on request, for looking at the format by hand; it has no effect on the
  // result.
  if (qEnvironmentVariableIsSet("MV_PRINT_XML")) printf("%s\n", qPrintable(text));
}

}  // namespace
