#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QVariant>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "mvschedule/grid/surface/HostedViews.h"
#include "mvschedule/grid/surface/MonthViewEvents.h"
#include "mvschedule/model/appointments/CDisplayItemCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/common/CDirtyCache.h"
#include "mvschedule/views/month/MonthLayout.h"

class CCategoryCol;
class CConflictCol;
class CContactEl;
class CTempFile;
template <class Box>
class ItemTextBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QTimer;
class RepeatButton;
class Schedule;
namespace mv {
class ClockTimer;
}
namespace mv {
class PropertyBag;
}

// A month calendar of six weeks by seven days listing each day's appointments as one-line entries,
// with a "more" marker on a day that holds more than fit. Works on its host's collections; inert
// until it has an appointment collection. Settings are reached by name (Setting / setSetting):
// setters normalise, store and redraw; getters answer the combined switches.
class ScheduleMonth : public QWidget, public HostedMonthView {
  Q_OBJECT

 public:
  explicit ScheduleMonth(QWidget* parent = nullptr);
  ~ScheduleMonth() override;

  // ---- HostedMonthView ----
  QWidget* widget() override { return this; }
  // Unknown names are ignored. The host's "BackColor"/"ForeColor" are the even-month colours.
  void setSetting(const char* name, const QVariant& value) override;
  // Date parts of both; a maximum before the minimum raises MvError 0x80040190 and changes nothing.
  void SetMinMaxDate(double minDate, double maxDate) override;
  // Redraws; nothing while AutoRedraw is False or there is no appointment collection.
  void Refresh() override;
  void storeOpenBox() override;
  void setCollections(CScheduleCol* items, CRoomCol* rooms, CScheduleAreaCol* noDropAreas) override;
  std::shared_ptr<CScheduleEl> SelectedItem() const override { return selected_; }
  // Selects the item (none clears) and raises SelectedItemChange.
  void setSelectedItem(const std::shared_ptr<CScheduleEl>& item) override;
  CDirtyCache& DirtyCache() override { return dirtyCache_; }
  // Next / previous month (one notch of the wheel).
  void ScrollDown() override { ScrollDownBy(false); }
  void ScrollUp() override { ScrollUpBy(false); }
  qint32 Year() const override;
  qint32 Month() const override;
  // The selected day, first moved into the shown month (0 or less: 1; past the end: the last day).
  qint32 SelDay() const override;
  // A changed day clears the selection, redraws and raises SelectedDateChanged.
  void setSelDay(qint32 day) override;
  // Shows that month; a month outside 1-12 or outside the range does nothing.
  void SetCurDate(qint32 month, qint32 year) override;
  // Day 1-31, attribute 1 (back) or 2 (fore): the number, or "" when unset; else an empty variant.
  QVariant GetMonthAttribute(qint32 day, qint32 attribute) const override;
  // "" or no value clears; a number is stored whole; a day outside 1-31, another attribute or a
  // non-numeric value is ignored.
  void SetMonthAttribute(qint32 day, qint32 attribute, const QVariant& value) override;
  MonthViewEvents* events() override { return events_; }
  // Prints the months of the two dates, one month per page as the view draws it with the month's
  // title above. Raised to the caller: dates that are no dates (408), a month outside the range
  // (9), a start after the end (400), a printer no one has (415); the view is unchanged then.
  // Refused (False) while printing. Without an engine the view uses one of its own. Afterwards the
  // view shows the month it showed before, at its size, with nothing selected.
  bool GoPrint(double dtStartDate, double dtEndDate, CPrinterParameter& oPrinterParameters, CPrint* engine,
               CPrinterCol& printers) override;
  // Set while GoPrint draws the pages: no selection is drawn and no scroll, date or selection
  // events are raised.
  bool IsPrinting() const { return printing_; }

  // ---- Settings ----
  // The getter's answer; AllowDblClickAdd, AllowInPlaceEdit, AllowCopy and AllowInterWindowDrop
  // come combined with AllowAdd / AllowEdit / AllowMove; HeaderFont is Font while unset. An
  // unknown name gives an empty variant.
  QVariant Setting(const char* name) const;
  // The value as stored, without combination.
  QVariant StoredSetting(const char* name) const;
  QFont Font() const { return font_; }

  // ---- Navigation ----
  double MinDate() const { return minDate_; }
  double MaxDate() const { return maxDate_; }
  // Date parts. A minimum after MaxDate raises MvError text 401; a maximum before MinDate text 403,
  // after 1 January 2400 text 420; nothing changes then.
  void setMinDate(double value);
  void setMaxDate(double value);
  // To the first / last month of the range with all, else one month.
  void ScrollUpBy(bool all);
  void ScrollDownBy(bool all);
  // The date of Year, Month, SelDay.
  double GetCurrentDate() const;

  // ---- Layout and hit tests (pixels of the surface "picScreen") ----
  const MonthLayout& layout() const { return *layout_; }
  QWidget* surface() const { return surface_; }
  qint32 GetDateFromCor(qint32 x, qint32 y) const { return layout_->dayAt(x, y); }
  qint32 GetDateHeaderFromCor(qint32 x, qint32 y, QRect* strip = nullptr) const {
    return layout_->dayHeaderAt(x, y, strip);
  }
  std::shared_ptr<CDisplayItemEl> GetItemFromCor(qint32 x, qint32 y) const;
  // The entries and markers of the last redraw, and each day's item count (day 1-31).
  const CDisplayItemCol& DisplayItems() const { return displayItems_; }
  const CMoreApptCorCol& MoreMarkers() const { return markers_; }
  int DayItemCount(int day) const { return day >= 1 && day <= 31 ? dayCounts_[day - 1] : 0; }
  // The surface as drawn by the last redraw.
  const QPixmap& canvas() const { return canvas_; }
  // The surface drawn afresh at a pixel density (for pictures and printing checks).
  QImage picture(qreal dpr);

  // ---- Drag and drop (MonthDrag.cpp) ----
  // The overlap groups of the appointment collection; none while it is unset.
  CConflictCol* Conflicts() const;
  // The format of a dragged object's length in minutes (23729).
  qint32 OLEDragFormat() const;
  // Whether no no-drop area covers any DefaultLength-minute slot of the span, a partial last slot
  // included. With timeOnly only the time counts (any date, any room); otherwise the date, the
  // room (its position) and the time of each slot.
  bool IsEnabledAreaByValues(double date, qint32 room, double time, qint32 length, bool timeOnly = false);
  enum class DragStep { Enter, Over, Leave };
  // The surface's drag events: the effect for data at a point (0 none, 1 copy, 2 move); offered
  // are the actions the source allows, ctrl whether Ctrl is held.
  qint32 dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y, DragStep step);
  // The effect a drop took; none where the drag-over would now refuse the point (no day, a day
  // outside MinDate..MaxDate, a no-drop area), whatever it answered before the month changed.
  qint32 drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y);
  // The cells framed under a drag: the days of the shown month the item would be listed on, the
  // day under the pointer for other data; empty while none is drawn.
  QRegion dragOutline() const;
  // The drag tip label (hidden while no tip shows).
  QLabel* dragTip() const { return lblToolTip_; }

  // ---- Handles and release ----
  // The text with a closing field separator added when it has none, encoded as the drag records of
  // the library are; the empty array after an error, which is shown.
  QByteArray CreateByteArray(const QString& sText) const;
  // The day grid "picScreen": the window that takes the pointer, drops and tips.
  QWidget* hwnd() const { return surface_; }
  QWidget* GetHwnd() const { return hwnd(); }
  // Lets go of the host's rooms, appointments and no-drop areas and of the selection, without
  // events: the view is inert afterwards, draws no entry, marker or picture of them and forgets its
  // layout cache. Temp files of earlier drags are deleted; those of a drag still under way stay for
  // its target and go when it ends.
  void CleanUp();

  // ---- Stored properties ----
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

  // ---- Commands ----
  // Adds an item on the selected day (x, y -1) or on the day under the point, and opens its dialog
  // where adding by dialog is allowed; the item when it stayed (a cancelled dialog takes it out, a
  // modeless one may still be open), else none. A contact as source fills the item (subject
  // "First Last", category, notes, fields).
  std::shared_ptr<CScheduleEl> MakeDefaultAppt(qint32 x, qint32 y, qint32 length,
                                               const std::shared_ptr<CContactEl>& contact = nullptr);
  // Opens the more-appointments list of the marker; a chosen item is opened and DblClick raised.
  void DisplayMoreAppointments(const CMoreApptCorEl& marker);

 signals:
  // The view's own month printing: raised on the view, not relayed by a hosting control.
  void PrintStart(bool& Cancel);
  // The share of the pages drawn (0 to 99), raised only when it grew; connect directly.
  void PrintProgess(qint32 Percent, bool& Cancel);
  void PrintDone();
  void PrintCancel();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class MonthSurface;
  struct Settings;
  void relayout();
  void drawAll(QPainter& painter, const QSize& size);
  void drawDays(QPainter& painter);
  void drawAppts(QPainter& painter);
  void drawItem(QPainter& painter, const CDisplayItemEl& entry, bool selected);
  void drawHeaderTitle();
  // The "more appointments" marker, 13 x 7 pixels, drawn at 2x in the given colour.
  static QPixmap moreMarker(const QColor& color);
  void applySetting(int index, const QVariant& value);
  void setMonthPosition(int position);
  void updateButtons();
  void validateSelDay();
  int monthsInRange() const;
  int lineHeight() const;
  MonthLayout::Input layoutInput(const QSize& size) const;
  void goAddEdit(qint32 index);
  void saveDisplayText();
  // Prepares the box over the entry and starts its delay; False when the item may not be edited
  // or the host refused.
  bool startEditBox(const CDisplayItemEl& entry);
  void showEditBox();
  bool itemsSet() const { return items_ != nullptr; }
  void queueRefresh();
  void repaintSelection();

  // Surface events.
  void pressed(QMouseEvent* event);
  void released(QMouseEvent* event);
  void moved(QMouseEvent* event);
  void doubleClicked(QMouseEvent* event);
  bool keyPressed(QKeyEvent* event);
  void keyReleased(QKeyEvent* event);
  void moveToDay(int target);

  // Drag and drop (MonthDrag.cpp).
  struct DragState;
  struct DragTicket;
  struct DropTarget;
  void setupDrag();
  Schedule* host() const;
  void armDrag(bool ctrl);
  void onHoldToDrag();
  void runDrag(qint32 operation);
  QByteArray supplyDragData(DragTicket& ticket, int format);
  void completeDrag(DragTicket& ticket, Qt::DropAction action);
  void onDragScroll();
  void onTipTimer();
  void hideDragTip();
  bool showDragTip(const DropTarget& target, qint32 kind, qint32 operation, qint32& effect, qint32 x, qint32 y);
  void drawDragOutline(const DropTarget& target);
  void eraseDragOutline();
  qint32 clampLength(qint64 length) const;
  qint32 defaultLength() const;
  double dayDate(qint32 day) const;
  DropTarget dropTarget(const QMimeData* data, qint32 x, qint32 y);
  qint32 dropAppointment(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y, double date);
  qint32 dropListObject(const QMimeData* data, Qt::DropActions offered, bool task, qint32 x, qint32 y, qint32 day);
  qint32 dropOther(const QMimeData* data, qint32 x, qint32 y, qint32 day);
  bool RescheduleAppt(qint32 x, qint32 y, double newDate, bool copy, qint32 operation, qint32& effect,
                      CTempFile& file);

  MonthViewEvents* events_;
  std::unique_ptr<Settings> s_;
  QFont font_;
  std::optional<QFont> headerFont_;
  QPixmap background_;
  CDirtyCache dirtyCache_;
  CScheduleCol* items_ = nullptr;
  CRoomCol* rooms_ = nullptr;
  CScheduleAreaCol* noDropAreas_ = nullptr;
  std::vector<QMetaObject::Connection> itemConnections_;
  std::shared_ptr<CScheduleEl> selected_;
  double minDate_ = 0;
  double maxDate_ = 0;
  int position_ = 0;  // months from MinDate's month
  int selDay_ = 1;
  std::array<QString, 31> backAttr_;
  std::array<QString, 31> foreAttr_;
  std::array<int, 31> dayCounts_{};
  std::unique_ptr<MonthLayout> layout_;
  CDisplayItemCol displayItems_;
  CMoreApptCorCol markers_;
  std::vector<std::weak_ptr<CScheduleEl>> placed_;  // items whose Coordinates the last redraw set
  QPixmap canvas_;
  bool refreshQueued_ = false;
  bool inLayout_ = false;
  bool holdRedraw_ = false;
  bool ignoreScroll_ = false;
  bool printing_ = false;

  // Pointer bookkeeping.
  QPoint pressPoint_;
  QPoint releasePoint_;
  qint16 releaseButton_ = 0;
  qint16 releaseShift_ = 0;
  bool pressOutside_ = false;
  std::weak_ptr<CScheduleEl> selectedAtPress_;

  std::unique_ptr<DragState> drag_;
  // The context of every pending drag completion: a member, so none runs once the view is going.
  std::unique_ptr<QObject> dragLife_ = std::make_unique<QObject>();
  std::unique_ptr<CTempFile> tempFile_;
  mv::ClockTimer* holdTimer_;    // Timer1: the hold before a drag starts
  mv::ClockTimer* scrollTimer_;  // Timer2: a month per tick while a drag rests at an edge
  mv::ClockTimer* tipTimer_;     // Timer3: hides the drag tip
  QLabel* lblToolTip_;

  QWidget* header_;
  QWidget* picHeader_;
  RepeatButton* prev_;
  RepeatButton* next_;
  QWidget* surface_;
  QLineEdit* txtBox_;
  // The in-place edit: the item txtBox edits, or will once its delay (Timer4) ends.
  std::unique_ptr<ItemTextBox<QLineEdit>> text_;
  QTimer* editTimer_;
  QPixmap more_;
  // The host's category bars as the last redraw found them.
  qint32 barWidth_ = 0;
  std::vector<QColor> barColors_;
  const CCategoryCol* categories_ = nullptr;
};

// Makes a ScheduleMonth the month view of every Schedule created from now on (done once when the
// library loads).
void installMonthView();
