/*
 * Stands in for the month view and day planner that a control hosts, so a test can run the control
 * without the real views. Values the control sets land in public fields, most getters answer from
 * those same fields, and a test may write them beforehand to choose an answer. ScopedFakeViews has
 * to exist before the control is made, since its factory builds the fakes and keeps plain pointers
 * to them. Its destructor puts the earlier factory back.
 */
#pragma once

#include <QHash>
#include <QPair>
#include <functional>
#include <QWidget>
#include <memory>
#include <vector>

#include "mvschedule/grid/surface/DayPlannerEvents.h"
#include "mvschedule/grid/surface/HostedViews.h"
#include "mvschedule/grid/surface/MonthViewEvents.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CDirtyCache.h"
#include "platform/OleDate.h"

// Hosted views that record what the control hands them; a test raises a view's events through
// its events object (emit view->raised.DayClick(...)).
template <class Base>
class FakeHostedView : public Base {
 public:
  // The widget belongs to its Qt parent; the fake only keeps the pointer, so widget() is valid no
  // longer than that parent.
  explicit FakeHostedView(QWidget* parent) : widget_(new QWidget(parent)) {}

  QWidget* widget() override { return widget_; }
  // The name is copied into the key, and a repeated name overwrites the earlier value, so only the
  // latest setting can be checked.
  void setSetting(const char* name, const QVariant& value) override { settings.insert(QByteArray(name), value); }
  void SetMinMaxDate(double minDate, double maxDate) override {
    this->minDate = minDate;
    this->maxDate = maxDate;
  }
  void Refresh() override { ++refreshes; }
  void storeOpenBox() override {}
  void setCollections(CScheduleCol* items, CRoomCol* rooms, CScheduleAreaCol* noDropAreas) override {
    this->items = items;
    this->rooms = rooms;
    this->noDropAreas = noDropAreas;
  }
  std::shared_ptr<CScheduleEl> SelectedItem() const override { return selected; }
  void setSelectedItem(const std::shared_ptr<CScheduleEl>& item) override { selected = item; }
  CDirtyCache& DirtyCache() override { return cache; }
  void ScrollDown() override { ++scrolledDown; }
  void ScrollUp() override { ++scrolledUp; }

  QHash<QByteArray, QVariant> settings;
  double minDate = 0;
  double maxDate = 0;
  int refreshes = 0;
  int scrolledDown = 0;
  int scrolledUp = 0;
  CScheduleCol* items = nullptr;
  CRoomCol* rooms = nullptr;
  CScheduleAreaCol* noDropAreas = nullptr;
  std::shared_ptr<CScheduleEl> selected;
  CDirtyCache cache;
  // What each GoPrint was handed, and what it answers.
  struct PrintCall {
    // The pointers are borrowed from the caller of GoPrint, so a test may follow them only while
    // those objects still exist.
    double startDate, endDate, startTime, endTime;
    CPrinterParameter* parameters;
    CPrint* engine;
    CPrinterCol* printers;
  };
  std::vector<PrintCall> printed;
  // GoPrint reports failure until a test sets this to true.
  bool printResult = false;

 private:
  QWidget* widget_;
};

class FakeMonthView : public FakeHostedView<HostedMonthView> {
 public:
  using FakeHostedView::FakeHostedView;
  qint32 Year() const override { return year; }
  qint32 Month() const override { return month; }
  qint32 SelDay() const override { return day; }
  void setSelDay(qint32 value) override { day = value; }
  // The month comes first here. The selected day is left alone and no event is raised, so day 31
  // stays 31 after a move to February.
  void SetCurDate(qint32 m, qint32 y) override {
    month = m;
    year = y;
  }
  // A day and attribute pair that was never set gives an invalid QVariant.
  QVariant GetMonthAttribute(qint32 dayIndex, qint32 attribute) const override {
    return attributes.value({dayIndex, attribute});
  }
  void SetMonthAttribute(qint32 dayIndex, qint32 attribute, const QVariant& value) override {
    attributes.insert({dayIndex, attribute}, value);
  }
  MonthViewEvents* events() override { return &raised; }
  bool GoPrint(double dtStartDate, double dtEndDate, CPrinterParameter& oPrinterParameters, CPrint* engine,
               CPrinterCol& printers) override {
    // This GoPrint takes no times, so both time slots get -2, the value FakeDayPlanner also starts
    // its times with.
    printed.push_back({dtStartDate, dtEndDate, -2, -2, &oPrinterParameters, engine, &printers});
    return printResult;
  }
  // The day planner's displayDate starts on the same fixed day, so results do not depend on the
  // clock.
  qint32 year = 2002, month = 1, day = 1;
  QHash<QPair<qint32, qint32>, QVariant> attributes;
  MonthViewEvents raised;
};

class FakeDayPlanner : public FakeHostedView<HostedDayPlanner> {
 public:
  using FakeHostedView::FakeHostedView;
  double DisplayDate() const override { return displayDate; }
  void setDisplayDate(double date) override { displayDate = date; }
  double SelectorStartTime() const override { return selectorTime; }
  void setSelectorStartTime(double time) override { selectorTime = time; }
  qint32 TopRow() const override { return topRow; }
  qint32 GetVisibleRowCount() override { return visibleRows; }
  // Calling an empty std::function would throw, hence the test before the call; without timeAt the
  // answer is -2.
  double GetTimeFromCor(qint32 y) override { return timeAt ? timeAt(y) : -2; }
  void setTopTime(double time) override { topTime = time; }
  DayPlannerEvents* events() override { return &raised; }
  bool GoPrint(double dtStartDate, double dtEndDate, double dtStartTime, double dtEndTime,
               CPrinterParameter& oPrinterParameters, CPrint* engine, CPrinterCol& printers) override {
    printed.push_back({dtStartDate, dtEndDate, dtStartTime, dtEndTime, &oPrinterParameters, engine, &printers});
    return printResult;
  }
  double displayDate = mv::OleDate::fromDate(QDate(2002, 1, 1));
  double selectorTime = -2;
  qint32 topRow = 1;
  qint32 visibleRows = 0;
  double topTime = -2;
  std::function<double(qint32)> timeAt;
  DayPlannerEvents raised;
};

// Installs fake views for the controls made while it lives, and remembers the last ones made.
class ScopedFakeViews {
 public:
  ScopedFakeViews() {
    factory_.month = [this](QWidget* parent) {
      auto view = std::make_unique<FakeMonthView>(parent);
      // The caller receives ownership, so this pointer dangles once the control drops the view. A
      // second control made in the same scope replaces it.
      month = view.get();
      return std::unique_ptr<HostedMonthView>(std::move(view));
    };
    factory_.dayPlanner = [this](QWidget* parent) {
      auto view = std::make_unique<FakeDayPlanner>(parent);
      dayPlanner = view.get();
      return std::unique_ptr<HostedDayPlanner>(std::move(view));
    };
    // The factory is installed by address and its functions capture this, which is why the object
    // cannot be copied. Nested scopes must end in reverse order to restore the right factory.
    previous_ = HostedViewFactory::install(&factory_);
  }
  ~ScopedFakeViews() { HostedViewFactory::install(previous_); }
  ScopedFakeViews(const ScopedFakeViews&) = delete;
  ScopedFakeViews& operator=(const ScopedFakeViews&) = delete;

  FakeMonthView* month = nullptr;
  FakeDayPlanner* dayPlanner = nullptr;

 private:
  HostedViewFactory factory_;
  const HostedViewFactory* previous_ = nullptr;
};
