/*
 * Checks that a schedule control written into a property bag and built again from that bag keeps
 * its settings, rooms, categories and category groups. Tests fill the fixture's control or a bag
 * by hand, construct a fresh control from the bag, and compare getters, collections or a second
 * written bag. Generic comparisons walk the control's meta-object, so a newly declared property is
 * covered without a new line, provided setNonDefaults moves it off its default. The fixture's
 * message box count tells silent reads from reported ones. Later tests feed damaged, oversized or
 * older bags and expect the rest of the bag to be read.
 */
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "platform/PropertyBag.h"

namespace {

// Adds nothing to the fixture; the name of its own groups these tests in the test output and in
// filters.
class SchedulePropertyBag : public ScheduleFixture {};

// The properties a bag keeps: every stored property of the control but the run-time ones.
bool persisted(const QMetaProperty& p) {
  // A property added to this list drops out of every generic comparison below, so only values that
  // need not survive a save belong here.
  static const QStringList runTime = {"IsDirty",           "SelectorStartDate",  "SelectorStartRoom",
                                      "SelectorStartTime", "SelectorCellLength", "EventHeaderHeight",
                                      "ImageList"};
  // Three conditions must hold together: a setter exists, the name is not a run-time one, and the
  // value is no object pointer, which would compare by address and not by content.
  return p.isWritable() && !runTime.contains(QLatin1String(p.name())) &&
         !(p.metaType().flags() & QMetaType::PointerToQObject);
}

// QPixmap has no equality operator, so pictures are turned into images, which compare by pixels.
// The shared ARGB32 format keeps a mere difference in storage from counting as a changed picture.
QVariant comparable(const QVariant& v) {
  if (v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
  return v;
}

// QColor::fromRgb ignores the alpha byte, so a plain 0xRRGGBB number still gives an opaque
// picture.
QPixmap filled(QRgb colour) {
  QPixmap picture(4, 3);
  picture.fill(QColor::fromRgb(colour));
  return picture;
}

// Every persisted property away from its default: switches flipped, colours, texts, fonts and
// pictures of their own, and a value each setter accepts for the numbers.
void setNonDefaults(Schedule& s) {
  // Starting at propertyOffset leaves out the properties inherited from the base classes.
  const QMetaObject* mo = s.metaObject();
  // Grows with each use, so no two colours or pictures are alike: the first colour written is
  // 0x112131. Two properties stored under each other's key would therefore show up as a
  // difference.
  quint32 colour = 0x102030;
  for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
    const QMetaProperty p = mo->property(i);
    if (!persisted(p)) continue;
    const QVariant now = p.read(&s);
    switch (p.typeId()) {
      case QMetaType::Bool:
        p.write(&s, !now.toBool());
        break;
      case QMetaType::UInt:
        p.write(&s, colour += 0x010101);
        break;
      case QMetaType::QString:
        // StartTime must stay a readable time, so it gets its value from setStartTime below. The
        // letters outside ASCII added to the other texts also test the encoding of the saved file.
        if (QLatin1String(p.name()) != QLatin1String("StartTime")) p.write(&s, now.toString() + " · Ærø");
        break;
      case QMetaType::QPixmap:
        p.write(&s, filled(colour += 0x0F0F0F));
        break;
      // Numbers, enumerations and fonts arrive here untouched; the setters after the loop give
      // them values. A new property of such a type needs a line there, or the test's check against
      // the defaults fails.
      default:
        break;
    }
  }
  s.setStartTime("08:00 PM");
  s.setDayLength(3);
  s.setScheduleIncrement(sch15Minute);
  s.SetMinMaxDate(day(2003, 1, 1), day(2004, 6, 30));
  s.setColumnWidth(75);
  // 48 is not twice the font size of 11 set below, so it does not count as the default height,
  // which would be left out of the bag.
  s.setRowHeight(48);
  s.setFirstDayOfWeek(3);
  s.setSelTab(2);
  s.setAllowItemResizing(ircAll);
  s.setTabOrder(tocAbsolute);
  s.setDisplayMinutes(mdcShowAll);
  s.setTimeFormat(Hour24);
  s.setAppointmentShape(asFolded);
  s.setToolTipTextDisplay(ttdcSubject);
  s.setTextDisplay(ttdcSubject);
  s.setTimeAppearance(acFlat);
  s.setDayRoomAppearance(acFlat);
  s.setCategoryAppearance(acFlat);
  s.setProviderAppearance(acFlat);
  s.setCategoryBarWidth(7);
  s.setProviderBarWidth(9);
  s.setAppointmentBorderWidth(4);
  s.setRoomHeaderAlign(0);
  s.setDateHeaderAlign(1);
  s.setTimeLayout(tiMinute);
  s.setIconAlign(acTop);
  s.setViewMode(vmcNormalDayRoomTopTimeLeft);
  auto font = [](const char* family, int size, bool italic) {
    QFont f(QString::fromLatin1(family), size);
    f.setItalic(italic);
    return f;
  };
  s.setFont(font("Courier", 11, true));
  s.setTimeFont(font("Times", 12, false));
  s.setDayRoomFont(font("Helvetica", 13, true));
  s.setCategoryFont(font("Serif", 14, false));
  s.setProviderFont(font("Sans", 15, true));
  // Set after the fonts, whose sizes above are thus the unzoomed ones.
  s.setZoom(150);
}

void fillCollections(Schedule& s) {
  // The fixture's control may already hold rooms; clearing them makes the count of three and the
  // positions exact. Positions start at 1, so "Hall" is Item(3).
  s.Rooms()->Clear();
  for (const char* room : {"Studio A", "Studio B", "Hall"}) s.Rooms()->Add(QString::fromUtf8(room));
  s.Categories()->setName("Kinds");
  s.Categories()->Add("Sales", 0x0000FF);
  s.Categories()->Add("Service", 0x00FF00);
  // These groups belong to the appointments' collection and are separate from the control's own
  // category list filled above.
  auto group = s.ScheduleItems()->Categories()->Add("Regions");
  group->Add("North", 0x123456);
  group->Add("South", 0x654321);
}

TEST_F(SchedulePropertyBag, EveryPersistedSettingAndCollectionSurvivesTheBag) {
  setNonDefaults(*control);
  fillCollections(*control);
  mv::PropertyBag written;
  ASSERT_TRUE(control->WriteProperties(written));
  // Through the host's file, as a form saved and loaded again.
  QTemporaryDir dir;
  // Going through a file makes each value pass through its stored form; handing over the bag in
  // memory would not show a value lost there.
  written.SaveToFile(dir.filePath("form.bag"));
  mv::PropertyBag bag;
  bag.LoadFromFile(dir.filePath("form.bag"));
  Schedule fresh(bag);
  // Built without a bag, as the yardstick for whether setNonDefaults really moved a property.
  Schedule designDefaults;

  const QMetaObject* mo = control->metaObject();
  for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
    const QMetaProperty p = mo->property(i);
    if (!persisted(p)) continue;
    const QVariant saved = comparable(p.read(control.get()));
    EXPECT_EQ(comparable(p.read(&fresh)), saved) << p.name();
    // The check means something only for values away from their defaults. Two getters read their
    // default while the switch they depend on is off: the time selector without the selector, the
    // tab without provider bars.
    if (QByteArray(p.name()) == "AllowTimeSelector" || QByteArray(p.name()) == "SelTab") continue;
    EXPECT_NE(comparable(p.read(&designDefaults)), saved) << p.name() << " was left at its default";
  }
  // The counts are asserted, not just expected, so a short collection ends the test before an item
  // that is not there is asked for.
  ASSERT_EQ(fresh.Rooms()->Count(), 3);
  EXPECT_EQ(fresh.Rooms()->Item(3)->Name(), "Hall");
  EXPECT_EQ(fresh.Categories()->Name(), "Kinds");
  ASSERT_EQ(fresh.Categories()->Count(), 2);
  EXPECT_EQ(fresh.Categories()->Item(2)->Name(), "Service");
  EXPECT_EQ(fresh.Categories()->Item(2)->Color(), 0x00FF00u);
  auto groups = fresh.ScheduleItems()->Categories();
  ASSERT_EQ(groups->Count(), 1);
  EXPECT_EQ(groups->Item(1)->Name(), "Regions");
  ASSERT_EQ(groups->Item(1)->Count(), 2);
  EXPECT_EQ(groups->Item(1)->Item(2)->Name(), "South");
  EXPECT_EQ(groups->Item(1)->Item(2)->Color(), 0x654321u);
  // Neither the save nor the load may have shown a message.
  EXPECT_EQ(boxes(), 0);
}

// The getter gives the zoomed size, 12 * 150 / 100 = 18, while the bag must hold 12. Were 18
// stored, the zoom would be applied a second time on reading and give 27.
TEST_F(SchedulePropertyBag, FontsZoomedAreStoredAtTheirOwnSizeAndComeBackZoomed) {
  QFont font("Courier", 12);
  control->setFont(font);
  control->setZoom(150);
  ASSERT_EQ(control->Font().pointSize(), 18);
  mv::PropertyBag bag;
  ASSERT_TRUE(control->WriteProperties(bag));
  EXPECT_EQ(bag.ReadProperty("Font").value<QFont>().pointSize(), 12);
  // Writing must not leave the control at the unzoomed size it stored.
  EXPECT_EQ(control->Font().pointSize(), 18);
  Schedule fresh(bag);
  EXPECT_EQ(fresh.Zoom(), 150);
  EXPECT_EQ(fresh.Font().pointSize(), 18);
}

// The default height follows the font: 2 * 16 = 32. With the key left out, the reader has to work
// out 32 again from the font in the bag.
TEST_F(SchedulePropertyBag, RowHeightOfTwiceTheFontSizeIsTheDefaultAndNotStored) {
  control->setFont(QFont("Courier", 16));
  control->setRowHeight(32);
  mv::PropertyBag bag;
  ASSERT_TRUE(control->WriteProperties(bag));
  EXPECT_FALSE(bag.contains("RowHeight"));
  EXPECT_EQ(Schedule(bag).RowHeight(), 32);
}

TEST_F(SchedulePropertyBag, EmptyBagGivesTheDefaultsWithoutRoomsOrCategories) {
  // The braces matter: with parentheses this line would declare a function and not a control.
  Schedule fresh{mv::PropertyBag()};
  const QMetaObject* mo = fresh.metaObject();
  for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
    const QMetaProperty p = mo->property(i);
    // The two fonts a new control leaves unset read as clones of the surface font.
    if (!persisted(p) || QByteArray(p.name()) == "CategoryFont" || QByteArray(p.name()) == "ProviderFont") continue;
    // The fixture's control is not changed in this test, so it stands for the creation defaults.
    EXPECT_EQ(comparable(p.read(&fresh)), comparable(p.read(control.get()))) << p.name();
  }
  EXPECT_EQ(fresh.Rooms()->Count(), 0);
  EXPECT_EQ(fresh.Categories()->Count(), 0);
  EXPECT_EQ(fresh.ScheduleItems()->Categories()->Count(), 0);
  // Reading and writing use the same defaults: what such a control writes (the getters' repairs
  // of the row height and the tab) reads back into the same bag.
  mv::PropertyBag written, again;
  ASSERT_TRUE(fresh.WriteProperties(written));
  ASSERT_TRUE(Schedule(written).WriteProperties(again));
  // Equal name lists come first, so that the loop over one bag's names covers both bags.
  EXPECT_EQ(again.names(), written.names());
  for (const QString& name : written.names()) EXPECT_EQ(again.ReadProperty(name), written.ReadProperty(name));
  // Without rooms even the count is left out of the bag.
  EXPECT_FALSE(written.contains("RoomCount"));
}

TEST_F(SchedulePropertyBag, KeysReadWithoutRegardToCase) {
  mv::PropertyBag bag;
  QFont font("Courier", 14);
  bag.WriteProperty("font", font);
  bag.WriteProperty("starttime", "09:00");
  // Differs from twice the font size, 2 * 14 = 28, so 44 can only have come from this key.
  bag.WriteProperty("rowheight", 44);
  bag.WriteProperty("seltab", 2);
  bag.WriteProperty("roomcount", 2);
  bag.WriteProperty("roomname(1)", "Front");
  bag.WriteProperty("roomname(2)", "Back");
  // No category count goes with it: the list's name is read even when the list has no entries.
  bag.WriteProperty("categoryname", "Kinds");
  Schedule fresh(bag);
  EXPECT_EQ(fresh.Font().family(), "Courier");
  EXPECT_EQ(fresh.Font().pointSize(), 14);
  EXPECT_EQ(fresh.StartTime(), "09:00 AM");
  EXPECT_EQ(fresh.RowHeight(), 44);
  EXPECT_EQ(fresh.SelTab(), 2);
  ASSERT_EQ(fresh.Rooms()->Count(), 2);
  EXPECT_EQ(fresh.Rooms()->Item(2)->Name(), "Back");
  EXPECT_EQ(fresh.Categories()->Name(), "Kinds");
}

TEST_F(SchedulePropertyBag, StartTimeIsStoredLocaleNeutrallyAndTheOlderTextStillReads) {
  control->setStartTime("08:00 PM");
  mv::PropertyBag bag;
  ASSERT_TRUE(control->WriteProperties(bag));
  // The stored text is the 24-hour form, while the getter gives the 12-hour one.
  EXPECT_EQ(bag.ReadProperty("StartTime"), QVariant("20:00"));
  EXPECT_EQ(Schedule(bag).StartTime(), "08:00 PM");
  // One older form with seconds and one as the getter writes it; both must still be understood.
  for (const char* old : {"8:00:00 PM", "08:00 PM"}) {
    mv::PropertyBag older;
    older.WriteProperty("StartTime", old);
    EXPECT_EQ(Schedule(older).StartTime(), "08:00 PM") << old;
  }
}

TEST_F(SchedulePropertyBag, RoomCountBeyondTheLimitIsCappedAndReadingStopsAtTheFirstMissingName) {
  mv::PropertyBag bag;
  // Fits a signed 32-bit number, so it reads as a valid count and tests the limit, not a failed
  // conversion. Name 3 is missing, so the loop ends there and "Four" is never reached.
  bag.WriteProperty("RoomCount", 2000000000);
  bag.WriteProperty("RoomName(1)", "One");
  bag.WriteProperty("RoomName(2)", "Two");
  bag.WriteProperty("RoomName(4)", "Four");
  bag.WriteProperty("CategoryCount", 2000000000);
  bag.WriteProperty("CategoryName(1)", "Sales");
  // A negative count has to pass as no groups, without a message.
  bag.WriteProperty("CategoryOtherCount", -5);
  Schedule fresh(bag);
  EXPECT_EQ(fresh.Rooms()->Count(), 2);
  EXPECT_EQ(fresh.Categories()->Count(), 1);
  EXPECT_EQ(boxes(), 0);
}

// A read used to stop at a picture that does not decode: the keys after it kept their creation
// defaults, so the bag written back differed from the one read and changed again on the next
// round (RowHeight appeared).
TEST_F(SchedulePropertyBag, APictureThatDoesNotDecodeIsReportedAndTheBagComesBackAsRead) {
  setNonDefaults(*control);
  fillCollections(*control);
  mv::PropertyBag first;
  ASSERT_TRUE(control->WriteProperties(first));
  // Replaces the good picture that setNonDefaults had put under this key.
  first.WriteProperty("Background", QByteArray("not a picture"));
  Schedule once(first);
  EXPECT_EQ(boxes(), 1);
  // Shows that a setting other than the picture was still read.
  EXPECT_EQ(once.ViewMode(), control->ViewMode());
  mv::PropertyBag second;
  ASSERT_TRUE(once.WriteProperties(second));
  QStringList changed;
  for (const QString& name : first.names())
    if (name != "Background" && first.ReadProperty(name) != second.ReadProperty(name)) changed << name;
  // The second pass finds keys that only the new bag has, which a walk over the first bag's names
  // cannot see.
  for (const QString& name : second.names())
    if (!first.contains(name)) changed << name;
  EXPECT_EQ(changed, QStringList());
  // The control ended up without a picture, so there is none to write. That also makes the second
  // bag readable without a message, which is why the count below stays at 1.
  EXPECT_FALSE(second.contains("Background"));
  Schedule twice(second);
  mv::PropertyBag third;
  ASSERT_TRUE(twice.WriteProperties(third));
  EXPECT_EQ(third.toText(), second.toText());
  EXPECT_EQ(boxes(), 1);
}

TEST_F(SchedulePropertyBag, CategoryCountsAreCappedLikeTheRooms) {
  mv::PropertyBag bag;
  // Two more than the limit, each with a valid and distinct name, so only the cap can leave
  // entries out, and it does so silently.
  const qint32 count = CCategoryCol::kMaxCategoryCount + 2;
  bag.WriteProperty("CategoryCount", count);
  for (qint32 i = 1; i <= count; ++i) bag.WriteProperty(QStringLiteral("CategoryName(%1)").arg(i), QStringLiteral("c%1").arg(i));
  Schedule fresh(bag);
  EXPECT_EQ(fresh.Categories()->Count(), CCategoryCol::kMaxCategoryCount);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(SchedulePropertyBag, ARefusedRoomNameSkipsThatRoomAndTheRestStillReads) {
  mv::PropertyBag bag;
  // "12" is refused as a bare number and "front" as a repeat of "Front" in other case. Unlike a
  // missing name, a refused one does not end the loop, so "Back" is read and moves up to position
  // 2.
  bag.WriteProperty("RoomCount", 4);
  for (int n = 1; n <= 4; ++n)
    bag.WriteProperty(QStringLiteral("RoomName(%1)").arg(n), QStringList{"Front", "12", "front", "Back"}[n - 1]);
  bag.WriteProperty("CategoryCount", 3);
  bag.WriteProperty("CategoryName(1)", "Sales");
  bag.WriteProperty("CategoryName(2)", "");
  bag.WriteProperty("CategoryColor(2)", "not a colour");
  bag.WriteProperty("CategoryName(3)", "Service");
  Schedule fresh(bag);
  ASSERT_EQ(fresh.Rooms()->Count(), 2);
  EXPECT_EQ(fresh.Rooms()->Item(2)->Name(), "Back");
  // An entry without a name is skipped before its colour is read.
  ASSERT_EQ(fresh.Categories()->Count(), 2);
  EXPECT_EQ(fresh.Categories()->Item(2)->Name(), "Service");
  // The refused names are told once.
  EXPECT_EQ(boxes(), 1);
}

// A value that did not read ended the reading: every key after it kept its creation default.
TEST_F(SchedulePropertyBag, AValueThatDoesNotReadIsReadAsItsDefaultAndTheControlIsSetUp) {
  mv::PropertyBag bag;
  bag.WriteProperty("ColumnWidth", 90);
  bag.WriteProperty("DayLength", "many");
  bag.WriteProperty("BackColor", 0x123456u);
  bag.WriteProperty("Zoom", 50);
  Schedule fresh(bag);
  EXPECT_EQ(boxes(), 1);
  // Still 90 at a zoom of 50: unlike the font size, this getter does not give a zoomed value.
  EXPECT_EQ(fresh.ColumnWidth(), 90);
  EXPECT_EQ(fresh.DayLength(), 24);
  EXPECT_EQ(fresh.BackColor(), 0x123456u);
  EXPECT_EQ(fresh.Zoom(), 50);
  // Both flags show that the set-up ran to its end: refreshing is not left suspended, and the
  // control counts as loaded.
  EXPECT_FALSE(ScheduleContext::of(fresh).state.flags.RefreshSuspended);
  EXPECT_TRUE(ScheduleContext::of(fresh).state.flags.PropertiesLoaded);
}

// The rooms, the categories with their colours and the category groups, in one line.
std::string collectionsOf(Schedule& s) {
  // Colours are padded to six lower-case hex digits, so 0x0000FF under "Sales" gives
  // "Sales/0000ff".
  auto category = [](const CCategoryEl& c) { return QStringLiteral("%1/%2").arg(c.Name()).arg(c.Color(), 6, 16, QLatin1Char('0')); };
  QStringList rooms;
  for (const auto& room : *s.Rooms()) rooms << room->Name();
  QStringList categories;
  for (const auto& c : *s.Categories()) categories << category(*c);
  QStringList groups;
  for (const auto& group : *s.ScheduleItems()->Categories()) {
    QStringList in;
    for (const auto& c : *group) in << category(*c);
    groups << group->Name() + "(" + in.join(u',') + ")";
  }
  // One arg call with all four texts replaces the markers in a single pass, so a percent sign in a
  // name is not taken for a marker.
  return QStringLiteral("rooms %1; %2 %3; groups %4")
      .arg(rooms.join(u','), s.Categories()->Name(), categories.join(u','), groups.join(u','))
      .toStdString();
}

// A bag written before names were checked held a category name with a NUL: reading it showed one
// box and read no category and no group after it, and the next save wrote CategoryCount 0. A
// value that does not read, or that its setter or collection refuses, is now reported once and
// read as its default (a refused room or category is left out); everything else is read.
TEST_F(SchedulePropertyBag, AnOlderBagWithARefusedValueStillReadsEverythingElse) {
  setNonDefaults(*control);
  fillCollections(*control);
  // A third category and a second group put good entries after the ones the cases spoil, so a read
  // that stops early is noticed.
  control->Categories()->Add("Repairs", 0xFF00FF);
  auto zones = control->ScheduleItems()->Categories()->Add("Zones");
  zones->Add("East", 0x111111);
  zones->Add("West", 0x222222);
  mv::PropertyBag written;
  ASSERT_TRUE(control->WriteProperties(written));
  const std::string all = collectionsOf(*control);
  // Fixes the starting text before the cases cut pieces out of it; a wrong baseline would make
  // their expectations meaningless.
  ASSERT_EQ(all,
            "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Service/00ff00,Repairs/ff00ff; "
            "groups Regions(North/123456,South/654321),Zones(East/111111,West/222222)");
  const QString nul = QStringLiteral("Ki") + QChar(u'\0') + QStringLiteral("nds");
  struct Case {
    const char* key;
    QVariant value;
    std::string collections;
    // Empty unless a row sets it; the rows for plain settings use it, since their collections stay
    // as they were.
    std::function<void(Schedule&)> check = {};
  };
  // all.substr(all.find(';')) keeps everything after the room list, so those rows spell out only
  // the rooms. A refused name removes its entry, or the whole group, while an unreadable colour
  // keeps the entry with the default ff0000. An unreadable room count leaves no rooms, and a
  // refused list name reads as empty, hence the two spaces after the semicolon.
  const Case cases[] = {
      {"CategoryName", nul,
       "rooms Studio A,Studio B,Hall;  Sales/0000ff,Service/00ff00,Repairs/ff00ff; "
       "groups Regions(North/123456,South/654321),Zones(East/111111,West/222222)"},
      {"RoomName(2)", nul, "rooms Studio A,Hall" + all.substr(all.find(';'))},
      {"RoomName(2)", "12", "rooms Studio A,Hall" + all.substr(all.find(';'))},
      {"RoomCount", "three", "rooms " + all.substr(all.find(';'))},
      {"CategoryName(2)", nul,
       "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Repairs/ff00ff; "
       "groups Regions(North/123456,South/654321),Zones(East/111111,West/222222)"},
      {"CategoryColor(2)", "green",
       "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Service/ff0000,Repairs/ff00ff; "
       "groups Regions(North/123456,South/654321),Zones(East/111111,West/222222)"},
      {"CategoryOtherName(1)", nul,
       "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Service/00ff00,Repairs/ff00ff; "
       "groups Zones(East/111111,West/222222)"},
      {"CategoryOtherName(1)", "7",
       "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Service/00ff00,Repairs/ff00ff; "
       "groups Zones(East/111111,West/222222)"},
      {"CategoryOther(2).ElementName(1)", nul,
       "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Service/00ff00,Repairs/ff00ff; "
       "groups Regions(North/123456,South/654321),Zones(West/222222)"},
      {"CategoryOther(2).ElementColor(1)", "blue",
       "rooms Studio A,Studio B,Hall; Kinds Sales/0000ff,Service/00ff00,Repairs/ff00ff; "
       "groups Regions(North/123456,South/654321),Zones(East/ff0000,West/222222)"},
      {"DayLength", "many", all, [](Schedule& s) { EXPECT_EQ(s.DayLength(), 24); }},
      {"TimeFont", 5, all, [](Schedule& s) { EXPECT_TRUE(s.TimeFont().bold()); }},
      {"StartTime", "teatime", all, [](Schedule& s) { EXPECT_EQ(ScheduleContext::of(s).settings.StartTime, 0.0); }},
  };
  // Leaving out an entry renumbers those after it: without room 2, "Hall" is saved as RoomName(2).
  // These keys can therefore not be compared one by one, and collectionsOf has already checked
  // their content. CategoryFont and the like do not match and stay in the comparison.
  const QRegularExpression collectionKey(
      QStringLiteral("^(RoomCount|RoomName\\(|CategoryName|CategoryCount|CategoryColor\\(|CategoryOther)"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.toString().toStdString());
    // Starts from the good bag in each round, so that one spoiled value is tested at a time.
    mv::PropertyBag older = written;
    older.WriteProperty(c.key, c.value);
    // Through the host's file, as the form was kept.
    const int before = boxes();
    Schedule fresh(mv::PropertyBag::fromText(older.toText()));
    // The box count runs on through all cases, so only the difference tells that this read
    // reported once.
    EXPECT_EQ(boxes() - before, 1);
    EXPECT_EQ(collectionsOf(fresh), c.collections);
    if (c.check) c.check(fresh);
    // Saved again, the bag keeps every other setting as it was.
    mv::PropertyBag again;
    ASSERT_TRUE(fresh.WriteProperties(again));
    for (const QString& name : written.names()) {
      if (name.compare(c.key, Qt::CaseInsensitive) == 0 || collectionKey.match(name).hasMatch()) continue;
      EXPECT_EQ(again.ReadProperty(name), written.ReadProperty(name)) << name.toStdString();
    }
  }
  // The box tells what was refused.
  EXPECT_TRUE(prompt_.lastMessage().text.contains("UserControl_ReadProperties"));
}

}  // namespace
