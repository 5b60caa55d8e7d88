/*
 * Drives the month view through its settings, keys, mouse, wheel and scrolling, and checks what it
 * shows, which events it raises and which values it keeps. All tests but the focus one use the
 * fixture's view, mostly over the year 2026: they bring up a month, add items to the shared
 * collection, send Qt events to the drawing surface and read back entries, markers and layout.
 * Where an entry or a day's cell lies depends on the shown month, so the month is set before a
 * click is aimed. The tests of the property bag write it from that view and read it into a new
 * one, to tell what was really stored.
 */
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <array>

#include "mvschedule/views/tests/month/MonthFixture.h"
#include "platform/PropertyBag.h"

namespace {

using ScheduleMonthTest = MonthFixture;

// A value the setting cannot take is replaced, not refused: FirstDayOfWeek 9 becomes 1 while both
// 0 and 7 stay, and DefaultLength 7 or 0 becomes 30 while 15 and 60 stay.
TEST_F(ScheduleMonthTest, SettersNormaliseTheirValues) {
  struct Case {
    const char* name;
    QVariant given;
    QVariant stored;
  } cases[] = {
      {"TextDisplay", 2, 0},          {"TextDisplay", 1, 1},         {"ToolTipTextDisplay", -1, 0},
      {"FirstDayOfWeek", 9, 1},       {"FirstDayOfWeek", 0, 0},      {"FirstDayOfWeek", 7, 7},
      {"DefaultLength", 7, 30},       {"DefaultLength", 15, 15},     {"DefaultLength", 60, 60},
      {"DefaultLength", 0, 30},       {"BackColor", 0xFFu, 0xFFu},   {"WeekMarginCaption", "wk", "wk"},
  };
  for (const Case& c : cases) {
    view->setSetting(c.name, c.given);
    EXPECT_EQ(view->Setting(c.name), c.stored) << c.name << " " << c.given.toString().toStdString();
  }
  // Relies on the BackColor row of the loop above, which left 0xFF behind.
  EXPECT_EQ(view->Setting("MonthEvenBackColor").toUInt(), 0xFFu) << "the host's BackColor is the even back colour";
}

// A switch reads as on only while its master is on too, but StoredSetting still gives its own
// value. Turning the master off must therefore not overwrite the switch, or it could not come back
// with the master.
TEST_F(ScheduleMonthTest, CombinedSwitchesAnswerWithTheirMaster) {
  struct Case {
    const char* name;
    const char* master;
  } cases[] = {{"AllowCopy", "AllowMove"},
               {"AllowInPlaceEdit", "AllowEdit"},
               {"AllowDblClickAdd", "AllowAdd"},
               {"AllowInterWindowDrop", "AllowMove"}};
  for (const Case& c : cases) {
    view->setSetting(c.master, false);
    EXPECT_FALSE(view->Setting(c.name).toBool()) << c.name;
    EXPECT_TRUE(view->StoredSetting(c.name).toBool()) << c.name;
    // Turning the master on again also readies it for later rows, as AllowMove is the master of
    // two of them.
    view->setSetting(c.master, true);
    EXPECT_TRUE(view->Setting(c.name).toBool()) << c.name;
  }
}

TEST_F(ScheduleMonthTest, PropertyBagRoundTrip) {
  view->setSetting("MonthOddBackColor", 0x123456u);
  view->setSetting("HeaderForeColor", 0x80000008u);
  view->setSetting("AllowDelete", false);
  view->setSetting("TextDisplay", 1);
  view->setSetting("FirstDayOfWeek", 3);
  view->setSetting("WeekMarginCaption", QStringLiteral("Wk"));
  view->setSetting("DefaultStartTime", 0.5);
  view->setSetting("NavRepeatClick", false);
  view->setSelDay(17);
  mv::PropertyBag bag;
  view->WriteProperties(bag);
  EXPECT_FALSE(bag.contains(QStringLiteral("AllowMonthMoreAppointments")));

  ScheduleMonth loaded;
  // The bag goes through its text form, so the values must survive being written out and parsed.
  // 0x80000008 lies above the signed 32-bit range and would change if it were read as such a
  // number.
  loaded.ReadProperties(mv::PropertyBag::fromText(bag.toText()));
  // Compared as strings, because a value read from text may come back as another variant type.
  // AllowCopy was not set above and stands for a switch left alone.
  for (const char* name : {"MonthOddBackColor", "HeaderForeColor", "AllowDelete", "TextDisplay", "FirstDayOfWeek",
                           "WeekMarginCaption", "DefaultStartTime", "NavRepeatClick", "AllowCopy"})
    EXPECT_EQ(loaded.Setting(name).toString(), view->Setting(name).toString()) << name;
  EXPECT_EQ(loaded.Font().pixelSize(), 11);
  auto* next = loaded.findChild<QWidget*>(QStringLiteral("repButton1"));
  ASSERT_NE(next, nullptr);
  // The loaded setting must also reach the button itself; storing it in the view would not stop
  // the button from repeating.
  EXPECT_FALSE(next->property("AllowRepeat").toBool());
}

// Writing the getters' answers would lose a switch the host turned off only through its master.
TEST_F(ScheduleMonthTest, BagStoresStoredSwitchesNotTheirCombinations) {
  view->setSetting("AllowMove", false);
  view->setSetting("AllowEdit", false);
  view->setSetting("AllowAdd", false);
  mv::PropertyBag bag;
  view->WriteProperties(bag);
  ScheduleMonth loaded;
  loaded.ReadProperties(bag);
  // While the masters are off, the three switches read false whatever the bag held. Only turning
  // the masters on shows the stored values.
  loaded.setSetting("AllowMove", true);
  loaded.setSetting("AllowEdit", true);
  loaded.setSetting("AllowAdd", true);
  EXPECT_TRUE(loaded.Setting("AllowCopy").toBool());
  EXPECT_TRUE(loaded.Setting("AllowInPlaceEdit").toBool());
  EXPECT_TRUE(loaded.Setting("AllowDblClickAdd").toBool());
}

TEST_F(ScheduleMonthTest, SelDayIsMovedIntoTheShownMonth) {
  // April has 30 days, so 31 is brought down to 30, while 0 and -4 are brought up to 1.
  view->SetCurDate(4, 2026);
  struct Case {
    int given;
    int read;
  } cases[] = {{31, 30}, {0, 1}, {-4, 1}, {15, 15}, {30, 30}};
  for (const Case& c : cases) {
    view->setSelDay(c.given);
    EXPECT_EQ(view->SelDay(), c.read) << c.given;
  }
}

// Left and Right move by a day, Up and Down by a week, and PageUp and PageDown go to the ends of
// the month. A move past the month carries over: 28 March plus 7 is 35, less March's 31 days is 4
// April. At either end of the range the day stays where it is.
TEST_F(ScheduleMonthTest, KeysMoveTheSelectedDay) {
  struct Case {
    int month;
    int day;
    Qt::Key key;
    int shownMonth;
    int selected;
  } cases[] = {
      {3, 1, Qt::Key_Left, 2, 28},     // the previous month's last day
      {4, 3, Qt::Key_Up, 3, 27},       // seven days earlier, in a 31-day month
      {3, 10, Qt::Key_Right, 3, 11},   {3, 10, Qt::Key_Down, 3, 17},  {3, 31, Qt::Key_Right, 4, 1},
      {3, 28, Qt::Key_Down, 4, 4},     {3, 10, Qt::Key_PageUp, 3, 1}, {3, 10, Qt::Key_PageDown, 3, 31},
      {12, 31, Qt::Key_Right, 12, 31},  // the end of the range
      {1, 1, Qt::Key_Left, 1, 1},       // the start of the range
  };
  for (const Case& c : cases) {
    view->SetCurDate(c.month, 2026);
    // The month has to be set first, because the day is fitted to the month on show: 31 given
    // while April is showing would become 30.
    view->setSelDay(c.day);
    QTest::keyClick(view->surface(), c.key);
    EXPECT_EQ(view->Month(), c.shownMonth) << c.month << "/" << c.day << " key " << c.key;
    EXPECT_EQ(view->SelDay(), c.selected) << c.month << "/" << c.day << " key " << c.key;
  }
}

TEST_F(ScheduleMonthTest, KeyEventsReachTheHostWithVirtualKeyCodes) {
  QList<int> codes;
  // The host's key code has 16 bits, too few for Qt's own code of the left arrow, 0x01000012. It
  // gets the Windows virtual key codes instead: 37 for the left arrow and 70 for F.
  QObject::connect(view->events(), &MonthViewEvents::KeyDown, [&](qint16& code, qint16&) { codes << code; });
  QTest::keyClick(view->surface(), Qt::Key_Left);
  QTest::keyClick(view->surface(), Qt::Key_F);
  EXPECT_EQ(codes, (QList<int>{37, 70}));
}

// Keys the view does not use must let the user leave it: Tab goes on to the next control.
TEST(ScheduleMonthFocus, TabLeavesTheView) {
  QWidget window;
  // The window owns both children and deletes them. Qt's default tab order follows creation, so
  // the line edit, made second, comes after the view.
  auto* view = new ScheduleMonth(&window);
  auto* after = new QLineEdit(&window);
  after->setObjectName(QStringLiteral("after"));
  view->setGeometry(0, 0, 400, 300);
  after->setGeometry(0, 310, 100, 20);
  window.show();
  window.activateWindow();
  // A widget reports focus only in an active window, so the checks below would fail if the test
  // did not wait for this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  view->surface()->setFocus();
  ASSERT_TRUE(view->surface()->hasFocus());
  QTest::keyClick(view->surface(), Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
}

TEST_F(ScheduleMonthTest, CancelledScrollKeepsTheMonth) {
  view->SetCurDate(5, 2026);
  int after = 0;
  // Connected only once May is showing, since the handler would have cancelled that move as well.
  // Both ScrollDown and SetCurDate below have to ask this event before they change the month.
  QObject::connect(view->events(), &MonthViewEvents::BeforeVerticalScroll, [](bool& cancel) { cancel = true; });
  QObject::connect(view->events(), &MonthViewEvents::AfterVerticalScroll, [&] { ++after; });
  view->ScrollDown();
  view->SetCurDate(8, 2026);
  EXPECT_EQ(view->Month(), 5);
  EXPECT_EQ(after, 0);
}

TEST_F(ScheduleMonthTest, ScrollingRaisesItsEventsOnce) {
  view->SetCurDate(5, 2026);
  // The spies are made after the move to May, so they count only what ScrollDown raises.
  QSignalSpy after(view->events(), &MonthViewEvents::AfterVerticalScroll);
  QSignalSpy changed(view->events(), &MonthViewEvents::SelectedDateChanged);
  view->ScrollDown();
  EXPECT_EQ(view->Month(), 6);
  EXPECT_EQ(after.count(), 1);
  EXPECT_EQ(changed.count(), 1);
  // With true the view jumps instead of stepping: from June to January and then to December, the
  // first and last months of the range.
  view->ScrollUpBy(true);
  EXPECT_EQ(view->Month(), 1);
  view->ScrollDownBy(true);
  EXPECT_EQ(view->Month(), 12);
}

TEST_F(ScheduleMonthTest, WheelStepsOneMonthPerNotch) {
  view->SetCurDate(5, 2026);
  // The rows build on one another from May: two notches down lead to July, one up goes back to
  // June, and a delta of 0 leaves June in place. One notch is a delta of 120.
  struct Case {
    int delta;
    int month;
  } cases[] = {{-120, 6}, {-120, 7}, {120, 6}, {0, 6}};
  for (const Case& c : cases) {
    const QPointF at = view->surface()->rect().center();
    QWheelEvent wheel(at, view->surface()->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->surface(), &wheel);
    EXPECT_EQ(view->Month(), c.month) << c.delta;
  }
}

TEST_F(ScheduleMonthTest, RangeErrorsChangeNothing) {
  try {
    view->SetMinMaxDate(day(2026, 5, 1), day(2026, 4, 30));
    // Reached only if the call above raised nothing.
    ADD_FAILURE() << "no error";
  } catch (const mv::MvError& e) {
    EXPECT_EQ(e.Number(), static_cast<qint32>(0x80040190u));
  }
  EXPECT_EQ(view->MinDate(), day(2026, 1, 1));
  // A minimum later than the maximum, a maximum earlier than the minimum, and a maximum in the
  // year 2400, which is turned down by a number of its own although it is later than the minimum.
  struct Case {
    bool minimum;
    double value;
    quint32 number;
  } cases[] = {{true, day(2027, 1, 1), 0x80040191u},
               {false, day(2025, 12, 31), 0x80040193u},
               {false, day(2400, 1, 2), 0x800401A4u}};
  for (const Case& c : cases) {
    try {
      if (c.minimum) view->setMinDate(c.value);
      else view->setMaxDate(c.value);
      ADD_FAILURE() << "no error for " << c.value;
    } catch (const mv::MvError& e) {
      EXPECT_EQ(static_cast<quint32>(e.Number()), c.number);
    }
    // Both ends are read after each row, so a setter that changes the range before it raises the
    // error is caught.
    EXPECT_EQ(view->MinDate(), day(2026, 1, 1));
    EXPECT_EQ(view->MaxDate(), day(2026, 12, 31));
  }
  // The fraction is the time of day, 0.75 being 18:00. MaxDate keeps the whole day only.
  view->setMaxDate(day(2026, 6, 30) + 0.75);
  EXPECT_EQ(view->MaxDate(), day(2026, 6, 30));
  ScheduleMonth fresh;
  // A view that was given no date shows December 1899, the month of OLE automation date 0, which
  // is 30 December 1899.
  EXPECT_EQ(fresh.Year(), 1899);
  EXPECT_EQ(fresh.Month(), 12);
}

// An attribute is kept by day number and not by date, so a colour given to day 5 has to appear in
// March and in April alike.
TEST_F(ScheduleMonthTest, MonthAttributesBelongToTheDayNumber) {
  // Text that is no number is not stored as a colour: the getter answers with an empty string.
  view->SetMonthAttribute(5, 1, QStringLiteral("abc"));
  EXPECT_EQ(view->GetMonthAttribute(5, 1), QVariant(QString()));
  view->SetMonthAttribute(5, 1, 0xFF);
  EXPECT_EQ(view->GetMonthAttribute(5, 1).toLongLong(), 0xFF);
  // A day or an attribute number out of range gives an invalid variant, which differs from the
  // empty string that a valid slot without a value gives.
  EXPECT_FALSE(view->GetMonthAttribute(32, 1).isValid());
  EXPECT_FALSE(view->GetMonthAttribute(5, 3).isValid());
  for (int month : {3, 4}) {
    view->SetCurDate(month, 2026);
    const QRect cell = view->layout().cellOfDay(5);
    const QImage image = view->canvas().toImage();
    // The cell is measured in logical pixels but the image in device pixels, so the sampled point,
    // near the cell's lower edge, is scaled by this ratio. The value 0xFF shows as red because
    // these colours hold red in the lowest byte.
    const qreal dpr = view->canvas().devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPoint(cell.center().x(), cell.bottom() - 3) * dpr), QColor(Qt::red)) << month;
  }
  view->SetMonthAttribute(5, 1, QString());
  EXPECT_EQ(view->GetMonthAttribute(5, 1), QVariant(QString()));
}

TEST_F(ScheduleMonthTest, CellWithRoomForTwoLinesShowsOnlyAMarker) {
  const int lh = view->layout().in.lineHeight;
  view->SetCurDate(3, 2026);
  add(day(2026, 3, 10), 9, 0, 30, QStringLiteral("one"));
  add(day(2026, 3, 10), 10, 0, 30, QStringLiteral("two"));
  add(day(2026, 3, 10), 11, 0, 30, QStringLiteral("three"));
  // The day has three items, and the entries shown are the lines that fit less two: 2 lines give
  // none, 3 give one and 4 give two. In each row at least one item is left over, which is why
  // there is one marker every time.
  struct Case {
    int cellHeight;
    int entries;
  } cases[] = {{2 * lh + 4, 0}, {3 * lh + 4, 1}, {4 * lh + 4, 2}};
  for (const Case& c : cases) {
    setCellHeight(c.cellHeight);
    view->Refresh();
    EXPECT_EQ(view->DisplayItems().Count(), c.entries) << c.cellHeight;
    EXPECT_EQ(view->MoreMarkers().Count(), 1) << c.cellHeight;
    // Counts the day's items and not the entries drawn, so it stays 3 at each height.
    EXPECT_EQ(view->DayItemCount(10), 3);
    const QRect cell = view->layout().cellOfDay(10);
    // The entries and markers are numbered from 1.
    const auto marker = view->MoreMarkers().Item(1);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(cell.contains(marker->Left(), marker->Top()));
    EXPECT_EQ(marker->StartDate(), day(2026, 3, 10));
  }
}

TEST_F(ScheduleMonthTest, MultiDayItemsAreDrawnOnTheirCoveredDays) {
  view->SetCurDate(2, 2026);
  // 27 February to 5 March: 27 and 28 February and the first three trailing cells.
  auto late = add(day(2026, 2, 27), 10, 0, 6 * 1440, QStringLiteral("fair"));
  ASSERT_TRUE(late->IsActivity());
  // An entry's top left corner is looked up among the 42 cells of the grid, six rows of seven
  // days, to find the cell it was drawn in.
  QList<int> cells;
  for (const auto& entry : view->DisplayItems())
    for (int i = 0; i < 42; ++i)
      if (view->layout().cellAt(i).contains(entry->Left(), entry->Top())) cells << i;
  // Cells count from 0, so day d of the month lies at leading + d - 1: the 27th at leading + 26
  // and the 28th at leading + 27. The cells from leading + 28 on belong to March.
  const int leading = view->layout().leadingCells;
  EXPECT_EQ(cells, (QList<int>{26 + leading, 27 + leading, 28 + leading, 29 + leading, 30 + leading}));
}

// An item that began in an earlier month used to vanish from the days it still covers.
TEST_F(ScheduleMonthTest, MultiDayItemFromAnEarlierMonthShowsOnItsDaysInThisMonth) {
  view->SetCurDate(2, 2026);
  // Ten days from 25 January at 10:00 end on 4 February at 10:00, as 25 + 10 - 31 = 4. The item
  // therefore covers the first four days of February and not the 5th.
  add(day(2026, 1, 25), 10, 0, 10 * 1440, QStringLiteral("long trip"));
  QList<int> days;
  for (const auto& entry : view->DisplayItems()) days << view->GetDateFromCor(entry->Left(), entry->Top());
  EXPECT_EQ(days, (QList<int>{1, 2, 3, 4}));
  EXPECT_EQ(view->DayItemCount(4), 1);
  EXPECT_EQ(view->DayItemCount(5), 0);
}

TEST_F(ScheduleMonthTest, EntryTextShowsTheTimeInTheChosenFormat) {
  view->SetCurDate(3, 2026);
  add(day(2026, 3, 9), 14, 5, 30, QStringLiteral("Visit\r\nsecond line"));
  // The item starts at 14:05, which format 1 writes as 2:05pm and format 2 as 14:05. The line
  // break in the text has to come through unchanged, and with DisplayTime off the format has no
  // effect.
  struct Case {
    bool displayTime;
    int format;
    const char* text;
  } cases[] = {{false, 1, "Visit\r\nsecond line"}, {true, 1, "2:05pm Visit\r\nsecond line"}, {true, 2, "14:05 Visit\r\nsecond line"}};
  for (const Case& c : cases) {
    view->setSetting("DisplayTime", c.displayTime);
    view->setSetting("TimeFormat", c.format);
    // Refresh is not called here, so changing the setting must itself renew the entries.
    ASSERT_EQ(view->DisplayItems().Count(), 1);
    EXPECT_EQ(view->DisplayItems().Item(1)->Text(), QString::fromLatin1(c.text));
  }
}

TEST_F(ScheduleMonthTest, ClickSelectsTheDayAndTheEntry) {
  view->SetCurDate(3, 2026);
  auto item = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("call"));
  QSignalSpy dayClicks(view->events(), &MonthViewEvents::DayClick);
  QSignalSpy changes(view->events(), &MonthViewEvents::SelectedItemChange);
  // A click on the entry has to do two things: select the day of its cell and select the item.
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  EXPECT_EQ(view->SelDay(), 12);
  EXPECT_EQ(view->SelectedItem(), item);
  ASSERT_EQ(dayClicks.count(), 1);
  EXPECT_EQ(dayClicks.at(0).at(0).toInt(), 12);
  // Day 20 holds no item, so this click moves the selected day and also drops the selected item.
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, cellCentre(20) + QPoint(0, 10));
  EXPECT_EQ(view->SelDay(), 20);
  EXPECT_EQ(view->SelectedItem(), nullptr);
}

TEST_F(ScheduleMonthTest, DoubleClickOnAnEmptyDayAddsAnItemAndOpensIt) {
  view->SetCurDate(3, 2026);
  view->setSetting("DefaultLength", 20);
  // A fraction of a day: 0.375 * 24 = 9, so new items start at 9:00.
  view->setSetting("DefaultStartTime", 0.375);
  QList<qint32> opened;
  QObject::connect(&items, &CScheduleCol::GoEdit, [&](qint32 index, bool&, bool&) { opened << index; });
  const QPoint at = cellCentre(18) + QPoint(0, 10);
  // A double-click on the desktop begins with a plain click, so day 18 is already selected when
  // the double-click arrives.
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->surface(), Qt::LeftButton, {}, at);
  ASSERT_EQ(items.Count(), 1);
  const auto item = *items.begin();
  EXPECT_EQ(item->StartDate(), day(2026, 3, 18));
  EXPECT_EQ(item->Length(), 20);
  // Compared with a small tolerance, because the start time is a floating-point fraction and may
  // have been converted on the way.
  EXPECT_NEAR(item->StartTimeValue(), 0.375, 1e-9);
  EXPECT_EQ(opened, QList<qint32>{1});

  view->setSetting("AllowAddDialog", false);
  view->setSetting("AllowDblClickAdd", false);
  QTest::mouseDClick(view->surface(), Qt::LeftButton, {}, cellCentre(19) + QPoint(0, 10));
  EXPECT_EQ(items.Count(), 1);
}

// A click on an entry that is already selected starts a timer for editing in place. The
// double-click opens the item instead and has to leave that timer stopped, or an edit would still
// follow.
TEST_F(ScheduleMonthTest, DoubleClickOnASelectedEntryOpensItWithoutAnEditBox) {
  view->SetCurDate(3, 2026);
  auto item = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("call"));
  QList<qint32> opened;
  QObject::connect(&items, &CScheduleCol::GoEdit, [&](qint32 index, bool&, bool&) { opened << index; });
  QSignalSpy itemDblClicks(view->events(), &HostedViewEvents::ScheduleItemDblClick);
  auto* timer = view->findChild<QTimer*>(QStringLiteral("Timer4"));
  ASSERT_NE(timer, nullptr);
  view->setSelectedItem(item);
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  EXPECT_TRUE(timer->isActive()) << "a click on the selected entry arms the edit";
  // A desktop double-click ends with the second press's release.
  QTest::mouseDClick(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  QTest::mouseRelease(view->surface(), Qt::LeftButton, {}, entryCentre(1));
  EXPECT_EQ(opened, QList<qint32>{1});
  EXPECT_EQ(itemDblClicks.count(), 1);
  EXPECT_FALSE(timer->isActive()) << "the double-click's release must not arm it again";
}

TEST_F(ScheduleMonthTest, EnterAddsOnlyWhenAddingIsAllowed) {
  view->SetCurDate(3, 2026);
  view->setSetting("AllowAddDialog", false);
  view->setSetting("AllowAdd", false);
  QTest::keyClick(view->surface(), Qt::Key_Return);
  EXPECT_EQ(items.Count(), 0);
  // The same key on the same day now adds an item, which shows that AllowAdd alone held the first
  // press back.
  view->setSetting("AllowAdd", true);
  QTest::keyClick(view->surface(), Qt::Key_Return);
  EXPECT_EQ(items.Count(), 1);
}

TEST_F(ScheduleMonthTest, DeleteKeyOffersTheSelectedItem) {
  view->SetCurDate(3, 2026);
  auto item = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("call"));
  // The count runs on through the three presses: it stays 0 with nothing selected and with
  // AllowDelete off, and reaches 1 only when an item is selected and deleting is allowed.
  QSignalSpy prompts(view->events(), &HostedViewEvents::PromptDelete);
  QTest::keyClick(view->surface(), Qt::Key_Delete);
  EXPECT_EQ(prompts.count(), 0);
  view->setSelectedItem(item);
  view->setSetting("AllowDelete", false);
  QTest::keyClick(view->surface(), Qt::Key_Delete);
  EXPECT_EQ(prompts.count(), 0);
  view->setSetting("AllowDelete", true);
  QTest::keyClick(view->surface(), Qt::Key_Delete);
  EXPECT_EQ(prompts.count(), 1);
}

TEST_F(ScheduleMonthTest, DisabledViewIgnoresInput) {
  view->SetCurDate(3, 2026);
  view->setSelDay(10);
  // Turned off only after the month and the day are in place, so day 10 is what the key and the
  // click below must fail to change.
  view->setSetting("Enabled", false);
  QSignalSpy downs(view->events(), &HostedViewEvents::MouseDown);
  QTest::keyClick(view->surface(), Qt::Key_Right);
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, cellCentre(20));
  EXPECT_EQ(view->SelDay(), 10);
  EXPECT_EQ(downs.count(), 0);
}

TEST_F(ScheduleMonthTest, NavigationButtonsShowOnlyWhereTheRangeGoesOn) {
  // A child widget counts as visible only if its parents are shown, so without this the checks for
  // a visible button would fail.
  view->show();
  auto* previous = view->findChild<QWidget*>(QStringLiteral("repButton0"));
  auto* next = view->findChild<QWidget*>(QStringLiteral("repButton1"));
  ASSERT_TRUE(previous && next);
  view->SetCurDate(1, 2026);
  EXPECT_FALSE(previous->isVisible());
  EXPECT_TRUE(next->isVisible());
  view->SetCurDate(12, 2026);
  EXPECT_TRUE(previous->isVisible());
  EXPECT_FALSE(next->isVisible());
}

TEST_F(ScheduleMonthTest, HwndIsTheDayGridAndStaysAWidgetOfItsWindow) {
  auto* grid = view->findChild<QWidget*>(QStringLiteral("picScreen"));
  ASSERT_NE(grid, nullptr);
  // The handle given out is the grid widget itself. Asking QWidget::winId for one would make the
  // grid a native window.
  EXPECT_EQ(view->hwnd(), grid);
  EXPECT_EQ(view->GetHwnd(), grid);
  // Asking for it gives the grid no native window of its own.
  EXPECT_FALSE(grid->testAttribute(Qt::WA_NativeWindow));
}

// Unlike the host hiding the view, CleanUp also forgets the selection: given its collection back,
// the view selects nothing.
TEST_F(ScheduleMonthTest, CleanUpLetsGoOfTheCollectionsAndLeavesNothingToDraw) {
  view->SetCurDate(3, 2026);
  // Three lines leave room for one of the three items on the 10th. With the item on the 12th that
  // makes two entries, and the items left over on the 10th make one marker.
  setCellHeight(3 * view->layout().in.lineHeight + 4);
  for (int hour : {9, 10, 11}) add(day(2026, 3, 10), hour, 0, 30, QStringLiteral("busy"));
  auto item = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("call"));
  view->setSelectedItem(item);
  ASSERT_EQ(view->DisplayItems().Count(), 2);
  ASSERT_EQ(view->MoreMarkers().Count(), 1);
  ASSERT_FALSE(view->canvas().isNull());
  ASSERT_NE(view->Conflicts(), nullptr);
  // Set to false by hand, so that the true expected after CleanUp can only come from CleanUp.
  view->DirtyCache().IsDirtyLeftCor = false;
  // Made after the item was selected, so a count of 0 below means that CleanUp dropped the
  // selection without telling the host.
  QSignalSpy changes(view->events(), &MonthViewEvents::SelectedItemChange);
  QSignalSpy clicks(view->events(), &MonthViewEvents::DayClick);

  view->CleanUp();
  EXPECT_EQ(view->DisplayItems().Count(), 0);
  EXPECT_EQ(view->MoreMarkers().Count(), 0);
  EXPECT_EQ(view->DayItemCount(10), 0);
  EXPECT_EQ(view->SelectedItem(), nullptr);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(view->canvas().isNull());
  EXPECT_EQ(view->Conflicts(), nullptr);
  EXPECT_TRUE(view->DirtyCache().IsDirtyLeftCor);

  // Inert: the collection's changes, a redraw and a click draw and select nothing.
  items.Add(QString(), day(2026, 3, 14), QString(), 0.5, 30, QStringLiteral("later"));
  // Runs the work already posted to the event loop, so that a delayed redraw would happen before
  // the checks and be noticed.
  QCoreApplication::processEvents();
  view->Refresh();
  QTest::mouseClick(view->surface(), Qt::LeftButton, {}, cellCentre(20));
  EXPECT_TRUE(view->canvas().isNull());
  EXPECT_EQ(view->DisplayItems().Count(), 0);
  EXPECT_EQ(clicks.count(), 0);
  // The host's collection itself is untouched.
  EXPECT_EQ(items.Count(), 5);
  EXPECT_EQ(item->Parent(), &items);

  view->setCollections(&items, nullptr, nullptr);
  // One entry for the crowded 10th, one for the 12th and one for the 14th, whose item was added
  // while the view had no collection.
  EXPECT_EQ(view->DisplayItems().Count(), 3);
  EXPECT_FALSE(view->canvas().isNull());
  EXPECT_EQ(view->SelectedItem(), nullptr);
}

// With FirstDayOfWeek 0 the rows start on the system's first day (Monday under the locale the
// tests run in); the margin used to number them as Sunday weeks (53 1 2 3 4 5 for January 2026).
TEST_F(ScheduleMonthTest, WeekMarginOfTheSystemsFirstDayNumbersTheWeeksTheRowsShow) {
  // The week numbers below hold only for rows that start on Monday, so under another locale the
  // test stops here with a clear reason.
  ASSERT_EQ(QLocale::system().firstDayOfWeek(), Qt::Monday);
  view->setSetting("FirstDayOfWeek", 0);
  view->setSetting("AllowWeekMargin", true);
  // The range is widened because December 2025 and January 2027 lie outside the fixture's year.
  view->SetMinMaxDate(day(2025, 1, 1), day(2027, 12, 31));
  // These are ISO weeks, which belong to the year that holds their Thursday. The first row for
  // January 2027 starts on Monday 28 December 2026 and its Thursday is the 31st, so it is week 53
  // of 2026. The fifth row for December 2025 starts on the 29th, but its Thursday is 1 January
  // 2026, so it is week 1.
  struct Case {
    int year, month;
    std::array<int, 6> weeks;
  } const cases[] = {{2026, 1, {1, 2, 3, 4, 5, 6}}, {2027, 1, {53, 1, 2, 3, 4, 5}}, {2025, 12, {49, 50, 51, 52, 1, 2}}};
  for (const Case& c : cases) {
    view->SetCurDate(c.month, c.year);
    ASSERT_EQ(view->layout().firstCalendarDay().dayOfWeek(), Qt::Monday);
    std::array<int, 6> weeks{};
    for (int row = 0; row < 6; ++row) weeks[row] = view->layout().weekOfRow(row);
    EXPECT_EQ(weeks, c.weeks) << c.year << "-" << c.month;
  }
}

}  // namespace
