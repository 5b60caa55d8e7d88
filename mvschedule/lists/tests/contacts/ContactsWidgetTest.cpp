#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include "mvschedule/lists/contacts/CContactTabCol.h"
#include "mvschedule/lists/contacts/ContactsGeometry.h"
#include "mvschedule/lists/tests/contacts/ContactsFixture.h"
#include "mvschedule/lists/tests/support/ListHidings.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "platform/PropertyBag.h"
#include "platform/testing/PixelChecks.h"

namespace {

TEST(ContactCardLayout, StacksCardsAndStartsANewColumnWhenOneDoesNotFit) {
  struct Case {
    const char* name;
    qint32 clientHeight;
    QList<int> rows;  // detail rows of each card
    QList<int> columns, tops;
  } cases[] = {
      // Row height 10: a card is 10 + 10 per row high, 6 pixels apart, the first at 6.
      {"stacked", 100, {1, 1, 1}, {1, 1, 1}, {6, 32, 58}},
      {"next column", 60, {1, 2, 0}, {1, 2, 2}, {6, 6, 42}},
      {"tall first card skips a column", 30, {3, 0}, {2, 3}, {6, 6}},
  };
  for (const Case& c : cases) {
    ContactCardMetrics m;
    m.clientHeight = c.clientHeight;
    m.rowHeight = 10;
    qint32 column = 1, top = 6;
    for (int i = 0; i < c.rows.size(); ++i) {
      CContactEl contact;
      if (c.rows[i] > 0) contact.setAddress("a");
      if (c.rows[i] > 1) contact.setPhoneHome("b");
      if (c.rows[i] > 2) contact.setEmail("c");
      LayoutContactCard(contact, m, column, top);
      EXPECT_EQ(contact.Column, c.columns[i]) << c.name << " card " << i;
      EXPECT_EQ(contact.CardTop, c.tops[i]) << c.name << " card " << i;
      EXPECT_EQ(contact.CardHeight, 10 + 10 * c.rows[i]) << c.name;
      EXPECT_EQ(contact.SubItemCount, c.rows[i]) << c.name;
    }
  }
  // A collapsed card is one row high whatever it holds.
  CContactEl collapsed;
  collapsed.setAddress("a");
  collapsed.setHeaderOnly(true);
  ContactCardMetrics m{100, 10, 2};
  qint32 column = 1, top = 6;
  LayoutContactCard(collapsed, m, column, top);
  EXPECT_EQ(collapsed.CardHeight, 10);
}

TEST(ContactGeometry, ColumnsBreaksAndMargins) {
  ContactsGeometry g;
  g.columnWidth = 180;
  g.surfaceWidth = 434;
  g.surfaceHeight = 300;
  EXPECT_EQ(g.clientWidth(), 400);
  EXPECT_EQ(g.visibleColumnCount(), 3);
  EXPECT_EQ(g.wholeColumnCount(), 2);  // the third column has 6 pixels
  g.allowTabs = false;
  EXPECT_EQ(g.clientWidth(), 434);
  g.allowTabs = true;
  struct Case {
    qint32 x, y;
    qint32 column;  // cardColumnAt
    bool overBreak;
  } cases[] = {
      {6, 10, 1, false},   {186, 10, 1, false},  {188, 10, 0, false},  // right of the card, before the break
      {190, 10, 0, true},  {194, 10, 0, true},   {200, 10, 2, false},  // the break, then column 2
      {3, 10, 0, false},   {100, 5, 0, false},   {100, 294, 1, false}, // the band is 6..h-6
      {100, 295, 0, false}, {401, 10, 0, false},                                                // the tab margin
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.cardColumnAt(c.x, c.y), c.column) << c.x << "," << c.y;
    EXPECT_EQ(g.overColumnBreak(c.x), c.overBreak) << c.x;
  }
}

TEST(ContactTabs, AlphabetIsCutIntoGroups) {
  const QString alpha = "abcdefghijklmnopqrstuvwxyz";
  struct Case {
    qint32 k;
    QStringList tabs;
  } cases[] = {
      {1, {"All"}},
      {8, {"123", "a-c", "d-g", "h-j", "k-n", "o-q", "r-u", "v-x", "yz"}},
      {20, {"123", "a", "bc", "de", "fg", "hi", "jk", "l", "mn", "op", "qr", "st", "uv", "w", "xy", "z"}},
      {25, QStringList{"123"} + QString("abcdefghijklmnopqrstuvwx").split("", Qt::SkipEmptyParts) + QStringList{"yz"}},
      {27, QStringList{"123"} + alpha.split("", Qt::SkipEmptyParts)},
  };
  for (const Case& c : cases) EXPECT_EQ(ContactTabTexts("All", "123", alpha, c.k), c.tabs) << c.k;
  struct Count {
    qint32 height, text, length, k;
  } counts[] = {{300, 14, 26, 14}, {20, 14, 26, 1}, {2000, 14, 26, 27}, {300, 14, 3, 4}};
  for (const Count& c : counts) EXPECT_EQ(ContactTabGroupCount(c.height, c.text, c.length), c.k) << c.height;
}

TEST_F(ContactsFixture, NewControlHasItsDefaults) {
  EXPECT_EQ(control.ColumnWidth(), 180);
  EXPECT_TRUE(control.DefaultDialogModal());
  EXPECT_EQ(control.TabAllText(), "All");
  EXPECT_EQ(control.TabNumericText(), "123");
  EXPECT_EQ(control.TabAlphaText(), "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(control.VisibleColumnCount(), 3);
  EXPECT_GT(control.Tabs()->Count(), 1);
  EXPECT_EQ(control.Tabs()->Item(1)->Text(), "123");
  control.setColumnWidth(0);
  EXPECT_EQ(control.ColumnWidth(), 2);
}

TEST_F(ContactsFixture, HitTestFindsCardsButNotGapsBreaksOrMargins) {
  auto a = add("Abel", 2);
  auto b = add("Berg", 0);
  control.Refresh();
  const qint32 h = control.RowHeight();
  ASSERT_EQ(a->CardTop, 6);
  ASSERT_EQ(b->CardTop, 6 + 3 * h + 6);
  struct Case {
    qint32 x, y;
    std::shared_ptr<CContactEl> hit;
  } cases[] = {
      {20, 8, a},           {185, 6 + 3 * h, a},   {20, b->CardTop + 1, b}, {20, 6 + 3 * h + 3, nullptr},
      {190, 10, nullptr},   {194, 10, nullptr},    {20, 5, nullptr},         {405, 10, nullptr},
      {210, 10, nullptr},   {20, 280, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(control.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// A card in the column cut off at the right used to be out of reach whenever the columns of cards
// numbered no more than the visible count, which counts that cut column: at a client width of 400
// the third column (6 pixels of it) was all there was of contacts 11 to 15, the scroll bar was
// off and selecting the last contact left its card unseen. Every card can now be brought in whole
// with the scroll bar and with the keys, and a selected card is shown whole.
// Cards with white names on navy headers, so a test can tell a whole header by its pixels.
class WholeCardTest : public ContactsFixture {
 protected:
  void SetUp() override {
    ContactsFixture::SetUp();
    control.setItemHeaderActiveBackColor(0x00800000u);
    control.setItemHeaderInactiveBackColor(0x00800000u);
    control.setItemHeaderActiveForeColor(0x00FFFFFFu);
    control.setItemHeaderInactiveForeColor(0x00FFFFFFu);
  }
  // The card lies in the client area from its left edge to its right, its header drawn with its name.
  testing::AssertionResult shownWhole(const CContactEl& contact) {
    const qint32 w = control.ColumnWidth();
    const qint32 h = control.RowHeight();
    const QColor navy(0, 0, 128), white(255, 255, 255);
    const qint32 visible = contact.Column - control.FirstVisibleColumn() + 1;
    const qint32 left = (visible - 1) * (w + 14) + 6;
    const qint32 cw = control.ClientWidth();
    // A card wider than the client area is shown from its left edge as far as the area goes.
    const bool fits = w + 7 + 6 <= cw;
    if (visible < 1 || (fits ? left + w + 1 > cw : visible != 1))
      return testing::AssertionFailure() << contact.Name().toStdString() << " in visible column " << visible;
    const qint32 right = fits ? left + w : cw - 6;
    const QImage& image = control.SurfaceImage();
    const qreal dpr = image.devicePixelRatio();
    for (const qint32 x : {left + 1, right - 2}) {
      const QColor at = image.pixelColor(int(x * dpr), int((contact.CardTop + 1) * dpr));
      if (at != navy) return testing::AssertionFailure() << contact.Name().toStdString() << " header at x " << x << " is " << at.name().toStdString();
    }
    if (!mv::hasInkNearer(image, mv::devicePixels(image, QRect(left, contact.CardTop, right - left, h)), white, navy))
      return testing::AssertionFailure() << contact.Name().toStdString() << " has no name on its header";
    return testing::AssertionSuccess();
  }
  // n contacts of three rows each.
  void addThreeRowContacts(int n) {
    const QScopeGuard redraw([&] { control.setAutoRedraw(true); });
    control.setAutoRedraw(false);
    for (int i = 0; i < n; ++i) {
      auto contact = add(QString(QChar(u'a' + i)) + "name");
      contact->setAddress("Main St 1");
      contact->setPhoneHome("555 0101");
    }
  }
  // The client height that holds five cards of three rows a column.
  qint32 fiveCardHeight() const { return 6 + 5 * (3 * control.RowHeight() + 6) + control.RowHeight(); }
  int barHeight() const { return control.style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
};

TEST_F(WholeCardTest, EveryContactIsReachableAndASelectedCardIsShownWhole) {
  auto* bar = control.findChild<QScrollBar*>("hScroll");
  ASSERT_NE(bar, nullptr);
  const int barHeight = this->barHeight();
  const int clientHeight = fiveCardHeight();
  struct Case {
    qint32 clientWidth;
    int contacts;
    bool scrolls;
  } cases[] = {
      {400, 15, true},   // three columns, the visible count
      {500, 15, true},   // the third column showed captions without values
      {594, 20, true},   // four columns, the visible count again
      {400, 20, true},   // one column more than the visible count
      {400, 10, false},  // two whole columns
      {800, 15, false},
      {150, 15, true},   // narrower than a card
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "client width " << c.clientWidth << ", " << c.contacts << " contacts");
    control.setSelectedItem(nullptr);
    col().Clear();
    control.resize(c.clientWidth + 34, clientHeight + barHeight);
    addThreeRowContacts(c.contacts);
    control.Refresh();
    ASSERT_EQ(control.ClientWidth(), c.clientWidth);
    ASSERT_EQ(col().Item(5)->Column, 1);
    ASSERT_EQ(col().Item(6)->Column, 2);
    const qint32 columns = col().GetMaxCol();

    // The scroll bar: on when needed, and every card whole at one of its positions.
    EXPECT_EQ(bar->isEnabled(), c.scrolls);
    EXPECT_TRUE(bar->isVisible());
    std::vector<bool> seen(std::size_t(c.contacts), false);
    for (int value = bar->minimum(); value <= bar->maximum(); ++value) {
      bar->setValue(value);
      for (int i = 1; i <= c.contacts; ++i)
        if (!seen[std::size_t(i - 1)] && col().Item(i)->Column > value) seen[std::size_t(i - 1)] = shownWhole(*col().Item(i));
    }
    for (int i = 1; i <= c.contacts; ++i) EXPECT_TRUE(seen[std::size_t(i - 1)]) << "never whole: contact " << i;

    // The last contact selected by the host.
    bar->setValue(0);
    control.setSelectedItem(col().Item(c.contacts));
    EXPECT_TRUE(shownWhole(*col().Item(c.contacts)));

    // The keys: Down from the first card to the last, then Left back to the first column.
    bar->setValue(0);
    control.setSelectedItem(nullptr);
    surface()->setFocus();
    for (int i = 1; i <= c.contacts; ++i) {
      QTest::keyClick(surface(), Qt::Key_Down);
      ASSERT_EQ(control.SelectedItem(), col().Item(i));
      EXPECT_TRUE(shownWhole(*control.SelectedItem()));
    }
    for (qint32 column = columns - 1; column >= 1; --column) {
      QTest::keyClick(surface(), Qt::Key_Left);
      ASSERT_EQ(control.SelectedItem()->Column, column);
      EXPECT_TRUE(shownWhole(*control.SelectedItem()));
    }
    QTest::keyClick(surface(), Qt::Key_Right);
    EXPECT_TRUE(shownWhole(*control.SelectedItem()));
  }

  // Scrolled to the end, then made wide enough for every column: the picture starts at the first
  // column again, as the scroll bar does.
  for (const char* name : {"u", "v", "w", "x", "y"}) add(name, 2);
  control.resize(400 + 34, clientHeight + barHeight);
  control.setSelectedItem(col().Item(col().Count()));
  ASSERT_GT(control.FirstVisibleColumn(), 1);
  control.resize(800 + 34, clientHeight + barHeight);
  EXPECT_EQ(control.FirstVisibleColumn(), 1);
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_TRUE(shownWhole(*col().Item(1)));
  EXPECT_TRUE(shownWhole(*col().Item(col().Count())));
}

// A selected card that was whole was cut off when the control was made narrower (the last of 20
// cards at 594 pixels, narrowed to 400, ended at 575); it stays whole at every size.
TEST_F(WholeCardTest, ASelectedCardStaysWholeWhenTheControlIsResized) {
  struct Case {
    const char* name;
    int selected;  // position of the selected contact
    QSize from, to;  // client area before and after
  };
  const qint32 high = fiveCardHeight();
  const Case cases[] = {
      {"narrower", 20, {594, high}, {400, high}},
      {"much narrower", 20, {800, high}, {250, high}},
      {"narrower, a middle card", 13, {800, high}, {400, high}},
      {"lower: the cards move to later columns", 20, {594, high}, {594, high - 3 * control.RowHeight()}},
      {"narrower and lower", 18, {800, high}, {420, 2 * high / 3}},
      {"wider", 20, {400, high}, {594, high}},
      {"higher: the cards move to earlier columns", 20, {400, high}, {400, 2 * high}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control.setSelectedItem(nullptr);
    col().Clear();
    control.resize(c.from.width() + 34, c.from.height() + barHeight());
    addThreeRowContacts(20);
    control.setSelectedItem(col().Item(c.selected));
    ASSERT_TRUE(shownWhole(*col().Item(c.selected)));
    control.resize(c.to.width() + 34, c.to.height() + barHeight());
    ASSERT_EQ(control.ClientWidth(), c.to.width());
    EXPECT_EQ(control.SelectedItem(), col().Item(c.selected));
    EXPECT_TRUE(shownWhole(*col().Item(c.selected)));
  }

  // A selected card the user scrolled away from does not pull the view back.
  control.resize(594 + 34, high + barHeight());
  control.setSelectedItem(col().Item(20));
  control.findChild<QScrollBar*>("hScroll")->setValue(0);
  control.resize(400 + 34, high + barHeight());
  EXPECT_EQ(control.FirstVisibleColumn(), 1);
}

// The first row of the surface, from the top, that shows text drawn in `ink` on white; -1 for none.
int firstRowWith(const QImage& image, QColor ink, int from = 0) {
  const qreal dpr = image.devicePixelRatio();
  for (int y = int(from * dpr); y < image.height(); ++y)
    if (mv::hasInkNearer(image, QRect(0, y, int(400 * dpr), 1), ink, Qt::white)) return int(y / dpr);
  return -1;
}

TEST_F(ContactsFixture, EmptyControlShowsBothMessagesTheSecondUnderTheFirst) {
  control.setBackColor(0x00FFFFFFu);
  control.setItemForeColor(0x000000FFu);  // red
  const QColor red(255, 0, 0);
  const int first = firstRowWith(control.SurfaceImage(), red);
  ASSERT_GE(first, 4);
  const int h = QFontMetrics(control.Font()).height();
  const int second = firstRowWith(control.SurfaceImage(), red, first + h + 2);
  EXPECT_GT(second, first + h);
  control.setDefaultNoItemMessage("  ");
  EXPECT_EQ(firstRowWith(control.SurfaceImage(), red), first);
  EXPECT_EQ(firstRowWith(control.SurfaceImage(), red, first + h + 2), -1);
  control.setDefaultAddMessage("");
  EXPECT_EQ(firstRowWith(control.SurfaceImage(), red), -1);
}

TEST_F(ContactsFixture, BagRoundTripKeepsEverySettingAndClampsAStoredColumnWidth) {
  control.setColumnWidth(150);
  control.setAllowTabs(false);
  control.setTabAlphaText("abc");
  control.setDefaultPhoneMask("000-0000");
  control.setItemBackColor(0x00123456u);
  control.setAllowCopy(true);
  control.setDefaultDialogModal(false);
  mv::PropertyBag bag;
  control.WriteProperties(bag);
  Contacts other;
  other.ReadProperties(bag);
  EXPECT_EQ(other.ColumnWidth(), 150);
  EXPECT_FALSE(other.AllowTabs());
  EXPECT_EQ(other.TabAlphaText(), "abc");
  EXPECT_EQ(other.DefaultPhoneMask(), "000-0000");
  EXPECT_EQ(other.ItemBackColor(), 0x00123456u);
  EXPECT_TRUE(other.AllowCopy());
  EXPECT_FALSE(other.DefaultDialogModal());
  mv::PropertyBag defaults;
  Contacts plain;
  plain.WriteProperties(defaults);
  EXPECT_FALSE(defaults.contains("ColumnWidth"));

  mv::PropertyBag narrow;
  narrow.WriteProperty("ColumnWidth", 0, 180);
  other.ReadProperties(narrow);
  EXPECT_EQ(other.ColumnWidth(), 2);
  other.Refresh();  // lays out without a division by zero
}

TEST_F(ContactsFixture, DeletingTheSelectionSelectsTheNewLastOrNothing) {
  add("a");
  add("b");
  control.setSelectedItem(col().Item(2));
  col().Remove(2);
  EXPECT_EQ(control.SelectedItem(), col().Item(1));
  col().Remove(1);
  EXPECT_EQ(control.SelectedItem(), nullptr);
}

TEST_F(ContactsFixture, SelectionChangeIsRaisedEveryTime) {
  auto a = add("a");
  QSignalSpy spy(&control, &Contacts::SelectedItemChange);
  control.setSelectedItem(a);
  control.setSelectedItem(a);
  control.setSelectedItem(nullptr);
  EXPECT_EQ(spy.count(), 3);
  control.setSelectedItem(a);
  control.setEnabled(false);
  EXPECT_EQ(control.SelectedItem(), nullptr);
  EXPECT_FALSE(control.Enabled());
}

TEST_F(ContactsFixture, ClickOnADetailRowOpensTheEditorAndEscKeepsTheValue) {
  auto a = add("Abel", 2);
  control.Refresh();
  const qint32 h = control.RowHeight();
  QSignalSpy clicks(&control, &Contacts::ContactClick);
  QSignalSpy headerClicks(&control, &Contacts::ContactHeaderClick);
  QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(120, a->CardTop + h + h / 2));
  EXPECT_EQ(control.SelectedItem(), a);
  EXPECT_EQ(control.SubIndex(), 1);
  EXPECT_TRUE(control.IsEditing());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(headerClicks.count(), 0);
  auto* editor = control.findChild<QLineEdit*>("txtEdit");
  editor->setText("changed");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(control.IsEditing());
  EXPECT_EQ(a->Address(), "Main St 1");
  QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(120, a->CardTop + h / 2));
  EXPECT_EQ(headerClicks.count(), 1);
}

// At the default width the caption column took three quarters of the card: every value was cut
// to a few characters ("555 0..."). The values have half the card at least now (the in-place
// editor lies over them), and one that fits there is drawn to its last character.
TEST_F(ContactsFixture, DetailValuesHaveHalfTheCardAndAreShownWholeWhereTheyFit) {
  control.setItemForeColor(0x00000000u);
  control.setItemBackColor(0x00FFFFFFu);
  auto a = add("Abel", 6);
  auto b = add("Berg", 6);
  control.setSelectedItem(a);
  const QFontMetrics fm(control.Font());
  const qint32 h = control.RowHeight();
  const qint32 w = control.ColumnWidth();
  auto cardLeft = [&](const CContactEl& c) { return (c.Column - control.FirstVisibleColumn()) * (w + 14) + 6; };
  auto* editor = control.findChild<QLineEdit*>("txtEdit");
  const QString values[] = {"Main St 1", "555 0100", "555 0101", "555 0102", "555 0103", "a@example.com"};
  for (int row = 1; row <= 6; ++row) {
    const QString& value = values[row - 1];
    SCOPED_TRACE(value.toStdString());
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(cardLeft(*a) + w / 2, a->CardTop + row * h + h / 2));
    ASSERT_TRUE(control.IsEditing());
    EXPECT_EQ(editor->text(), value);
    const qint32 indent = editor->x() + 1 - cardLeft(*a);
    const qint32 room = editor->width() + 2;
    EXPECT_GE(room, w - w / 2);
    QTest::keyClick(editor, Qt::Key_Escape);
    if (fm.horizontalAdvance(value) > room) continue;
    // On the card that is not selected (no focus rectangle): ink where the value's last
    // character goes.
    const qint32 lastLeft = cardLeft(*b) + indent + fm.horizontalAdvance(value.chopped(1));
    const QRect last(lastLeft, b->CardTop + row * h + 2, fm.horizontalAdvance(value.right(1)), h);
    const QImage& image = control.SurfaceImage();
    EXPECT_TRUE(mv::hasInkNearer(image, mv::devicePixels(image, last), Qt::black, Qt::white));
  }
}

TEST_F(ContactsFixture, InPlaceCommitWritesTheRowItOpenedOnWhenTheFieldIsEmptied) {
  auto a = add("Abel", 3);  // Address, PhoneBusiness, PhoneHome
  control.setSelectedItem(a);
  QTest::keyClick(surface(), Qt::Key_F2);
  ASSERT_TRUE(control.IsEditing());
  QString seen;
  QObject::connect(&control, &Contacts::AfterEditText, [&](QString& data) {
    seen = data;
    data = "Elm St 2";
  });
  auto* editor = control.findChild<QLineEdit*>("txtEdit");
  editor->setText("");
  QTest::keyClick(editor, Qt::Key_Return);
  // The emptied address is what the host sees and what it writes; the phones stay as they were.
  EXPECT_EQ(seen, "");
  EXPECT_EQ(a->Address(), "Elm St 2");
  EXPECT_EQ(a->PhoneBusiness(), "555 0100");
  EXPECT_EQ(a->PhoneHome(), "555 0101");
}

// The editor opened although the host had removed the contact, cleared the contacts or cleared
// and reloaded them in BeforeEditText: after a reload the typed text went into the discarded
// contact, the reloaded card kept its old text and AfterEditText told of the typed one. The
// editor now opens only when its contact is still there and selected after the host's event.
// A clear while the editor was open on any contact but the first did the same, AfterEditText
// raised inside Clear: an open editor whose contact the host takes away closes and stores nothing.
TEST_F(ContactsFixture, TheEditorWritesNothingIntoAContactTheHostTakesAway) {
  const QStringList names{"Abel", "Berg", "Cole"};
  auto load = [&] {
    for (const QString& last : names) add(last, 2);
  };
  struct Case {
    const char* name;
    std::function<void(CContactEl&)> host;
    // The contacts left, by the one edited.
    std::function<QStringList(QStringList, const QString&)> left;
  };
  const Case cases[] = {
      {"removes it", [this](CContactEl& b) { col().Remove(b.Index()); },
       [](QStringList all, const QString& edited) {
         all.removeAll(edited);
         return all;
       }},
      {"clears the contacts", [this](CContactEl&) { col().Clear(); }, [](QStringList, const QString&) { return QStringList(); }},
      {"clears and reloads them",
       [&](CContactEl&) {
         col().Clear();
         load();
       },
       [](QStringList all, const QString&) { return all; }},
  };
  for (const bool whileOpen : {false, true}) {
    for (const Case& c : cases) {
      for (qint32 edited = 1; edited <= 3; ++edited) {
        SCOPED_TRACE(QStringLiteral("%1 %2, contact %3")
                         .arg(c.name, whileOpen ? "while the editor is open" : "in BeforeEditText")
                         .arg(edited)
                         .toStdString());
        col().Clear();
        load();
        const std::shared_ptr<CContactEl> b = col().Item(edited);
        control.setSelectedItem(b);
        QStringList told;
        const auto after = QObject::connect(&control, &Contacts::AfterEditText, [&](QString& data) { told << data; });
        auto* editor = control.findChild<QLineEdit*>("txtEdit");
        if (whileOpen) {
          QTest::keyClick(surface(), Qt::Key_F2);
          ASSERT_TRUE(control.IsEditing());
          ASSERT_TRUE(editor->hasFocus());
          editor->selectAll();
          QTest::keyClicks(editor, "typed");
          c.host(*b);
          QApplication::processEvents();
        } else {
          const auto before = QObject::connect(&control, &Contacts::BeforeEditText, [&](QString&, bool&) { c.host(*b); });
          QTest::keyClick(surface(), Qt::Key_F2);
          QObject::disconnect(before);
        }
        EXPECT_FALSE(control.IsEditing());
        // What the user goes on typing reaches no contact.
        if (editor->isVisible()) {
          editor->setText("typed");
          QTest::keyClick(editor, Qt::Key_Return);
        }
        QObject::disconnect(after);
        EXPECT_EQ(told.join(u',').toStdString(), "");
        EXPECT_EQ(b->Address().toStdString(), "Main St 1");
        QStringList left;
        for (qint32 i = 1; i <= col().Count(); ++i) {
          left << col().Item(i)->NameLast();
          EXPECT_EQ(col().Item(i)->Address(), "Main St 1") << i;
        }
        EXPECT_EQ(left.join(u',').toStdString(), c.left(names, b->NameLast()).join(u',').toStdString());
      }
    }
  }
}

// The editor dropped what was typed when the list's page of a tab widget was left: a host that
// reloads its contacts then lost it, as the schedule's boxes did. The text is stored the moment
// the list stops showing the editor, however it is hidden, also where nothing else takes the
// focus, so that the editor is never told it lost it.
TEST_F(ContactsFixture, TheTypedTextIsStoredWhenTheListStopsShowingTheEditor) {
  // The host reloads its contacts from what the list holds, with their addresses.
  auto reload = [this] {
    std::vector<std::pair<QString, QString>> kept;
    for (qint32 i = 1; i <= col().Count(); ++i) kept.emplace_back(col().Item(i)->NameLast(), col().Item(i)->Address());
    col().Clear();
    for (const auto& [last, address] : kept) add(last, 1)->setAddress(address);
  };
  for (const ListHiding& hiding : kListHidings) {
    for (const bool reloads : {false, true}) {
      SCOPED_TRACE(std::string(hiding.name) + (reloads ? ", reloaded" : ""));
      col().Clear();
      add("Abel", 1);
      add("Berg", 1);
      TabHost host(control);
      ASSERT_TRUE(host.active);
      control.setSelectedItem(col().Item(2));
      QTest::keyClick(surface(), Qt::Key_F2);
      ASSERT_TRUE(control.IsEditing());
      auto* editor = control.findChild<QLineEdit*>("txtEdit");
      editor->selectAll();
      QTest::keyClicks(editor, "typed");
      QStringList told;
      const auto after = QObject::connect(&control, &Contacts::AfterEditText, [&](QString& data) { told << data; });
      hiding.hide(host.tabs, control, [&] {
        if (reloads) reload();
      });
      QApplication::processEvents();
      EXPECT_EQ(told.join(u',').toStdString(), "typed");
      ASSERT_EQ(col().Count(), 2);
      EXPECT_EQ(col().Item(2)->Address().toStdString(), "typed");
      EXPECT_EQ(col().Item(1)->Address().toStdString(), "Main St 1");
      // Shown again, the editor stays closed.
      hiding.show(host.tabs, control);
      QApplication::processEvents();
      EXPECT_FALSE(control.IsEditing());
      QObject::disconnect(after);
    }
  }
}

// The in-place editor cut a value at 32,767 characters and Enter stored the cut text.
TEST_F(ContactsFixture, TheInPlaceEditorNeverCutsAValue) {
  const QString address = QString(32766, u'a') + QStringLiteral(u"\U0001F600") + QString(100, u'b');
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "a letter typed at the end" : "nothing typed");
    col().Clear();
    auto a = add("Abel", 2);
    a->setAddress(address);
    control.setSelectedItem(a);
    QTest::keyClick(surface(), Qt::Key_F2);
    ASSERT_TRUE(control.IsEditing());
    auto* editor = control.findChild<QLineEdit*>("txtEdit");
    if (typed) {
      QTest::keyClick(editor, Qt::Key_End);
      QTest::keyClick(editor, Qt::Key_C);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    const QString expected = typed ? address + "c" : address;
    EXPECT_EQ(a->Address().size(), expected.size());
    EXPECT_TRUE(a->Address() == expected);
  }
}

TEST_F(ContactsFixture, RefusedHostTextRaisesInvalidData) {
  col().ExtraFields()->Add("Size", sdtNumber);
  control.setDisplayExtraFields(true);
  auto a = add("Abel", 0);
  control.setSelectedItem(a);
  QTest::keyClick(surface(), Qt::Key_F2);
  ASSERT_TRUE(control.IsEditing());
  auto* editor = control.findChild<QLineEdit*>("txtEdit");
  editor->setText("twelve");
  QSignalSpy invalid(&control, &Contacts::InvalidData);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(invalid.count(), 0);
  EXPECT_EQ(a->ExtraFields()->Item(1)->Value().toInt(), 0);
  QObject::connect(&control, &Contacts::AfterEditText, [](QString& data) { data = "big"; });
  QTest::keyClick(surface(), Qt::Key_F2);
  editor->setText("5");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(invalid.count(), 1);
  EXPECT_EQ(a->ExtraFields()->Item(1)->Value().toInt(), 5);
}

TEST_F(ContactsFixture, KeysMoveTheSelectionAndDeleteAsks) {
  auto a = add("a", 2);
  auto b = add("b", 2);
  QTest::keyClick(surface(), Qt::Key_Down);
  EXPECT_EQ(control.SelectedItem(), a);
  QTest::keyClick(surface(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(control.SubIndex(), 1);
  QTest::keyClick(surface(), Qt::Key_Down);
  EXPECT_EQ(control.SubIndex(), 2);
  QTest::keyClick(surface(), Qt::Key_Down);
  EXPECT_EQ(control.SelectedItem(), b);
  EXPECT_EQ(control.SubIndex(), 1);
  // Up from the first row goes to the last row of the card before.
  QTest::keyClick(surface(), Qt::Key_Up);
  EXPECT_EQ(control.SelectedItem(), a);
  EXPECT_EQ(control.SubIndex(), 2);
  QTest::keyClick(surface(), Qt::Key_Escape);
  EXPECT_EQ(control.SubIndex(), 0);

  control.setAllowDelete(false);
  QTest::keyClick(surface(), Qt::Key_Delete);
  EXPECT_EQ(col().Count(), 2);
  control.setAllowDelete(true);
  prompt.answer(mv::prYes);
  QTest::keyClick(surface(), Qt::Key_Delete);
  expectedBoxes = 1;
  EXPECT_EQ(prompt.lastMessage().text, "Do you wish to remove this contact?");
  EXPECT_EQ(prompt.lastMessage().title, "Delete?");
  EXPECT_EQ(col().Count(), 1);
}

TEST_F(ContactsFixture, WheelMovesTheSelection) {
  auto a = add("a");
  auto b = add("b");
  auto wheel = [&](int delta) {
    const QPoint p(50, 50);
    QWheelEvent event(p, surface()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface(), &event);
  };
  wheel(-120);
  EXPECT_EQ(control.SelectedItem(), a);
  wheel(-120);
  EXPECT_EQ(control.SelectedItem(), b);
  wheel(120);
  EXPECT_EQ(control.SelectedItem(), a);
}

TEST_F(ContactsFixture, TabPressSelectsTheFirstContactOfItsLetters) {
  add("Abel");
  auto m = add("Moss");
  add("Zorn");
  control.Refresh();
  CContactTabEl* tab = nullptr;
  for (const auto& t : *control.Tabs())
    if (t->Text().size() > 0 && t->Text().front() <= 'm' && t->Text().back() >= 'm') tab = t.get();
  ASSERT_NE(tab, nullptr);
  QSignalSpy pressed(&control, &Contacts::TabPressed);
  QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint((tab->Left + tab->Right) / 2, (tab->Top + tab->Bottom) / 2));
  EXPECT_EQ(control.SelectedItem(), m);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toInt(), tab->Index());
}

// A far selection used to bring the card into the last visible column, the one cut off at the
// right, where it was not drawn at all.
TEST_F(ContactsFixture, FarSelectionShowsTheWholeSelectedCardWithItsName) {
  control.setAutoRedraw(false);
  for (int i = 0; i < 2000; ++i) add(QString(QChar(u'a' + i * 26 / 2000)) + QString::number(10000 + i));
  control.setAutoRedraw(true);
  control.setItemHeaderActiveBackColor(0x00800000u);  // navy
  control.setItemHeaderActiveForeColor(0x00FFFFFFu);
  control.Refresh();
  const QColor back(0, 0, 128), fore(255, 255, 255);
  CContactTabEl* tab = nullptr;
  for (const auto& t : *control.Tabs())
    if (t->Text().size() > 1 && t->Text().front() <= 'm' && t->Text().back() >= 'm') tab = t.get();
  ASSERT_NE(tab, nullptr);
  struct Case {
    const char* name;
    std::function<void()> select;
  } cases[] = {
      {"tab", [&] { QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint((tab->Left + tab->Right) / 2, (tab->Top + tab->Bottom) / 2)); }},
      {"last contact", [&] { control.setSelectedItem(col().Item(col().Count())); }},
      {"first contact", [&] { control.setSelectedItem(col().Item(1)); }},
      {"a column beyond the view", [&] {
         const qint32 column = control.FirstVisibleColumn() + control.VisibleColumnCount() + 3;
         control.setSelectedItem(col().Item(col().GetFirstInColumn(column)));
       }},
  };
  const qint32 w = control.ColumnWidth();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.select();
    const auto selected = control.SelectedItem();
    ASSERT_TRUE(selected);
    const qint32 visible = selected->Column - control.FirstVisibleColumn() + 1;
    ASSERT_GE(visible, 1);
    const qint32 left = (visible - 1) * (w + 14) + 6;
    EXPECT_LE(left + w + 1, control.ClientWidth());
    const QImage& image = control.SurfaceImage();
    const QRect pixels = mv::devicePixels(image, QRect(left, selected->CardTop, w, control.RowHeight()));
    // The header's fill and its name on it.
    EXPECT_TRUE(mv::hasInkNearer(image, pixels, back, fore));
    EXPECT_TRUE(mv::hasInkNearer(image, pixels, fore, back));
  }
}

TEST_F(ContactsFixture, ExpandBoxCollapsesACard) {
  auto a = add("Abel", 3);
  control.Refresh();
  QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(a->ExpandBoxLeft + 4, a->ExpandBoxTop + 4));
  EXPECT_TRUE(a->HeaderOnly());
  EXPECT_EQ(a->CardHeight, control.RowHeight());
}

// Fifteen contacts in three columns with the last one selected, at client widths where the third
// column is cut off, shows captions only, and fits.
TEST_F(ContactsFixture, LastContactSelectedPictures) {
  if (mv::snapshotFolder().isEmpty()) GTEST_SKIP() << "MV_SNAPSHOTS not set";
  const qint32 h = control.RowHeight();
  const int height = 6 + 5 * (3 * h + 6) + h + control.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const char* const last[] = {"Abel", "Berg", "Cole", "Dahl", "Eder", "Falk", "Gros", "Hahn",
                              "Ilse", "Jung", "Kern", "Lenz", "Moll", "Nagel", "Ortmann-Wiesenthal"};
  for (const char* name : last) {
    auto contact = add(name);
    contact->setNameFirst("Ann");
    contact->setAddress(QStringLiteral("%1 Street 12").arg(name));
    contact->setPhoneHome("555 0101");
  }
  for (const int width : {400, 500, 800}) {
    control.resize(width + 34, height);
    control.setSelectedItem(col().Item(col().Count()));
    EXPECT_TRUE(writeSnapshots(control, QStringLiteral("contacts-last-selected-%1").arg(width), [&] { control.Refresh(); }));
  }
}

TEST_F(ContactsFixture, CardsPicture) {
  for (const char* name : {"Abel", "Berg", "Cole", "Dahl", "Eder"}) {
    // The last card shows every field: its long e-mail address leaves the captions half the card.
    auto c = add(name, name[0] == 'E' ? 6 : 3);
    c->setNameFirst("Ann");
  }
  col().Item(2)->setHeaderOnly(true);
  control.setItemHeaderActiveBackColor(0x0000FF00u);  // green
  control.setSelectedItem(col().Item(1));
  // The selected card's header is drawn in the active colour, the others not.
  const QImage image = control.SurfaceImage().convertToFormat(QImage::Format_RGB32);
  const qreal dpr = image.devicePixelRatio();
  auto at = [&](const CContactEl& c) { return QColor(image.pixel(int(100 * dpr), int((c.CardTop + 2) * dpr))); };
  EXPECT_EQ(at(*col().Item(1)), QColor(0, 255, 0));
  EXPECT_NE(at(*col().Item(3)), QColor(0, 255, 0));
  control.setItemHeaderActiveBackColor(0x8000000Du);
  writeSnapshots(control, "contacts-cards", [&] { control.Refresh(); });
  Contacts empty;
  empty.resize(434, 200);
  empty.show();
  writeSnapshots(empty, "contacts-empty", [&] { empty.Refresh(); });
}

}  // namespace

