/*
 * Drives the month view's text box through mouse and key events and checks when it opens and which
 * item receives the typed text. The fixture listens to the host's two edit events: one handler
 * answers with a flag the tests can flip, the other logs what arrives and can run extra code. Each
 * test selects an entry by clicking it, then presses F2 and finishes with Enter, so the selection
 * has to succeed before the key means anything.
 */
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "mvschedule/views/tests/month/MonthFixture.h"

namespace {

// Two entries on 12 March 2026, A above B; the edit events the host hears, logged.
class MonthInPlaceEdit : public MonthFixture {
 protected:
  MonthInPlaceEdit() {
    view->SetCurDate(3, 2026);
    a = add(day(2026, 3, 12), 9, 0, 30, QStringLiteral("A"));
    b = add(day(2026, 3, 12), 10, 0, 30, QStringLiteral("B"));
    // The flag is read when the event fires, so a test can allow a first edit and refuse the next
    // one.
    QObject::connect(view->events(), &HostedViewEvents::BeforeEditText,
                     [this](qint32, bool& cancel) { cancel = refuse; });
    QObject::connect(view->events(), &HostedViewEvents::AfterEditText, [this](qint32 index, QString& text, bool&) {
      after << QStringLiteral("%1 %2").arg(index).arg(text);
      if (onAfterEditText) onAfterEditText();
    });
  }

  QLineEdit* box() const { return view->findChild<QLineEdit*>(QStringLiteral("txtBox")); }
  // A click on the item's entry selects it.
  void select(const std::shared_ptr<CScheduleEl>& item) {
    // The F2 cases change items without refreshing the view, so the entry is looked up only after
    // this, when its rectangle matches the current state.
    view->Refresh();
    const auto entry = view->DisplayItems().GetObject(item.get());
    ASSERT_TRUE(entry);
    QTest::mouseClick(view->surface(), Qt::LeftButton, {},
                      QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2));
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(view->SelectedItem(), item);
  }
  void f2() { QTest::keyClick(view->surface(), Qt::Key_F2); }
  // Types into the box, shown or not, and presses Enter there.
  void typeAndEnter(const QString& text) {
    // Setting the text directly needs neither focus nor visibility, which lets a test try to
    // commit through a hidden box.
    box()->setText(text);
    QTest::keyClick(box(), Qt::Key_Return);
  }

  std::shared_ptr<CScheduleEl> a;
  std::shared_ptr<CScheduleEl> b;
  bool refuse = false;
  QStringList after;
  std::function<void()> onAfterEditText;
};

// What the host does after a first edit of A, and the item F2 is then pressed on.
class MonthF2;
struct F2Case {
  const char* name;
  std::function<std::shared_ptr<CScheduleEl>(MonthF2&)> then;
  friend void PrintTo(const F2Case& c, std::ostream* os) { *os << c.name; }
};

// The using lines make protected members public, because the case lambdas are not members of the
// class.
class MonthF2 : public MonthInPlaceEdit, public testing::WithParamInterface<F2Case> {
 public:
  using MonthInPlaceEdit::a;
  using MonthInPlaceEdit::b;
  using MonthInPlaceEdit::items;
  using MonthInPlaceEdit::refuse;
};

TEST_P(MonthF2, OpensNoBoxWhenTheStartStopsAndNeverCarriesAnEarlierEdit) {
  select(a);
  f2();
  ASSERT_TRUE(box()->isVisible());
  typeAndEnter(QStringLiteral("private note for A"));
  ASSERT_EQ(a->DisplayText(), QStringLiteral("private note for A"));
  const std::shared_ptr<CScheduleEl> target = GetParam().then(*this);
  select(target);
  const QString before = target->DisplayText();
  // The first edit has logged its own line, which would hide whether the second F2 raised the
  // event.
  after.clear();
  f2();
  EXPECT_FALSE(box()->isVisible());
  // If the first edit still counted as open, this Enter would write into an item although no box
  // was shown.
  typeAndEnter(QStringLiteral("typed"));
  EXPECT_EQ(target->DisplayText(), before);
  EXPECT_TRUE(after.isEmpty()) << after.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    StartStops, MonthF2,
    testing::Values(F2Case{"TheHostRefuses",
                           [](MonthF2& t) {
                             t.refuse = true;
                             return t.a;
                           }},
                    F2Case{"TheItemIsReadOnly",
                           [](MonthF2& t) {
                             t.a->setReadOnly(true);
                             return t.a;
                           }},
                    F2Case{"TheEditedItemIsGoneAndTheNextTakesItsPlace",
                           [](MonthF2& t) {
                             // B moves from index 2 to 1, so an edit remembered by index would now
                             // hit B. The fixture's own pointer keeps A alive after the removal.
                             t.items.Remove(t.a->Index());
                             EXPECT_EQ(t.b->Index(), 1);
                             t.refuse = true;
                             return t.b;
                           }}),
    [](const testing::TestParamInfo<F2Case>& info) { return std::string(info.param.name); });

TEST_F(MonthInPlaceEdit, TheTextGoesToTheEditedItemWhateverTheHostSelectsInAfterEditText) {
  select(a);
  f2();
  ASSERT_TRUE(box()->isVisible());
  // The selection moves to B while A's edit is still finishing, so code that asks for the selected
  // item afterwards would get the wrong one.
  onAfterEditText = [this] { view->setSelectedItem(b); };
  typeAndEnter(QStringLiteral("for A"));
  EXPECT_EQ(after, QStringList{QStringLiteral("1 for A")});
  EXPECT_EQ(a->DisplayText(), QStringLiteral("for A"));
  EXPECT_EQ(b->DisplayText(), QStringLiteral("B"));
  EXPECT_EQ(view->SelectedItem(), b);
}

}  // namespace
