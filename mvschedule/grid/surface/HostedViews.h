#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;
class CScheduleCol;
class CScheduleEl;
class CRoomCol;
class CScheduleAreaCol;
class CDirtyCache;
class CPrint;
class CPrinterCol;
class CPrinterParameter;
class DayPlannerEvents;
class MonthViewEvents;
class CHTMLParameters;
class CHTMLExport;

// What the Schedule control needs of the views it hosts for view modes 8 (month) and 9 (day
// planner). The control owns one of each as a hidden child and drives it through these members;
// the views raise their events to the control, which relays them.
class HostedView {
 public:
  virtual ~HostedView() = default;

  // The view's widget, parented to the control's.
  virtual QWidget* widget() = 0;
  // Sets one of the view's settings by its name in the view ("AllowAdd", "HeaderBackColor"...).
  virtual void setSetting(const char* name, const QVariant& value) = 0;
  virtual void SetMinMaxDate(double minDate, double maxDate) = 0;
  virtual void Refresh() = 0;
  // Stores the text of an open in-place box of the view in its item, raising the view's After
  // event, and closes the box; nothing when none is open.
  virtual void storeOpenBox() = 0;
  // The shared collections while the view is shown, none otherwise.
  virtual void setCollections(CScheduleCol* items, CRoomCol* rooms, CScheduleAreaCol* noDropAreas) = 0;
  virtual std::shared_ptr<CScheduleEl> SelectedItem() const = 0;
  virtual void setSelectedItem(const std::shared_ptr<CScheduleEl>& item) = 0;
  // The view's own layout cache; the control marks it dirty when it shows the view.
  virtual CDirtyCache& DirtyCache() = 0;
  // One notch of the mouse wheel over the control.
  virtual void ScrollDown() = 0;
  virtual void ScrollUp() = 0;
};

// The month view (view mode 8).
class HostedMonthView : public HostedView {
 public:
  // The month shown and its selected day.
  virtual qint32 Year() const = 0;
  virtual qint32 Month() const = 0;
  virtual qint32 SelDay() const = 0;
  virtual void setSelDay(qint32 day) = 0;
  virtual void SetCurDate(qint32 month, qint32 year) = 0;
  // The stored back (1) or fore (2) colour of a day cell; empty when none is stored.
  virtual QVariant GetMonthAttribute(qint32 dayIndex, qint32 attribute) const = 0;
  virtual void SetMonthAttribute(qint32 dayIndex, qint32 attribute, const QVariant& value) = 0;
  // The view's events, which the control relays as its own (owned by the view).
  virtual MonthViewEvents* events() = 0;
  // Prints the months of the dates from dtStartDate to dtEndDate with the job's settings; engine
  // is the control's running print engine (none outside a grid job), printers the control's list.
  // True when every page was printed.
  virtual bool GoPrint(double dtStartDate, double dtEndDate, CPrinterParameter& oPrinterParameters, CPrint* engine,
                       CPrinterCol& printers) = 0;
};

// The day-planner view (view mode 9).
class HostedDayPlanner : public HostedView {
 public:
  virtual double DisplayDate() const = 0;
  virtual void setDisplayDate(double date) = 0;
  virtual double SelectorStartTime() const = 0;
  virtual void setSelectorStartTime(double time) = 0;
  // The first visible row (from 1) and the number of rows in view.
  virtual qint32 TopRow() const = 0;
  virtual qint32 GetVisibleRowCount() = 0;
  // The time of day under a y coordinate of the view, or -2 outside its grid day.
  virtual double GetTimeFromCor(qint32 y) = 0;
  // Scrolls so that the time shown first is this one (-2: leave it).
  virtual void setTopTime(double time) = 0;
  // The planner's events, which the control relays as its own (owned by the planner).
  virtual DayPlannerEvents* events() = 0;
  // The planner's print command, with the same arguments as the month view's and the two times.
  virtual bool GoPrint(double dtStartDate, double dtEndDate, double dtStartTime, double dtEndTime,
                       CPrinterParameter& oPrinterParameters, CPrint* engine, CPrinterCol& printers) = 0;
  // View 9's HTML export: one page per day of the planner's range into the folder the parameters
  // name, with the export's start and done events; false when nothing was written.
  virtual bool ExportHTML(const CHTMLParameters& /*parameters*/, qint32 /*textDisplay*/, CHTMLExport& /*events*/) {
    return false;
  }
};

// Makes the hosted views of each new control. Until the views of the library are installed, a
// control has none and view modes 8 and 9 show an empty control.
struct HostedViewFactory {
  std::function<std::unique_ptr<HostedMonthView>(QWidget* parent)> month;
  std::function<std::unique_ptr<HostedDayPlanner>(QWidget* parent)> dayPlanner;

  static const HostedViewFactory& current();
  // Installs a factory (not owned); nullptr goes back to none. Returns the previous one.
  static const HostedViewFactory* install(const HostedViewFactory* factory);
};
