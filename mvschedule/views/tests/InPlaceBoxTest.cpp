#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

namespace {

// The three views that edit an item's text in a box over it.
struct View {
  const char* name;
  ViewModeConstants mode;
  friend void PrintTo(const View& v, std::ostream* os) { *os << v.name; }
};
const View kViews[] = {{"Grid", vmcNormalDayTopTimeLeft}, {"MonthView", vmcMonth}, {"DayPlanner", vmcList}};

double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }

// Empties the schedule and adds its items again, as a host that reloads them from its store.
void reload(CScheduleCol& items) {
  struct Copy {
    double date;
    QString room;
    double time;
    qint32 length;
    QString text;
    QString notes;
  };
  std::vector<Copy> copies;
  for (qint32 i = 1; i <= items.Count(); ++i) {
    const auto item = items.Item(ItemKey(i));
    copies.push_back(
        {item->StartDate(), item->Room(), item->StartTimeValue(), item->Length(), item->DisplayText(), item->Notes()});
  }
  items.Clear();
  for (const Copy& c : copies) {
    if (const auto added = items.Add(QString(), c.date, c.room, c.time, c.length, c.text)) added->setNotes(c.notes);
  }
}

// A shown control in one of the three views with three items A, B and C an hour apart on one shown
// day, the box's delay on a fake clock and the host's edit events logged. Keys and clicks go where
// the user's would: the view's own surface, and the box.
class InPlaceBox : public ::testing::Test {
 protected:
  InPlaceBox() {
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->show();
    control->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    QObject::connect(control.get(), &Schedule::BeforeEditText, control.get(), [this](qint32 index, bool&) {
      log << QStringLiteral("BeforeEditText %1").arg(index);
      if (auto act = std::exchange(onBeforeEditText, nullptr)) act();
    });
    QObject::connect(control.get(), &Schedule::AfterEditText, control.get(),
                     [this](qint32 index, QString& text, bool&) {
                       log << QStringLiteral("AfterEditText %1 %2").arg(index).arg(text.left(20));
                       texts << text;
                     });
    QObject::connect(control.get(), &Schedule::AfterEditNotes, control.get(),
                     [this](qint32 index, QString& notes, bool&) {
                       log << QStringLiteral("AfterEditNotes %1 %2").arg(index).arg(notes.left(20));
                     });
  }
  ~InPlaceBox() override {
    control.reset();
    tabs.reset();
    SetResLanguage(QString());
  }

  // The control as the first page of a tab widget, the host's window; the second page is empty.
  void putOnATab() {
    tabs = std::make_unique<QTabWidget>();
    tabs->addTab(control.get(), QStringLiteral("Schedule"));
    tabs->addTab(new QWidget, QStringLiteral("Other"));
    tabs->resize(820, 660);
    tabs->show();
    tabs->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
  }

  void show(const View& view) {
    mode = view.mode;
    CScheduleCol& items = *control->ScheduleItems();
    auto addThree = [&](double date, const QString& room, double first, double step) {
      for (int i = 0; i < 3; ++i)
        items.Add(QString(), date, room, first + i * step, 60, QString(QChar(u'A' + i)));
    };
    if (mode == vmcMonth) {
      control->SetMinMaxDate(day(2024, 1, 1), day(2024, 12, 31));
      control->setViewMode(vmcMonth);
      control->setSelectorStartDate(day(2024, 3, 12));
      addThree(day(2024, 3, 12), QString(), 9 / 24.0, 1 / 24.0);
      month()->Refresh();
    } else if (mode == vmcList) {
      control->SetMinMaxDate(day(2024, 1, 1), day(2024, 12, 31));
      control->setViewMode(vmcList);
      planner()->setDisplayDate(day(2024, 3, 12));
      planner()->setTopTime(7 / 24.0);
      addThree(day(2024, 3, 12), QString(), 9 / 24.0, 1 / 24.0);
      planner()->ReloadDisplayItems();
    } else {
      GridGeometry& g = context().geometry();
      const QPoint top(g.columnLeft(0) + g.columnWidth() / 2, g.rowTop(2) + 2);
      const QPoint below(top.x(), g.rowTop(5) + 2);
      const double time = control->GetTimeFromCor(top.x(), top.y());
      addThree(control->GetDayFromCor(top.x(), top.y()), QStringLiteral("Room1"), time,
               control->GetTimeFromCor(below.x(), below.y()) - time);
    }
    QApplication::processEvents();
  }

  ScheduleContext& context() { return ScheduleContext::of(*control); }
  ScheduleMonth* month() { return control->findChild<ScheduleMonth*>(); }
  ScheduleList* planner() { return static_cast<ScheduleList*>(context().dayPlanner.get()); }
  std::shared_ptr<CScheduleEl> item(int index) { return control->ScheduleItems()->Item(ItemKey(index)); }

  QWidget* surface() {
    if (mode == vmcMonth) return month()->surface();
    if (mode == vmcList) return planner()->surface();
    return context().picScreen;
  }
  QWidget* box() {
    if (mode == vmcMonth) return month()->findChild<QLineEdit*>(QStringLiteral("txtBox"));
    if (mode == vmcList) return planner()->textBox();
    return context().txtBox;
  }
  // The middle of the item as the view drew it.
  static QPoint centreOf(const CScheduleEl& item) {
    const auto drawn = const_cast<CScheduleEl&>(item).Coordinates().FirstObject();
    if (!drawn || drawn->Left() == CMoreApptCorCol::kOffScreen) return QPoint(-1, -1);
    return QPoint((drawn->Left() + drawn->Right()) / 2, (drawn->Top() + drawn->Bottom()) / 2);
  }

  // F2 where the keys go: the focus widget when it is in the view (the grid's box keeps the focus
  // once hidden), else the view.
  void f2() {
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != surface() && !surface()->isAncestorOf(target)))
      target = mode == vmcNormalDayTopTimeLeft ? static_cast<QWidget*>(control.get()) : surface();
    QTest::keyClick(target, Qt::Key_F2);
  }
  // A click on the selected item's text.
  void clickOn(const std::shared_ptr<CScheduleEl>& target) {
    const QPoint at = centreOf(*target);
    ASSERT_GE(at.x(), 0);
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at);
  }
  // Past the box's delay.
  void wait() {
    clock.advanceMs(300);
    QApplication::processEvents();
  }
  void open(const std::shared_ptr<CScheduleEl>& target) {
    control->setSelectedItem(target);
    f2();
    wait();
  }
  // Typed at the end of the box's text, or over all of it; in the view's text box unless another
  // box is named.
  void type(const QString& text, bool replace, QWidget* into = nullptr) {
    if (!into) into = box();
    if (auto* line = qobject_cast<QLineEdit*>(into)) {
      if (replace) line->selectAll();
      else line->end(false);
    } else {
      auto* plain = static_cast<QPlainTextEdit*>(into);
      if (replace) plain->selectAll();
      else plain->moveCursor(QTextCursor::End);
    }
    QTest::keyClicks(into, text);
  }
  // The key that stores the box: a plain Enter is a new line in the grid's.
  void commit() {
    QTest::keyClick(box(), Qt::Key_Return, mode == vmcNormalDayTopTimeLeft ? Qt::ControlModifier : Qt::NoModifier);
    QApplication::processEvents();
  }

  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService promptScope{&prompt};
  mv::FakeClock clock;
  mv::ScopedClock clockScope{&clock};
  std::unique_ptr<QTabWidget> tabs;
  std::unique_ptr<Schedule> control;
  ViewModeConstants mode = vmcNormalDayTopTimeLeft;
  QStringList log;
  QStringList texts;
  std::function<void()> onBeforeEditText;
};

std::string viewName(const testing::TestParamInfo<View>& info) { return info.param.name; }

// ---- The host takes the item away when asked about its edit ----

// What the host does in BeforeEditText with the item about to be edited (B).
struct TakeAway {
  const char* name;
  std::function<void(CScheduleCol&, CScheduleEl&)> act;
  friend void PrintTo(const TakeAway& t, std::ostream* os) { *os << t.name; }
};
const TakeAway kTakeAways[] = {
    {"RemovesIt", [](CScheduleCol& items, CScheduleEl& b) { items.Remove(b.Index()); }},
    {"ClearsTheSchedule", [](CScheduleCol& items, CScheduleEl&) { items.Clear(); }},
    {"ClearsAndReloadsIt", [](CScheduleCol& items, CScheduleEl&) { reload(items); }},
};

class InPlaceBoxInView : public InPlaceBox, public testing::WithParamInterface<View> {};

class TakenAway : public InPlaceBox, public testing::WithParamInterface<std::tuple<View, bool, TakeAway>> {};

// The day planner read the row of the item after BeforeEditText and crashed when the host had
// removed it, cleared the schedule or reloaded it. In every view the edit then does not start: no
// box, nothing stored, no other item edited.
TEST_P(TakenAway, TheEditDoesNotStartWhenTheHostTakesTheItemAwayInBeforeEditText) {
  const auto& [view, byClick, takeAway] = GetParam();
  show(view);
  const std::shared_ptr<CScheduleEl> b = item(2);
  control->setSelectedItem(b);
  ASSERT_EQ(control->SelectedItem(), b);
  log.clear();
  onBeforeEditText = [&] { takeAway.act(*control->ScheduleItems(), *b); };
  if (byClick) clickOn(b);
  else f2();
  wait();
  EXPECT_EQ(log.filter(QStringLiteral("EditText")).join(u','), QStringLiteral("BeforeEditText 2"));
  EXPECT_FALSE(box()->isVisible());
  // Nothing is bound to a box that would take the next leaving for an edit.
  control->setSelectedItem(nullptr);
  control->setViewMode(vmcNormalDayLeftTimeTop);
  EXPECT_EQ(log.filter(QStringLiteral("EditText")).join(u','), QStringLiteral("BeforeEditText 2"));
  const QStringList kept{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  for (qint32 i = 1; i <= control->ScheduleItems()->Count(); ++i)
    EXPECT_TRUE(kept.contains(item(i)->DisplayText())) << i;
}

std::string takenAwayName(const testing::TestParamInfo<TakenAway::ParamType>& info) {
  const auto& [view, byClick, takeAway] = info.param;
  return std::string(view.name) + (byClick ? "Click" : "F2") + takeAway.name;
}

INSTANTIATE_TEST_SUITE_P(Hosts, TakenAway,
                         testing::Combine(testing::ValuesIn(kViews), testing::Bool(), testing::ValuesIn(kTakeAways)),
                         takenAwayName);

// ---- Long texts ----

// The month view's and the day planner's boxes cut a text at 32,767 characters, here between the
// halves of a surrogate pair: F2 and Enter stored the cut text. No box cuts a text, and a box left
// alone stores what the item holds as it is (the grid's own box turned CR LF into LF and a no-break
// space into a space).
TEST_P(InPlaceBoxInView, NeverCutsATextAndStoresAnUntouchedOneAsItWas) {
  const QString longText = QString(32766, u'a') + QStringLiteral(u"\U0001F600") + QString(7235, u'b');
  const QString odd = QStringLiteral(u"one\r\ntwo\u00A0three ") + longText;
  struct Case {
    const char* name;
    QString text;
    QString typed;
    QString stored;
  };
  const Case cases[] = {
      {"untouched", odd, QString(), odd},
      {"typed at the end", longText, QStringLiteral("cd"), longText + QStringLiteral("cd")},
  };
  show(GetParam());
  const std::shared_ptr<CScheduleEl> b = item(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b->setDisplayText(c.text);
    QApplication::processEvents();
    texts.clear();
    open(b);
    ASSERT_TRUE(box()->isVisible());
    if (!c.typed.isEmpty()) type(c.typed, false);
    commit();
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(b->DisplayText().size(), c.stored.size());
    EXPECT_TRUE(b->DisplayText() == c.stored);
    // The host is told once, with the whole text.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0] == c.stored);
  }
}

// ---- The host acts while a box is open ----

// What the host does with the control while the box over B holds typed text.
struct HostAct {
  const char* name;
  std::function<void(std::unique_ptr<Schedule>&)> act;
  friend void PrintTo(const HostAct& h, std::ostream* os) { *os << h.name; }
};
const HostAct kHostActs[] = {
    {"DestroysTheControl", [](std::unique_ptr<Schedule>& c) { c.reset(); }},
    {"ResizesIt", [](std::unique_ptr<Schedule>& c) { c->resize(700, 500); }},
    {"SwitchesTheView", [](std::unique_ptr<Schedule>& c) { c->setViewMode(vmcNormalDayLeftTimeTop); }},
    {"SelectsAnotherItem", [](std::unique_ptr<Schedule>& c) { c->setSelectedItem(c->ScheduleItems()->Item(ItemKey(3))); }},
};

class HostActs : public InPlaceBox, public testing::WithParamInterface<std::tuple<View, HostAct>> {};

// The day planner dropped an open box when its control was destroyed or resized, the month view
// when it was resized: the typed text was lost and no AfterEditText raised. Every view stores it
// first.
TEST_P(HostActs, TheTypedTextIsStoredWhenTheHostActsWithTheBoxOpen) {
  const auto& [view, host] = GetParam();
  show(view);
  const std::shared_ptr<CScheduleEl> b = item(2);
  open(b);
  ASSERT_TRUE(box()->isVisible());
  type(QStringLiteral("typed"), true);
  log.clear();
  host.act(control);
  QApplication::processEvents();
  if (control) {
    EXPECT_FALSE(box()->isVisible());
  }
  EXPECT_EQ(b->DisplayText(), QStringLiteral("typed"));
  EXPECT_EQ(log.filter(QStringLiteral("EditText")).join(u','), QStringLiteral("AfterEditText 2 typed"));
}

std::string hostActName(const testing::TestParamInfo<HostActs::ParamType>& info) {
  const auto& [view, host] = info.param;
  return std::string(view.name) + host.name;
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostActs, testing::Combine(testing::ValuesIn(kViews), testing::ValuesIn(kHostActs)),
                         hostActName);

// ---- Every box that edits an item's text in place ----

// The three views' text boxes and the day planner's notes box.
struct EditBox {
  const char* name;
  View view;
  bool notes;
  friend void PrintTo(const EditBox& b, std::ostream* os) { *os << b.name; }
};
const EditBox kEditBoxes[] = {{"Grid", kViews[0], false},
                              {"MonthView", kViews[1], false},
                              {"DayPlanner", kViews[2], false},
                              {"DayPlannerNotes", kViews[2], true}};

// A fixture whose box is one of those, open over B.
class OpenEditBox : public InPlaceBox {
 protected:
  QWidget* openOver(const EditBox& edit, const std::shared_ptr<CScheduleEl>& item) {
    if (!edit.notes) {
      open(item);
      return box();
    }
    control->setSelectedItem(item);
    planner()->EditNotes();
    QApplication::processEvents();
    return planner()->notesBox();
  }
  static QString textOf(const EditBox& edit, const CScheduleEl& item) {
    return edit.notes ? item.Notes() : item.DisplayText();
  }
};

// ---- The host asks for the box ----

class AskedFor : public OpenEditBox, public testing::WithParamInterface<EditBox> {};

// A host about to store or reload its items could not have an open box stored: after a click on
// a control that takes no focus (a tab bar) the box stayed open, the host stored the old text,
// and its reload closed the box over an item that was gone. SaveDisplayText stores the box of
// every view once and closes it; with no box open it does nothing.
TEST_P(AskedFor, SaveDisplayTextStoresTheOpenBoxOnce) {
  const EditBox& edit = GetParam();
  show(edit.view);
  log.clear();
  control->SaveDisplayText();
  EXPECT_EQ(log, QStringList());
  const std::shared_ptr<CScheduleEl> b = item(2);
  QWidget* const editor = openOver(edit, b);
  ASSERT_TRUE(editor->isVisible());
  type(QStringLiteral("typed"), true, editor);
  log.clear();
  control->SaveDisplayText();
  const QString told = (edit.notes ? QStringLiteral("AfterEditNotes") : QStringLiteral("AfterEditText")) + " 2 typed";
  EXPECT_EQ(log.join(u',').toStdString(), told.toStdString());
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(textOf(edit, *b).toStdString(), "typed");
  // Stored once: neither asking again nor leaving the item stores anything more.
  control->SaveDisplayText();
  control->setSelectedItem(item(3));
  QApplication::processEvents();
  EXPECT_EQ(log.join(u',').toStdString(), told.toStdString());
}

std::string editBoxName(const testing::TestParamInfo<EditBox>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Hosts, AskedFor, testing::ValuesIn(kEditBoxes), editBoxName);

// ---- The view stops showing an open box ----

// How the control stops being shown (the host acting as it does then), and how it is shown again.
struct Hiding {
  const char* name;
  std::function<void(QTabWidget&, Schedule&, const std::function<void()>& host)> hide;
  std::function<void(QTabWidget&, Schedule&)> show;
  friend void PrintTo(const Hiding& h, std::ostream* os) { *os << h.name; }
};
void clickTab(QTabWidget& tabs, int index) {
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(index).center());
}
const Hiding kHidings[] = {
    {"AnotherTab",
     [](QTabWidget& tabs, Schedule&, const std::function<void()>& host) {
       const auto connection = QObject::connect(&tabs, &QTabWidget::currentChanged, &tabs, host);
       clickTab(tabs, 1);
       QObject::disconnect(connection);
     },
     [](QTabWidget& tabs, Schedule&) { clickTab(tabs, 0); }},
    {"TheControlHidden",
     [](QTabWidget&, Schedule& control, const std::function<void()>& host) {
       control.hide();
       host();
     },
     [](QTabWidget&, Schedule& control) { control.show(); }},
    {"TheWindowHidden",
     [](QTabWidget& tabs, Schedule&, const std::function<void()>& host) {
       tabs.hide();
       host();
     },
     [](QTabWidget& tabs, Schedule&) { tabs.show(); }},
};

class HiddenView : public OpenEditBox, public testing::WithParamInterface<std::tuple<EditBox, Hiding, bool>> {};

// The month view and the day planner (its notes box too) dropped an open box when their page of a
// tab widget was left, the grid when its window was hidden: a host that reloads its items then
// lost the typed text, and no After event was raised; without a reload the planner showed the box
// again bound to nothing. Every box stores what was typed the moment its view stops showing it.
TEST_P(HiddenView, TheTypedTextIsStoredWhenTheViewStopsShowingTheBox) {
  const auto& [edit, hiding, reloads] = GetParam();
  putOnATab();
  show(edit.view);
  const std::shared_ptr<CScheduleEl> b = item(2);
  QWidget* const editor = openOver(edit, b);
  ASSERT_TRUE(editor->isVisible());
  type(QStringLiteral("typed"), true, editor);
  log.clear();
  hiding.hide(*tabs, *control, [&] {
    if (reloads) reload(*control->ScheduleItems());
  });
  QApplication::processEvents();
  const QString told = (edit.notes ? QStringLiteral("AfterEditNotes") : QStringLiteral("AfterEditText")) + " 2 typed";
  EXPECT_EQ(log.join(u',').toStdString(), told.toStdString());
  const std::shared_ptr<CScheduleEl> stored = reloads ? item(2) : b;
  ASSERT_TRUE(stored);
  EXPECT_EQ(textOf(edit, *stored).toStdString(), "typed");
  // Shown again, no box stands over the page, and leaving it stores nothing more.
  hiding.show(*tabs, *control);
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  control->setSelectedItem(item(3));
  QApplication::processEvents();
  EXPECT_EQ(log.join(u',').toStdString(), told.toStdString());
  EXPECT_EQ(item(1)->DisplayText(), QStringLiteral("A"));
  EXPECT_EQ(item(3)->DisplayText(), QStringLiteral("C"));
}

std::string hiddenViewName(const testing::TestParamInfo<HiddenView::ParamType>& info) {
  const auto& [edit, hiding, reloads] = info.param;
  return std::string(edit.name) + hiding.name + (reloads ? "AndReloaded" : "");
}

INSTANTIATE_TEST_SUITE_P(Hosts, HiddenView,
                         testing::Combine(testing::ValuesIn(kEditBoxes), testing::ValuesIn(kHidings), testing::Bool()),
                         hiddenViewName);

// ---- The host takes the item away while its box is open ----

class TakenAwayWhileOpen : public OpenEditBox, public testing::WithParamInterface<std::tuple<EditBox, TakeAway>> {};

// The day planner kept its boxes open over an item the host removed, cleared or reloaded: Enter
// then stored nothing while the typed text still showed. Every view closes the box: nothing is
// stored, no After event is raised, no other item changes.
TEST_P(TakenAwayWhileOpen, TheBoxClosesWhenTheHostTakesItsItemAway) {
  const auto& [edit, takeAway] = GetParam();
  show(edit.view);
  const std::shared_ptr<CScheduleEl> b = item(2);
  b->setNotes(QStringLiteral("b notes"));
  QApplication::processEvents();
  QWidget* const editor = openOver(edit, b);
  ASSERT_TRUE(editor->isVisible());
  type(QStringLiteral("typed"), true, editor);
  log.clear();
  takeAway.act(*control->ScheduleItems(), *b);
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  // Enter in a box left open would end it.
  if (editor->isVisible()) QTest::keyClick(editor, Qt::Key_Return, mode == vmcNormalDayTopTimeLeft ? Qt::ControlModifier : Qt::NoModifier);
  control->setSelectedItem(nullptr);
  QApplication::processEvents();
  EXPECT_EQ(log.filter(QStringLiteral("After")), QStringList());
  const QStringList kept{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  for (qint32 i = 1; i <= control->ScheduleItems()->Count(); ++i) {
    EXPECT_TRUE(kept.contains(item(i)->DisplayText())) << i;
    EXPECT_NE(item(i)->Notes(), QStringLiteral("typed")) << i;
  }
}

std::string takenAwayWhileOpenName(const testing::TestParamInfo<TakenAwayWhileOpen::ParamType>& info) {
  const auto& [edit, takeAway] = info.param;
  return std::string(edit.name) + takeAway.name;
}

INSTANTIATE_TEST_SUITE_P(Hosts, TakenAwayWhileOpen,
                         testing::Combine(testing::ValuesIn(kEditBoxes), testing::ValuesIn(kTakeAways)),
                         takenAwayWhileOpenName);

INSTANTIATE_TEST_SUITE_P(Views, InPlaceBoxInView, testing::ValuesIn(kViews), viewName);

}  // namespace
