#pragma once

#include <QByteArray>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "mvschedule/grid/surface/ScheduleConstants.h"
#include "mvschedule/model/resources/RoomResolver.h"

class CAppointmentDetailCol;
class CCategoryCol;
class CCategoryEl;
class CConflictCol;
class CContactEl;
class CHTMLParameters;
class CPrinterCol;
class CPrinterParameter;
class CProviderCol;
class CProviderEl;
class CRecurrence;
class CRoomCol;
class CScheduleAreaCol;
class CScheduleCol;
class CScheduleEl;
class CScheduleLineCol;
class CTaskEl;
class CXMLParameters;
class ScheduleContext;
namespace mv {
class ImageList;
class PropertyBag;
}  // namespace mv

// The schedule control: appointments on a grid of days, rooms and times in ten view modes, with
// the collections it owns, its events and its settings.
//
// A new control carries the design defaults of a control just placed on a form: two rooms "Room1"
// and "Room2" (in the user's language), the dates of 2002 and view mode 0.
//
// Events are signals; by-reference arguments (Cancel, prompt texts, colours a handler changes) must
// be connected directly. While EventsFrozen is True the control raises none of them except
// AfterFind, DefaultDialogCancelClick, PropertiesCustomButtonClick, BeforeDragTip, Repaint,
// BeforeDateHeaderDraw, BeforeRoomHeaderDraw, WhileHorizontalScrolling, WhileVerticalScrolling,
// EventHeaderClick, DragDropContact, DragDropTask and DragDropOtherObject.
//
// Setters called while the control prints return without storing. Errors raised to the caller are
// mv::MvError; other failures are shown in the shared error box (module "Schedule", the member's
// name followed by " [Get]", " [Let]" or " [Set]") and the member returns.
class Schedule : public QWidget, public RoomResolver {
  Q_OBJECT
  Q_MOC_INCLUDE("mvschedule/model/appointments/CScheduleCol.h")
  Q_MOC_INCLUDE("mvschedule/model/resources/CCategoryCol.h")
  Q_MOC_INCLUDE("mvschedule/model/resources/CProviderCol.h")
  Q_MOC_INCLUDE("mvschedule/model/resources/CRoomCol.h")
  Q_MOC_INCLUDE("mvschedule/model/resources/CScheduleAreaCol.h")
  Q_MOC_INCLUDE("mvschedule/model/resources/CScheduleLineCol.h")

 public:
  explicit Schedule(QWidget* parent = nullptr);
  // A control a host loads again: created, then given the settings, rooms and categories the bag
  // holds (keys missing from the bag take their defaults; no design-default rooms). Read failures
  // are shown in the error box and the rest of the control is set up all the same.
  explicit Schedule(const mv::PropertyBag& bag, QWidget* parent = nullptr);
  ~Schedule() override;
  // Writes the persisted settings, the rooms, the categories and the category groups into the
  // bag: what the getters answer, fonts at their unzoomed sizes, pictures as PNG bytes, values
  // equal to their defaults left out. On a failure (shown in the error box) the bag is left as it
  // was and the result is False.
  bool WriteProperties(mv::PropertyBag& bag) const;
  // Ends the control before it is destroyed: stops its timers, drops the selection and empties its
  // collections without events. The destructor calls it; a second call does nothing.
  void Terminate();

  // ---- Object model and utilities ----

  // The collections the control owns, the same objects for its whole life.
  Q_PROPERTY(CScheduleCol* ScheduleItems READ ScheduleItems)
  CScheduleCol* ScheduleItems() const;
  Q_PROPERTY(CRoomCol* Rooms READ Rooms)
  CRoomCol* Rooms() const;
  // Named with text 309 ("Categories") at creation.
  Q_PROPERTY(CCategoryCol* Categories READ Categories)
  CCategoryCol* Categories() const;
  // Named with text 344 ("Providers") at creation.
  Q_PROPERTY(CProviderCol* Providers READ Providers)
  CProviderCol* Providers() const;
  Q_PROPERTY(CScheduleLineCol* ScheduleLines READ ScheduleLines)
  CScheduleLineCol* ScheduleLines() const;
  // New no-drop areas are red (&H000000FF), new outside areas green (&H0000FF00).
  Q_PROPERTY(CScheduleAreaCol* NoDropAreas READ NoDropAreas)
  CScheduleAreaCol* NoDropAreas() const;
  Q_PROPERTY(CScheduleAreaCol* OutsideAreas READ OutsideAreas)
  CScheduleAreaCol* OutsideAreas() const;
  // The overlap groups of ScheduleItems.
  CConflictCol* Conflicts() const;
  // The installed printers, in the system's order (filled when the control loads its settings).
  CPrinterCol* SchedulePrinters() const;
  // True when the items, the categories or the rooms changed; False clears all three, True does
  // nothing.
  Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
  bool IsDirty() const;
  void setIsDirty(bool value);
  // The drag-data bytes of a text, for hosts that fill custom drag data in the drag events.
  QByteArray CreateByteArray(const QString& sText) const;
  // Shows the library's About box modally.
  void AboutBox();
  // The position of the room a text names among Rooms (by name without regard to case, or by a
  // numeric position); 0 when none. What the area collections ask of their control.
  Q_INVOKABLE qint32 ResolveRoom(const QString& room) const override;

  // ---- Selection ----

  // The selected item (none by default). In views 8 and 9 the hosted view's. Setting raises
  // SelectedItemChange, also for the item already selected (in the grid views); in the grid views
  // only the item losing its highlight and the one getting it are painted again.
  std::shared_ptr<CScheduleEl> SelectedItem() const;
  void setSelectedItem(const std::shared_ptr<CScheduleEl>& item);
  // The date, room and time of the selector's first cell: -3, 0 and -2 where the view has no such
  // axis or AllowSelector is False. Setting a value outside the range changes nothing.
  Q_PROPERTY(double SelectorStartDate READ SelectorStartDate WRITE setSelectorStartDate)
  double SelectorStartDate() const;
  void setSelectorStartDate(double value);
  Q_PROPERTY(qint32 SelectorStartRoom READ SelectorStartRoom WRITE setSelectorStartRoom)
  qint32 SelectorStartRoom() const;
  void setSelectorStartRoom(qint32 value);
  Q_PROPERTY(double SelectorStartTime READ SelectorStartTime WRITE setSelectorStartTime)
  double SelectorStartTime() const;
  void setSelectorStartTime(double value);
  // The selector's length in cells; 0 while AllowSelector is False.
  Q_PROPERTY(qint32 SelectorCellLength READ SelectorCellLength WRITE setSelectorCellLength)
  qint32 SelectorCellLength() const;
  void setSelectorCellLength(qint32 value);
  // Height of the all-day band in pixels in views 0 to 2 while AllowEventHeader is True (as many
  // item rows as the all-day items in view need, and half a row), else 0.
  Q_PROPERTY(qint32 EventHeaderHeight READ EventHeaderHeight)
  qint32 EventHeaderHeight() const;
  // Sets MinDate and MaxDate in one step (max before min raises text 400) and lays the view out
  // again.
  void SetMinMaxDate(double dtMinDate, double dtMaxDate);

  // ---- Time frame and view ----

  // First day of the range (date part); default 1 January 2002. Later than MaxDate raises text 401.
  Q_PROPERTY(double MinDate READ MinDate WRITE setMinDate)
  double MinDate() const;
  void setMinDate(double value);

  // Last day of the range (date part); default 31 December 2002. Before MinDate raises text 403, after 1 January 2400 text 420.
  Q_PROPERTY(double MaxDate READ MaxDate WRITE setMaxDate)
  double MaxDate() const;
  void setMaxDate(double value);

  // First time of the day as "hh:nn AM/PM" or "hh:nn" text; default midnight. Not a time: "Invalid property value!"; minutes or seconds: text 402. Cuts DayLength to end by midnight.
  Q_PROPERTY(QString StartTime READ StartTime WRITE setStartTime)
  QString StartTime() const;
  void setStartTime(const QString& value);

  // Hours per day, 1 to 24 (default 24; a stored value <= 0 reads 1). Outside 1..24 raises error 9 (text 404); past midnight text 405.
  Q_PROPERTY(qint32 DayLength READ DayLength WRITE setDayLength)
  qint32 DayLength() const;
  void setDayLength(qint32 value);

  // Minutes per slot (default 30); values not in the enumeration become 30.
  Q_PROPERTY(ScheduleIncrementConstants ScheduleIncrement READ ScheduleIncrement WRITE setScheduleIncrement)
  ScheduleIncrementConstants ScheduleIncrement() const;
  void setScheduleIncrement(ScheduleIncrementConstants value);

  // The view mode (default 0); outside 0..9 becomes 0. Raises ViewModeChange on every assignment.
  Q_PROPERTY(ViewModeConstants ViewMode READ ViewMode WRITE setViewMode)
  ViewModeConstants ViewMode() const;
  void setViewMode(ViewModeConstants value);

  // Zoom in percent, 25 to 200 in steps of 25 (default 100); below 25 or above 200 becomes 100.
  Q_PROPERTY(qint32 Zoom READ Zoom WRITE setZoom)
  qint32 Zoom() const;
  void setZoom(qint32 value);

  // Unzoomed column width in pixels (default 60), never below the smallest column width; raises AfterColumnResize on every assignment.
  Q_PROPERTY(qint32 ColumnWidth READ ColumnWidth WRITE setColumnWidth)
  qint32 ColumnWidth() const;
  void setColumnWidth(qint32 value);

  // Unzoomed row height in pixels (default twice the base size of Font), never below the smallest row height; raises AfterRowResize on every assignment.
  Q_PROPERTY(qint32 RowHeight READ RowHeight WRITE setRowHeight)
  qint32 RowHeight() const;
  void setRowHeight(qint32 value);

  // Fit the column width to the window on every refresh; default False.
  Q_PROPERTY(bool AutoColumnFit READ AutoColumnFit WRITE setAutoColumnFit)
  bool AutoColumnFit() const;
  void setAutoColumnFit(bool value);

  // Fit the row height to the window on every refresh; default False.
  Q_PROPERTY(bool AutoRowFit READ AutoRowFit WRITE setAutoRowFit)
  bool AutoRowFit() const;
  void setAutoRowFit(bool value);

  // The horizontal scroll bar takes no space; default False.
  Q_PROPERTY(bool NoHorzScroll READ NoHorzScroll WRITE setNoHorzScroll)
  bool NoHorzScroll() const;
  void setNoHorzScroll(bool value);

  // The vertical scroll bar takes no space; default False.
  Q_PROPERTY(bool NoVertScroll READ NoVertScroll WRITE setNoVertScroll)
  bool NoVertScroll() const;
  void setNoVertScroll(bool value);

  // Show scroll bars at all; default True.
  Q_PROPERTY(bool AllowScrollBars READ AllowScrollBars WRITE setAllowScrollBars)
  bool AllowScrollBars() const;
  void setAllowScrollBars(bool value);

  // First day of the week: 0 the system's, 1 Sunday to 7 Saturday (default 0); other values become 1.
  Q_PROPERTY(qint32 FirstDayOfWeek READ FirstDayOfWeek WRITE setFirstDayOfWeek)
  qint32 FirstDayOfWeek() const;
  void setFirstDayOfWeek(qint32 value);

  // Tab of the left margin: 1 categories, 2 providers; reads 0 unless a provider time column is shown, and 1 for any other stored value.
  Q_PROPERTY(qint32 SelTab READ SelTab WRITE setSelTab)
  qint32 SelTab() const;
  void setSelTab(qint32 value);

  // ---- Behaviour switches and dialog settings ----

  // The user may add items; default True.
  Q_PROPERTY(bool AllowAdd READ AllowAdd WRITE setAllowAdd)
  bool AllowAdd() const;
  void setAllowAdd(bool value);

  // The appointment dialog opens for an item the user just added; default True.
  Q_PROPERTY(bool AllowAddDialog READ AllowAddDialog WRITE setAllowAddDialog)
  bool AllowAddDialog() const;
  void setAllowAddDialog(bool value);

  // Adding by dragging over empty cells; default True; reads False while AllowAdd is False.
  Q_PROPERTY(bool AllowAddDrag READ AllowAddDrag WRITE setAllowAddDrag)
  bool AllowAddDrag() const;
  void setAllowAddDrag(bool value);

  // Adding by double-clicking an empty cell; default True; reads False while AllowAdd is False.
  Q_PROPERTY(bool AllowDblClickAdd READ AllowDblClickAdd WRITE setAllowDblClickAdd)
  bool AllowDblClickAdd() const;
  void setAllowDblClickAdd(bool value);

  // The user may open an item's editor; default True.
  Q_PROPERTY(bool AllowEdit READ AllowEdit WRITE setAllowEdit)
  bool AllowEdit() const;
  void setAllowEdit(bool value);

  // An edit box over a clicked item edits its text; default True; reads False while AllowEdit is False.
  Q_PROPERTY(bool AllowInPlaceEdit READ AllowInPlaceEdit WRITE setAllowInPlaceEdit)
  bool AllowInPlaceEdit() const;
  void setAllowInPlaceEdit(bool value);

  // The Delete key removes the selected item; default True.
  Q_PROPERTY(bool AllowDelete READ AllowDelete WRITE setAllowDelete)
  bool AllowDelete() const;
  void setAllowDelete(bool value);

  // Items may be moved by drag and drop; default True.
  Q_PROPERTY(bool AllowMove READ AllowMove WRITE setAllowMove)
  bool AllowMove() const;
  void setAllowMove(bool value);

  // Items may be copied by drag and drop; default True; reads False while AllowMove is False.
  Q_PROPERTY(bool AllowCopy READ AllowCopy WRITE setAllowCopy)
  bool AllowCopy() const;
  void setAllowCopy(bool value);

  // Edges of an item the user may drag (default 2, the end edge); values outside 0..3 become 0.
  Q_PROPERTY(ItemResizingConstants AllowItemResizing READ AllowItemResizing WRITE setAllowItemResizing)
  ItemResizingConstants AllowItemResizing() const;
  void setAllowItemResizing(ItemResizingConstants value);

  // Dragging a column edge; default True; reads False while AutoColumnFit is True.
  Q_PROPERTY(bool AllowColumnResizing READ AllowColumnResizing WRITE setAllowColumnResizing)
  bool AllowColumnResizing() const;
  void setAllowColumnResizing(bool value);

  // Dragging a row edge; default True; reads False while AutoRowFit is True.
  Q_PROPERTY(bool AllowRowResizing READ AllowRowResizing WRITE setAllowRowResizing)
  bool AllowRowResizing() const;
  void setAllowRowResizing(bool value);

  // Items may be dragged into and out of the all-day band; default True.
  Q_PROPERTY(bool AllowEventDrag READ AllowEventDrag WRITE setAllowEventDrag)
  bool AllowEventDrag() const;
  void setAllowEventDrag(bool value);

  // Items dragged from another window may be dropped; default True.
  Q_PROPERTY(bool AllowInterWindowDrop READ AllowInterWindowDrop WRITE setAllowInterWindowDrop)
  bool AllowInterWindowDrop() const;
  void setAllowInterWindowDrop(bool value);

  // Other data may be dropped (the OtherObject drag events); default False.
  Q_PROPERTY(bool AllowOtherDrops READ AllowOtherDrops WRITE setAllowOtherDrops)
  bool AllowOtherDrops() const;
  void setAllowOtherDrops(bool value);

  // Contacts may be dropped; default False.
  Q_PROPERTY(bool AllowContactDrops READ AllowContactDrops WRITE setAllowContactDrops)
  bool AllowContactDrops() const;
  void setAllowContactDrops(bool value);

  // Tasks may be dropped; default False.
  Q_PROPERTY(bool AllowTaskDrops READ AllowTaskDrops WRITE setAllowTaskDrops)
  bool AllowTaskDrops() const;
  void setAllowTaskDrops(bool value);

  // An item may be dragged out as a saved schedule file; default False.
  Q_PROPERTY(bool AllowDragToFile READ AllowDragToFile WRITE setAllowDragToFile)
  bool AllowDragToFile() const;
  void setAllowDragToFile(bool value);

  // Saved schedule files may be dropped in; default False.
  Q_PROPERTY(bool AllowDragFromFile READ AllowDragFromFile WRITE setAllowDragFromFile)
  bool AllowDragFromFile() const;
  void setAllowDragFromFile(bool value);

  // Ctrl+F opens the find dialog; default False.
  Q_PROPERTY(bool AllowFind READ AllowFind WRITE setAllowFind)
  bool AllowFind() const;
  void setAllowFind(bool value);

  // The appointment dialog shows the item's attached files; default False.
  Q_PROPERTY(bool AllowFiles READ AllowFiles WRITE setAllowFiles)
  bool AllowFiles() const;
  void setAllowFiles(bool value);

  // The appointment dialog's previous and next buttons are enabled; default True.
  Q_PROPERTY(bool AllowBrowse READ AllowBrowse WRITE setAllowBrowse)
  bool AllowBrowse() const;
  void setAllowBrowse(bool value);

  // The appointment dialog offers recurrence; default True.
  Q_PROPERTY(bool AllowRecurrences READ AllowRecurrences WRITE setAllowRecurrences)
  bool AllowRecurrences() const;
  void setAllowRecurrences(bool value);

  // The appointment dialog shows the extra fields; default False.
  Q_PROPERTY(bool AllowExtraFields READ AllowExtraFields WRITE setAllowExtraFields)
  bool AllowExtraFields() const;
  void setAllowExtraFields(bool value);

  // Items spanning several days are shown as activities; default False.
  Q_PROPERTY(bool AllowActivities READ AllowActivities WRITE setAllowActivities)
  bool AllowActivities() const;
  void setAllowActivities(bool value);

  // The keyboard selector; default True.
  Q_PROPERTY(bool AllowSelector READ AllowSelector WRITE setAllowSelector)
  bool AllowSelector() const;
  void setAllowSelector(bool value);

  // An arrow in the time margin points at the selector's time; default False; reads False while AllowSelector is False.
  Q_PROPERTY(bool AllowTimeSelector READ AllowTimeSelector WRITE setAllowTimeSelector)
  bool AllowTimeSelector() const;
  void setAllowTimeSelector(bool value);

  // Tool tips over rows and columns; default True.
  Q_PROPERTY(bool AllowRowColTips READ AllowRowColTips WRITE setAllowRowColTips)
  bool AllowRowColTips() const;
  void setAllowRowColTips(bool value);

  // Tool tips are balloons rather than rectangles; default True.
  Q_PROPERTY(bool AllowBubbleTips READ AllowBubbleTips WRITE setAllowBubbleTips)
  bool AllowBubbleTips() const;
  void setAllowBubbleTips(bool value);

  // Visual effects of the item painters; default False.
  Q_PROPERTY(bool AllowEffects READ AllowEffects WRITE setAllowEffects)
  bool AllowEffects() const;
  void setAllowEffects(bool value);

  // The month view's navigation buttons repeat while held; default True.
  Q_PROPERTY(bool AllowMonthRepeatClick READ AllowMonthRepeatClick WRITE setAllowMonthRepeatClick)
  bool AllowMonthRepeatClick() const;
  void setAllowMonthRepeatClick(bool value);

  // The month view's more-appointments indicator; default True; always handed to the month view.
  Q_PROPERTY(bool AllowMonthMoreAppointments READ AllowMonthMoreAppointments WRITE setAllowMonthMoreAppointments)
  bool AllowMonthMoreAppointments() const;
  void setAllowMonthMoreAppointments(bool value);

  // The appointment dialog shows the alarm; default True.
  Q_PROPERTY(bool DefaultDialogAllowAlarm READ DefaultDialogAllowAlarm WRITE setDefaultDialogAllowAlarm)
  bool DefaultDialogAllowAlarm() const;
  void setDefaultDialogAllowAlarm(bool value);

  // The appointment dialog shows the category; default True.
  Q_PROPERTY(bool DefaultDialogAllowCategory READ DefaultDialogAllowCategory WRITE setDefaultDialogAllowCategory)
  bool DefaultDialogAllowCategory() const;
  void setDefaultDialogAllowCategory(bool value);

  // The appointment dialog shows the priority; default True.
  Q_PROPERTY(bool DefaultDialogAllowPriority READ DefaultDialogAllowPriority WRITE setDefaultDialogAllowPriority)
  bool DefaultDialogAllowPriority() const;
  void setDefaultDialogAllowPriority(bool value);

  // The appointment dialog shows the provider; default True.
  Q_PROPERTY(bool DefaultDialogAllowProvider READ DefaultDialogAllowProvider WRITE setDefaultDialogAllowProvider)
  bool DefaultDialogAllowProvider() const;
  void setDefaultDialogAllowProvider(bool value);

  // The appointment dialog shows the notes; default True.
  Q_PROPERTY(bool DefaultDialogAllowNotes READ DefaultDialogAllowNotes WRITE setDefaultDialogAllowNotes)
  bool DefaultDialogAllowNotes() const;
  void setDefaultDialogAllowNotes(bool value);

  // A modeless appointment dialog shows the custom button; default False.
  Q_PROPERTY(bool DefaultDialogAllowCustomButton READ DefaultDialogAllowCustomButton WRITE setDefaultDialogAllowCustomButton)
  bool DefaultDialogAllowCustomButton() const;
  void setDefaultDialogAllowCustomButton(bool value);

  // The appointment dialog opens modal; default True.
  Q_PROPERTY(bool DefaultDialogModal READ DefaultDialogModal WRITE setDefaultDialogModal)
  bool DefaultDialogModal() const;
  void setDefaultDialogModal(bool value);

  // A modeless appointment dialog stays on top of its host; default False.
  Q_PROPERTY(bool DefaultDialogFloater READ DefaultDialogFloater WRITE setDefaultDialogFloater)
  bool DefaultDialogFloater() const;
  void setDefaultDialogFloater(bool value);

  // The find dialog opens modal; default False.
  Q_PROPERTY(bool FindDialogModal READ FindDialogModal WRITE setFindDialogModal)
  bool FindDialogModal() const;
  void setFindDialogModal(bool value);

  // A modeless find dialog stays on top of its host; default False.
  Q_PROPERTY(bool FindDialogFloater READ FindDialogFloater WRITE setFindDialogFloater)
  bool FindDialogFloater() const;
  void setFindDialogFloater(bool value);

  // The appointment dialog keeps times within the schedule's day; default False.
  Q_PROPERTY(bool EnforceTimeLimits READ EnforceTimeLimits WRITE setEnforceTimeLimits)
  bool EnforceTimeLimits() const;
  void setEnforceTimeLimits(bool value);

  // The item collection keeps overlap groups and side-by-side columns; default True.
  Q_PROPERTY(bool ConflictCheck READ ConflictCheck WRITE setConflictCheck)
  bool ConflictCheck() const;
  void setConflictCheck(bool value);

  // Warn when a move or copy makes items overlap; default True.
  Q_PROPERTY(bool ConflictWarn READ ConflictWarn WRITE setConflictWarn)
  bool ConflictWarn() const;
  void setConflictWarn(bool value);

  // While True the control raises none of its events but the few raised always; default False.
  Q_PROPERTY(bool EventsFrozen READ EventsFrozen WRITE setEventsFrozen)
  bool EventsFrozen() const;
  void setEventsFrozen(bool value);

  // Repaint after changes; default True. False suspends painting; True again repaints at once.
  Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)
  bool AutoRedraw() const;
  void setAutoRedraw(bool value);

  // The item under the mouse becomes the selected item; default True.
  Q_PROPERTY(bool AutoHilite READ AutoHilite WRITE setAutoHilite)
  bool AutoHilite() const;
  void setAutoHilite(bool value);

  // The grid takes the focus when AutoHilite selects an item; default True.
  Q_PROPERTY(bool AutoFocus READ AutoFocus WRITE setAutoFocus)
  bool AutoFocus() const;
  void setAutoFocus(bool value);

  // The control accepts user input; default True. False clears the selected item.
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  bool Enabled() const;
  void setEnabled(bool value);

  // Order of the Tab key through the items (default 2); values other than 1 and 2 become 2.
  Q_PROPERTY(TabOrderConstants TabOrder READ TabOrder WRITE setTabOrder)
  TabOrderConstants TabOrder() const;
  void setTabOrder(TabOrderConstants value);

  // A tip shows the target while an item is dragged; default True.
  Q_PROPERTY(bool DisplayDragTip READ DisplayDragTip WRITE setDisplayDragTip)
  bool DisplayDragTip() const;
  void setDisplayDragTip(bool value);

  // Repaint while a scroll box is dragged; default False.
  Q_PROPERTY(bool DynamicScroll READ DynamicScroll WRITE setDynamicScroll)
  bool DynamicScroll() const;
  void setDynamicScroll(bool value);

  // Texts are drawn as Unicode; default False; reads False where Unicode drawing is not available.
  Q_PROPERTY(bool UseUnicode READ UseUnicode WRITE setUseUnicode)
  bool UseUnicode() const;
  void setUseUnicode(bool value);

  // Right-to-left layout and reading; default False.
  Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
  bool RightToLeft() const;
  void setRightToLeft(bool value);

  // Printed pages carry their page information; default True.
  Q_PROPERTY(bool PrintPageInfo READ PrintPageInfo WRITE setPrintPageInfo)
  bool PrintPageInfo() const;
  void setPrintPageInfo(bool value);

  // ---- Appearance, texts and hosted-view settings ----

  // Colour of the grid cells; default &HC0FFFF.
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  quint32 BackColor() const;
  void setBackColor(quint32 value);

  // Colour of item text and outlines; default black.
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  quint32 ForeColor() const;
  void setForeColor(quint32 value);

  // Colour of grid lines and item borders; default black.
  Q_PROPERTY(quint32 GridColor READ GridColor WRITE setGridColor)
  quint32 GridColor() const;
  void setGridColor(quint32 value);

  // Grid lines are drawn; default True.
  Q_PROPERTY(bool GridLines READ GridLines WRITE setGridLines)
  bool GridLines() const;
  void setGridLines(bool value);

  // Fill of blacked-out items; default black.
  Q_PROPERTY(quint32 BlackOutColor READ BlackOutColor WRITE setBlackOutColor)
  quint32 BlackOutColor() const;
  void setBlackOutColor(quint32 value);

  // Bar at the start of the highlighted item; default &HFF0000.
  Q_PROPERTY(quint32 HiliteBarTop READ HiliteBarTop WRITE setHiliteBarTop)
  quint32 HiliteBarTop() const;
  void setHiliteBarTop(quint32 value);

  // Bar at the end of the highlighted item; default &HC0C0C0.
  Q_PROPERTY(quint32 HiliteBarBottom READ HiliteBarBottom WRITE setHiliteBarBottom)
  quint32 HiliteBarBottom() const;
  void setHiliteBarBottom(quint32 value);

  // Colour of the selector's cells; default the highlight colour.
  Q_PROPERTY(quint32 SelectedColor READ SelectedColor WRITE setSelectedColor)
  quint32 SelectedColor() const;
  void setSelectedColor(quint32 value);

  // Colour outside the grid and headers; default the button face.
  Q_PROPERTY(quint32 MarginColor READ MarginColor WRITE setMarginColor)
  quint32 MarginColor() const;
  void setMarginColor(quint32 value);

  // Colour of corners no other colour covers; default the button face.
  Q_PROPERTY(quint32 OtherAreaBackColor READ OtherAreaBackColor WRITE setOtherAreaBackColor)
  quint32 OtherAreaBackColor() const;
  void setOtherAreaBackColor(quint32 value);

  // Colour of the all-day band; default the application workspace colour.
  Q_PROPERTY(quint32 EventHeaderColor READ EventHeaderColor WRITE setEventHeaderColor)
  quint32 EventHeaderColor() const;
  void setEventHeaderColor(quint32 value);

  // Colour of the time selector arrow; default black.
  Q_PROPERTY(quint32 TimeSelectorColor READ TimeSelectorColor WRITE setTimeSelectorColor)
  quint32 TimeSelectorColor() const;
  void setTimeSelectorColor(quint32 value);

  // Tip background; default the tool tip colour.
  Q_PROPERTY(quint32 ToolTipTextBackColor READ ToolTipTextBackColor WRITE setToolTipTextBackColor)
  quint32 ToolTipTextBackColor() const;
  void setToolTipTextBackColor(quint32 value);

  // Tip text; default the tool tip text colour.
  Q_PROPERTY(quint32 ToolTipTextForeColor READ ToolTipTextForeColor WRITE setToolTipTextForeColor)
  quint32 ToolTipTextForeColor() const;
  void setToolTipTextForeColor(quint32 value);

  // Time margin background; default the button face.
  Q_PROPERTY(quint32 TimeBackColor READ TimeBackColor WRITE setTimeBackColor)
  quint32 TimeBackColor() const;
  void setTimeBackColor(quint32 value);

  // Time margin text; default the button text colour.
  Q_PROPERTY(quint32 TimeForeColor READ TimeForeColor WRITE setTimeForeColor)
  quint32 TimeForeColor() const;
  void setTimeForeColor(quint32 value);

  // Time margin flat (0) or raised (1, default).
  Q_PROPERTY(AppearanceConstants TimeAppearance READ TimeAppearance WRITE setTimeAppearance)
  AppearanceConstants TimeAppearance() const;
  void setTimeAppearance(AppearanceConstants value);

  // Date and room header background; default the button face.
  Q_PROPERTY(quint32 DayRoomBackColor READ DayRoomBackColor WRITE setDayRoomBackColor)
  quint32 DayRoomBackColor() const;
  void setDayRoomBackColor(quint32 value);

  // Date and room header text; default the button text colour.
  Q_PROPERTY(quint32 DayRoomForeColor READ DayRoomForeColor WRITE setDayRoomForeColor)
  quint32 DayRoomForeColor() const;
  void setDayRoomForeColor(quint32 value);

  // Headers flat (0) or raised (1, default).
  Q_PROPERTY(AppearanceConstants DayRoomAppearance READ DayRoomAppearance WRITE setDayRoomAppearance)
  AppearanceConstants DayRoomAppearance() const;
  void setDayRoomAppearance(AppearanceConstants value);

  // Category section background; default the button face.
  Q_PROPERTY(quint32 CategoryBackColor READ CategoryBackColor WRITE setCategoryBackColor)
  quint32 CategoryBackColor() const;
  void setCategoryBackColor(quint32 value);

  // Category section lines and text; default the button text colour.
  Q_PROPERTY(quint32 CategoryForeColor READ CategoryForeColor WRITE setCategoryForeColor)
  quint32 CategoryForeColor() const;
  void setCategoryForeColor(quint32 value);

  // Category captions flat (0) or raised (1, default).
  Q_PROPERTY(AppearanceConstants CategoryAppearance READ CategoryAppearance WRITE setCategoryAppearance)
  AppearanceConstants CategoryAppearance() const;
  void setCategoryAppearance(AppearanceConstants value);

  // Provider section background; default the button face.
  Q_PROPERTY(quint32 ProviderBackColor READ ProviderBackColor WRITE setProviderBackColor)
  quint32 ProviderBackColor() const;
  void setProviderBackColor(quint32 value);

  // Provider section lines and text; default the button text colour.
  Q_PROPERTY(quint32 ProviderForeColor READ ProviderForeColor WRITE setProviderForeColor)
  quint32 ProviderForeColor() const;
  void setProviderForeColor(quint32 value);

  // Provider captions flat (0) or raised (1, default).
  Q_PROPERTY(AppearanceConstants ProviderAppearance READ ProviderAppearance WRITE setProviderAppearance)
  AppearanceConstants ProviderAppearance() const;
  void setProviderAppearance(AppearanceConstants value);

  // Font of items and general text ("Arial" 10 point by default); setting a null font changes nothing.
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  QFont Font() const;
  void setFont(const QFont& value);

  // Font of the time margin ("Arial" 12 point bold by default).
  Q_PROPERTY(QFont TimeFont READ TimeFont WRITE setTimeFont)
  QFont TimeFont() const;
  void setTimeFont(const QFont& value);

  // Font of the date and room headers ("Arial" 10 point by default).
  Q_PROPERTY(QFont DayRoomFont READ DayRoomFont WRITE setDayRoomFont)
  QFont DayRoomFont() const;
  void setDayRoomFont(const QFont& value);

  // Font of the category bars (the surface font at 10 point until set).
  Q_PROPERTY(QFont CategoryFont READ CategoryFont WRITE setCategoryFont)
  QFont CategoryFont() const;
  void setCategoryFont(const QFont& value);

  // Font of the provider bars (the surface font at 10 point until set).
  Q_PROPERTY(QFont ProviderFont READ ProviderFont WRITE setProviderFont)
  QFont ProviderFont() const;
  void setProviderFont(const QFont& value);

  // The category bars of the left margin; default True.
  Q_PROPERTY(bool CategoryBar READ CategoryBar WRITE setCategoryBar)
  bool CategoryBar() const;
  void setCategoryBar(bool value);

  // Width of each category bar in pixels, 1 to 50 (default 5); values outside are clamped.
  Q_PROPERTY(qint32 CategoryBarWidth READ CategoryBarWidth WRITE setCategoryBarWidth)
  qint32 CategoryBarWidth() const;
  void setCategoryBarWidth(qint32 value);

  // Width of each provider bar in pixels, 1 to 50 (default 5); values outside are clamped.
  Q_PROPERTY(qint32 ProviderBarWidth READ ProviderBarWidth WRITE setProviderBarWidth)
  qint32 ProviderBarWidth() const;
  void setProviderBarWidth(qint32 value);

  // The category groups are shown as further bars; default True.
  Q_PROPERTY(bool UseOtherCategories READ UseOtherCategories WRITE setUseOtherCategories)
  bool UseOtherCategories() const;
  void setUseOtherCategories(bool value);

  // The providers' available-time bars; default True.
  Q_PROPERTY(bool ShowProviderAvailableTime READ ShowProviderAvailableTime WRITE setShowProviderAvailableTime)
  bool ShowProviderAvailableTime() const;
  void setShowProviderAvailableTime(bool value);

  // The providers' scheduled-time bars; default True.
  Q_PROPERTY(bool ShowProviderScheduledTime READ ShowProviderScheduledTime WRITE setShowProviderScheduledTime)
  bool ShowProviderScheduledTime() const;
  void setShowProviderScheduledTime(bool value);

  // The tab strip of the left margin; default True.
  Q_PROPERTY(bool TabVisible READ TabVisible WRITE setTabVisible)
  bool TabVisible() const;
  void setTabVisible(bool value);

  // A category-coloured bar on each item; default True.
  Q_PROPERTY(bool AppointmentCategoryBar READ AppointmentCategoryBar WRITE setAppointmentCategoryBar)
  bool AppointmentCategoryBar() const;
  void setAppointmentCategoryBar(bool value);

  // Items square (0, default), rounded (1) or with a folded corner (2).
  Q_PROPERTY(AppointmentShapeConstants AppointmentShape READ AppointmentShape WRITE setAppointmentShape)
  AppointmentShapeConstants AppointmentShape() const;
  void setAppointmentShape(AppointmentShapeConstants value);

  // Gap between an item and its neighbours in pixels, 0 to 10 (default 0); clamped when set, a stored value outside reads 0.
  Q_PROPERTY(qint32 AppointmentBorderWidth READ AppointmentBorderWidth WRITE setAppointmentBorderWidth)
  qint32 AppointmentBorderWidth() const;
  void setAppointmentBorderWidth(qint32 value);

  // Item icons in a column (0, default) or a row (1); other values become 0.
  Q_PROPERTY(AlignIconConstants IconAlign READ IconAlign WRITE setIconAlign)
  AlignIconConstants IconAlign() const;
  void setIconAlign(AlignIconConstants value);

  // The continued icons on cut items; default True.
  Q_PROPERTY(bool AllowCutIcon READ AllowCutIcon WRITE setAllowCutIcon)
  bool AllowCutIcon() const;
  void setAllowCutIcon(bool value);

  // The recurrence icon on items of a series; default True.
  Q_PROPERTY(bool AllowRecurrenceIcon READ AllowRecurrenceIcon WRITE setAllowRecurrenceIcon)
  bool AllowRecurrenceIcon() const;
  void setAllowRecurrenceIcon(bool value);

  // The flag icon on flagged items; default True.
  Q_PROPERTY(bool AllowFlagIcon READ AllowFlagIcon WRITE setAllowFlagIcon)
  bool AllowFlagIcon() const;
  void setAllowFlagIcon(bool value);

  // The alarm icon on items with an alarm; default True.
  Q_PROPERTY(bool AllowAlarmIcon READ AllowAlarmIcon WRITE setAllowAlarmIcon)
  bool AllowAlarmIcon() const;
  void setAllowAlarmIcon(bool value);

  // Item text wraps within the item; default True.
  Q_PROPERTY(bool AllowWordWrap READ AllowWordWrap WRITE setAllowWordWrap)
  bool AllowWordWrap() const;
  void setAllowWordWrap(bool value);

  // Items show their DisplayText (0, default) or Subject (1); other values become 0.
  Q_PROPERTY(TextDisplayConstants TextDisplay READ TextDisplay WRITE setTextDisplay)
  TextDisplayConstants TextDisplay() const;
  void setTextDisplay(TextDisplayConstants value);

  // Item tips show DisplayText (0, default) or Subject (1) when the item has no tip text; other values become 0.
  Q_PROPERTY(TextDisplayConstants ToolTipTextDisplay READ ToolTipTextDisplay WRITE setToolTipTextDisplay)
  TextDisplayConstants ToolTipTextDisplay() const;
  void setToolTipTextDisplay(TextDisplayConstants value);

  // The all-day band of views 0 to 2; default True; reads False while a print frame hides the band.
  Q_PROPERTY(bool AllowEventHeader READ AllowEventHeader WRITE setAllowEventHeader)
  bool AllowEventHeader() const;
  void setAllowEventHeader(bool value);

  // Picture drawn instead of the built-in alarm icon; none by default.
  Q_PROPERTY(QPixmap IconBell READ IconBell WRITE setIconBell)
  QPixmap IconBell() const;
  void setIconBell(const QPixmap& value);

  // Picture drawn instead of the built-in flag icon; none by default.
  Q_PROPERTY(QPixmap IconFlag READ IconFlag WRITE setIconFlag)
  QPixmap IconFlag() const;
  void setIconFlag(const QPixmap& value);

  // Picture drawn instead of the built-in recurrence icon; none by default.
  Q_PROPERTY(QPixmap IconRecurrence READ IconRecurrence WRITE setIconRecurrence)
  QPixmap IconRecurrence() const;
  void setIconRecurrence(const QPixmap& value);

  // Further alarm picture; none by default (an empty picture reads as none).
  Q_PROPERTY(QPixmap CustomIconAlarm READ CustomIconAlarm WRITE setCustomIconAlarm)
  QPixmap CustomIconAlarm() const;
  void setCustomIconAlarm(const QPixmap& value);

  // Further flag picture; none by default (an empty picture reads as none).
  Q_PROPERTY(QPixmap CustomIconFlag READ CustomIconFlag WRITE setCustomIconFlag)
  QPixmap CustomIconFlag() const;
  void setCustomIconFlag(const QPixmap& value);

  // Further recurrence picture; none by default (an empty picture reads as none).
  Q_PROPERTY(QPixmap CustomIconRecurrence READ CustomIconRecurrence WRITE setCustomIconRecurrence)
  QPixmap CustomIconRecurrence() const;
  void setCustomIconRecurrence(const QPixmap& value);

  // Picture painted behind the grid; none by default.
  Q_PROPERTY(QPixmap Background READ Background WRITE setBackground)
  QPixmap Background() const;
  void setBackground(const QPixmap& value);

  // Times written "hh:nn AM/PM" (1, default) or "hh:nn" (anything else); any value is stored.
  Q_PROPERTY(ScheduleTimeFormats TimeFormat READ TimeFormat WRITE setTimeFormat)
  ScheduleTimeFormats TimeFormat() const;
  void setTimeFormat(ScheduleTimeFormats value);

  // Time margin labels per hour (0, default) or per slot (1); other values become 0.
  Q_PROPERTY(TimeLayoutConstants TimeLayout READ TimeLayout WRITE setTimeLayout)
  TimeLayoutConstants TimeLayout() const;
  void setTimeLayout(TimeLayoutConstants value);

  // Minutes on the first slot of each hour (1, default) or on every slot (2); other values become 2.
  Q_PROPERTY(MVDisplayMinuteConstants DisplayMinutes READ DisplayMinutes WRITE setDisplayMinutes)
  MVDisplayMinuteConstants DisplayMinutes() const;
  void setDisplayMinutes(MVDisplayMinuteConstants value);

  // Format of the date headers; default "dddd", a carriage return, "dd-mmm-yyyy".
  Q_PROPERTY(QString HeaderDateFormat READ HeaderDateFormat WRITE setHeaderDateFormat)
  QString HeaderDateFormat() const;
  void setHeaderDateFormat(const QString& value);

  // Room header text left (0), right (1) or centred (2, default).
  Q_PROPERTY(qint32 RoomHeaderAlign READ RoomHeaderAlign WRITE setRoomHeaderAlign)
  qint32 RoomHeaderAlign() const;
  void setRoomHeaderAlign(qint32 value);

  // Date header text left (0), right (1) or centred (2, default).
  Q_PROPERTY(qint32 DateHeaderAlign READ DateHeaderAlign WRITE setDateHeaderAlign)
  qint32 DateHeaderAlign() const;
  void setDateHeaderAlign(qint32 value);

  // Date format of the drag tip (default "mm/dd/yyyy"); a blank value becomes the default.
  Q_PROPERTY(QString DragFormatDate READ DragFormatDate WRITE setDragFormatDate)
  QString DragFormatDate() const;
  void setDragFormatDate(const QString& value);

  // Time format of the drag tip (default "hh:nn AM/PM"); a blank value becomes the default.
  Q_PROPERTY(QString DragFormatTime READ DragFormatTime WRITE setDragFormatTime)
  QString DragFormatTime() const;
  void setDragFormatTime(const QString& value);

  // The word for one item; empty reads text 369 ("Appointment").
  Q_PROPERTY(QString AppointmentsSingular READ AppointmentsSingular WRITE setAppointmentsSingular)
  QString AppointmentsSingular() const;
  void setAppointmentsSingular(const QString& value);

  // The word for several items; empty reads text 370 ("Appointments").
  Q_PROPERTY(QString AppointmentsPlural READ AppointmentsPlural WRITE setAppointmentsPlural)
  QString AppointmentsPlural() const;
  void setAppointmentsPlural(const QString& value);

  // Caption of the dialog's subject field (default text 323); trimmed, blank becomes the default.
  Q_PROPERTY(QString DefaultDialogSubjectText READ DefaultDialogSubjectText WRITE setDefaultDialogSubjectText)
  QString DefaultDialogSubjectText() const;
  void setDefaultDialogSubjectText(const QString& value);

  // Caption of the dialog's priority field (default text 331); trimmed, blank becomes the default.
  Q_PROPERTY(QString DefaultDialogPriorityText READ DefaultDialogPriorityText WRITE setDefaultDialogPriorityText)
  QString DefaultDialogPriorityText() const;
  void setDefaultDialogPriorityText(const QString& value);

  // Caption of the dialog's all-day switch (default text 343); trimmed, blank becomes the default.
  Q_PROPERTY(QString DefaultDialogAllDayText READ DefaultDialogAllDayText WRITE setDefaultDialogAllDayText)
  QString DefaultDialogAllDayText() const;
  void setDefaultDialogAllDayText(const QString& value);

  // Caption of the dialog's alarm switch (default text 342); trimmed, blank becomes the default.
  Q_PROPERTY(QString DefaultDialogAlarmText READ DefaultDialogAlarmText WRITE setDefaultDialogAlarmText)
  QString DefaultDialogAlarmText() const;
  void setDefaultDialogAlarmText(const QString& value);

  // Caption of the dialog's custom button; empty by default.
  Q_PROPERTY(QString DefaultDialogCustomButtonText READ DefaultDialogCustomButtonText WRITE setDefaultDialogCustomButtonText)
  QString DefaultDialogCustomButtonText() const;
  void setDefaultDialogCustomButtonText(const QString& value);

  // Subject choices of the appointment dialog separated by ";"; empty by default.
  Q_PROPERTY(QString DefaultDialogSubjectCombo READ DefaultDialogSubjectCombo WRITE setDefaultDialogSubjectCombo)
  QString DefaultDialogSubjectCombo() const;
  void setDefaultDialogSubjectCombo(const QString& value);

  // Week numbers in the month and day-planner views; default False.
  Q_PROPERTY(bool AllowWeekMargin READ AllowWeekMargin WRITE setAllowWeekMargin)
  bool AllowWeekMargin() const;
  void setAllowWeekMargin(bool value);

  // Caption of the week margin; default "w".
  Q_PROPERTY(QString WeekMarginCaption READ WeekMarginCaption WRITE setWeekMarginCaption)
  QString WeekMarginCaption() const;
  void setWeekMarginCaption(const QString& value);

  // Month view: background of even months; default white.
  Q_PROPERTY(quint32 MonthEvenBackColor READ MonthEvenBackColor WRITE setMonthEvenBackColor)
  quint32 MonthEvenBackColor() const;
  void setMonthEvenBackColor(quint32 value);

  // Month view: text of even months; default black.
  Q_PROPERTY(quint32 MonthEvenForeColor READ MonthEvenForeColor WRITE setMonthEvenForeColor)
  quint32 MonthEvenForeColor() const;
  void setMonthEvenForeColor(quint32 value);

  // Month view: background of odd months; default &HDEE7EF.
  Q_PROPERTY(quint32 MonthOddBackColor READ MonthOddBackColor WRITE setMonthOddBackColor)
  quint32 MonthOddBackColor() const;
  void setMonthOddBackColor(quint32 value);

  // Month view: text of odd months; default black.
  Q_PROPERTY(quint32 MonthOddForeColor READ MonthOddForeColor WRITE setMonthOddForeColor)
  quint32 MonthOddForeColor() const;
  void setMonthOddForeColor(quint32 value);

  // Month view: header background; default &H80FF80.
  Q_PROPERTY(quint32 MonthHeaderBackColor READ MonthHeaderBackColor WRITE setMonthHeaderBackColor)
  quint32 MonthHeaderBackColor() const;
  void setMonthHeaderBackColor(quint32 value);

  // Month view: header text; default black.
  Q_PROPERTY(quint32 MonthHeaderForeColor READ MonthHeaderForeColor WRITE setMonthHeaderForeColor)
  quint32 MonthHeaderForeColor() const;
  void setMonthHeaderForeColor(quint32 value);

  // Month view: colour of all-day events; default &HBDCFD6.
  Q_PROPERTY(quint32 MonthAppointmentEventColor READ MonthAppointmentEventColor WRITE setMonthAppointmentEventColor)
  quint32 MonthAppointmentEventColor() const;
  void setMonthAppointmentEventColor(quint32 value);

  // Month view: times shown beside items; default False.
  Q_PROPERTY(bool MonthDisplayTime READ MonthDisplayTime WRITE setMonthDisplayTime)
  bool MonthDisplayTime() const;
  void setMonthDisplayTime(bool value);

  // Day planner: the day of the year; default True.
  Q_PROPERTY(bool ListDisplayDayOfYear READ ListDisplayDayOfYear WRITE setListDisplayDayOfYear)
  bool ListDisplayDayOfYear() const;
  void setListDisplayDayOfYear(bool value);

  // Day planner: two pages side by side; default True.
  Q_PROPERTY(bool ListDisplayDoublePage READ ListDisplayDoublePage WRITE setListDisplayDoublePage)
  bool ListDisplayDoublePage() const;
  void setListDisplayDoublePage(bool value);

  // Day planner: the time scale; default True.
  Q_PROPERTY(bool ListDisplayTimeScale READ ListDisplayTimeScale WRITE setListDisplayTimeScale)
  bool ListDisplayTimeScale() const;
  void setListDisplayTimeScale(bool value);

  // Day planner: header date colour; default &H800000.
  Q_PROPERTY(quint32 ListHeaderDateColor READ ListHeaderDateColor WRITE setListHeaderDateColor)
  quint32 ListHeaderDateColor() const;
  void setListHeaderDateColor(quint32 value);

  // Day planner: header day colour; default black.
  Q_PROPERTY(quint32 ListHeaderDayColor READ ListHeaderDayColor WRITE setListHeaderDayColor)
  quint32 ListHeaderDayColor() const;
  void setListHeaderDayColor(quint32 value);

  // Day planner: header line colour; default black.
  Q_PROPERTY(quint32 ListHeaderLineColor READ ListHeaderLineColor WRITE setListHeaderLineColor)
  quint32 ListHeaderLineColor() const;
  void setListHeaderLineColor(quint32 value);

  // Day planner: subtitle colour; default red.
  Q_PROPERTY(quint32 ListHeaderSubTitleColor READ ListHeaderSubTitleColor WRITE setListHeaderSubTitleColor)
  quint32 ListHeaderSubTitleColor() const;
  void setListHeaderSubTitleColor(quint32 value);

  // Day planner: subtitle; default "Holiday Text".
  Q_PROPERTY(QString ListHeaderSubTitleText READ ListHeaderSubTitleText WRITE setListHeaderSubTitleText)
  QString ListHeaderSubTitleText() const;
  void setListHeaderSubTitleText(const QString& value);

  // Day planner: title colour; default &H808080.
  Q_PROPERTY(quint32 ListHeaderTitleColor READ ListHeaderTitleColor WRITE setListHeaderTitleColor)
  quint32 ListHeaderTitleColor() const;
  void setListHeaderTitleColor(quint32 value);

  // Day planner: left title; default "Appts/Events".
  Q_PROPERTY(QString ListHeaderTitleLeftText READ ListHeaderTitleLeftText WRITE setListHeaderTitleLeftText)
  QString ListHeaderTitleLeftText() const;
  void setListHeaderTitleLeftText(const QString& value);

  // Day planner: right title; default "To Do List".
  Q_PROPERTY(QString ListHeaderTitleRightText READ ListHeaderTitleRightText WRITE setListHeaderTitleRightText)
  QString ListHeaderTitleRightText() const;
  void setListHeaderTitleRightText(const QString& value);

  // Day planner: highlight background; default &HE0E0E0.
  Q_PROPERTY(quint32 ListHilightBackColor READ ListHilightBackColor WRITE setListHilightBackColor)
  quint32 ListHilightBackColor() const;
  void setListHilightBackColor(quint32 value);
  // A host image list whose keyed images items may use as icons; not persisted. Anything but an
  // image list of ours raises "This is not an ImageList object!".
  Q_PROPERTY(QObject* ImageList READ imageListObject WRITE setImageList)
  mv::ImageList* ImageList() const;
  void setImageList(QObject* value);

  // ---- Grid layout queries ----
  // Pixels are those of the grid's drawing surface; dates are day counts, times day fractions.

  // The week number of a date (week 1 holds 4 January); lFirstDayOfWeek 0 or 1 Sunday .. 7
  // Saturday. Empty after an error.
  QVariant GetWeekNum(double dtDate, qint32 lFirstDayOfWeek = 0);
  // The item painted at the point by the last paint, the earliest in ScheduleItems where items
  // overlap; none where no item was painted (always none in views 8 and 9).
  std::shared_ptr<CScheduleEl> HitTest(qint32 X, qint32 Y);
  // The month view's stored back (mscBackColor) or fore colour of a day cell; empty when none.
  QVariant GetMonthAttribute(qint32 lDayIndex, MonthStyleConstants lAttribute);
  // Stores it in the month view; a Value whose text is no whole number raises "Invalid!".
  void SetMonthAttribute(qint32 lDayIndex, MonthStyleConstants lAttribute, const QVariant& Value);
  // Whether the day, time of day, or room (a name, or a position as number or text) is in view;
  // False where the view has no such axis, and for a room that does not exist.
  bool IsDayVisible(double pdtDate);
  bool IsTimeVisible(double pdtTime);
  bool IsRoomVisible(const QVariant& pvRoom);
  // The first time in view of the current view (or of lViewMode with the present scroll values);
  // -2 where the view has no time axis.
  double GetFirstVisibleTime(qint32 lViewMode = -1);
  // The time of day under the point: -1 in the header or all-day band of views 0 to 2, -2 at or
  // after the end of the grid day, where the view has no time, or (bInBounds) outside the grid.
  double GetTimeFromCor(qint32 X, qint32 Y, bool bInBounds = false);
  // Cells in view, a partly shown last one included.
  qint32 GetVisibleRoomCount();
  qint32 GetVisibleRowCount();
  // The first room in view (from 1); 0 without rooms and in views without a room axis.
  qint32 GetFirstVisibleRoom();
  // The first day in view; 0 in views 1 and 4.
  double GetFirstVisibleDay(qint32 lViewMode = -1);
  qint32 GetVisibleDayCount();
  qint32 GetVisibleTimeCount();
  // The room under the point (from 1); 0 for none. Not bounded above: a point right of (below)
  // the last room gives a position beyond Rooms.Count unless bInBounds.
  qint32 GetRoomFromCor(qint32 X, qint32 Y, bool bInBounds = false);
  // The day under the point; 0 after MaxDate or (bInBounds) outside the grid, -3 in views 1 and 4
  // and left of (above) the grid in view 7 (6), MinDate in room views without rooms.
  double GetDayFromCor(qint32 X, qint32 Y, bool bInBounds = false);
  // Whether no no-drop area covers any cell of the span: the date (-3 any), room (0 none) and
  // time (-2 none, -1 the whole day) must fit the view's axes, and plLength is cut into cells of
  // ScheduleIncrement. pbCheckTimeOnly changes nothing.
  bool IsEnabledAreaByValues(double dtDate = -3, qint32 lRoom = 0, double dtTime = -2, qint32 plLength = 30,
                             bool pbCheckTimeOnly = false);
  // The one redraw entry: repaints the visible grid (or the hosted view) and raises Repaint, also
  // while EventsFrozen. Does nothing until the control is loaded, while AutoRedraw is False (unless
  // the control acts for the user) and inside the control's own batches; called while the grid is
  // being painted (from a header event) it paints once more afterwards.
  void Refresh();
  // Stores what the user typed in an open in-place box (the grid's, the month view's or the day
  // planner's, its notes box included) in the box's item, raising AfterEditText (AfterEditNotes),
  // and closes the box, whatever has the focus: for a host about to store, reload or print its
  // items. Nothing when no box is open.
  void SaveDisplayText();

  // ---- Item operations ----

  bool MoveSeries(const QString& sGroupId, qint32 lIncDates = 0, qint32 lIncRooms = 0, qint32 lIncTimes = 0,
                  bool bCheckNoDrops = true);
  void CloseAllPropertyWindows();
  void CloseAllFindWindows();
  void GoFind();
  std::shared_ptr<CScheduleEl> CloneItem(std::shared_ptr<CScheduleEl>& OldItem, const QString& NewName,
                                         double newDate, const QString& NewRoom, double NewStartTime);
  bool ShowRoom(const QVariant& Room);
  bool ShowItem(qint32 Index);
  bool DeleteItem(qint32 Index);
  bool EditItem(qint32 Index);
  // The first place from the start on (the slot holding dtStartTime, default -2 midnight) where an
  // item of lLength minutes meets no other item and no no-drop area, as a new item in no
  // collection; a series sGroupId is placed whole at its own spacing and the answer is where its
  // first item goes. None when nothing fits by MaxDate or the length exceeds the grid day. The
  // busy pointer shows meanwhile.
  std::shared_ptr<CScheduleEl> GetNextFreeSlot(const QString& sGroupId, double dtStartDate, const QString& sStartRoom,
                                               double dtStartTime = -2, qint32 lLength = 0,
                                               const QString& sIgnoreIndexes = QString());
  bool ShowTime(double newTime);
  bool ShowDay(double dtNewDate);
  qint32 OLEDragFormat() const;
  CAppointmentDetailCol GetClustered(const QString& sClusterId);
  CAppointmentDetailCol GetGrouped(const QString& sGroupId);

  // ---- Printing and export ----

  // A new parameter object for GoPrint, each value corrected as its setter does; none after an
  // error (shown in the box).
  std::unique_ptr<CPrinterParameter> GetPrinterParameter(const QString& sPrinterDeviceName, qint32 lCopies = 1,
                                         qint32 lOrientation = 1, qint32 lPaperBin = 7, qint32 lPaperSize = 1,
                                         qint32 lPrintQuality = -4);
  bool GoPrint(const QVariant& vStartDateRoom, const QVariant& vEndDateRoom, const QVariant& vStartTimeRoom = {},
               const QVariant& vEndTimeRoom = {}, CPrinterParameter* oPrinterParamters = nullptr);
  // GoPrint's stretch in a print preview (Qt's, through the installed PrintPreviewService), where
  // the user may set up the page and print it. The preview starts on the printer and page settings
  // of oPrinterParamters (the system's default printer, or PDF output, when none is given or its
  // printer is not installed); each drawing of the preview and the printing are GoPrint jobs with
  // their events, on the settings the user chose. True when the user printed and every page was
  // printed; False when the preview was closed, a job was refused, cancelled or failed, or a job
  // or another preview is running. GoPrint's argument errors are raised once the preview closes.
  bool GoPrintPreview(const QVariant& vStartDateRoom, const QVariant& vEndDateRoom, const QVariant& vStartTimeRoom = {},
                      const QVariant& vEndTimeRoom = {}, CPrinterParameter* oPrinterParamters = nullptr);
  bool ExportHTML(CHTMLParameters& oHTMLParameters);
  // Saves the schedule as one XML document (root "MvSchedule") to FileName, or into XMLString
  // when FileName is empty: the collections the options switch on, then the appointments, and a
  // "Properties" element with ViewMode and ScheduleIncrement when asked. The file is replaced
  // atomically, and only with Overwrite (else False, nothing written). XMLExportStart and
  // XMLExportDone around it; other failures in the error box, result False.
  bool ExportXML(CXMLParameters& oXMLParameters);
  // Reads a saved schedule from FileName or XMLString (exactly one of them: else text 453 is
  // raised; a missing file raises 53) and adds what it holds to the collections the options
  // switch on. With VerifyOnly only tells whether it is a saved schedule. AutoRedraw is off while
  // it reads and comes back however the import ends. XMLImportStart (files only) and
  // XMLImportDone, except for a document that is none of ours; a bad "viewmode" reads nothing.
  bool ImportXML(const CXMLParameters& oXMLParameters);

 signals:
  // The container's notice that a persisted property changed (the form is then saved again).
  void propertyChanged(const QString& name);

  // After an item has been added to ScheduleItems, by the user or in code; the new item's index.
  void AfterAdd(qint32 NewIndex);
  // After the column width changed, by dragging a column edge or by setting ColumnWidth.
  void AfterColumnResize(qint32 NewWidth);
  // After the row height changed, by dragging a row edge or by setting RowHeight.
  void AfterRowResize(qint32 NewHeight);
  // After an item has been removed from ScheduleItems; the index it had.
  void AfterDelete(qint32 LastIndex);
  // After an item has been changed through its editor.
  void AfterEdit(qint32 Index);
  // After an edit that came with a recurrence pattern; the pattern by reference.
  void AfterRecurrenceEdit(qint32 Index, CRecurrence*& Recurrence);
  // When in-place editing of an item's text ends, before the text is stored; the host may change the text or cancel.
  void AfterEditText(qint32 Index, QString& DisplayText, bool& Cancel);
  // Day-planner view: when in-place editing of an item's notes ends; the host may change the notes or cancel.
  void AfterEditNotes(qint32 Index, QString& Notes, bool& Cancel);
  // After the user has resized an item.
  void AfterItemResize(qint32 Index);
  // After an item has been copied to a new place; the new item.
  void AfterCopy(std::shared_ptr<CScheduleEl> ScheduleItem);
  // After an item has been moved; the moved item.
  void AfterMove(std::shared_ptr<CScheduleEl> ScheduleItem);
  // When the user starts dragging a column edge; cancellable.
  void BeforeColumnResize(bool& Cancel);
  // When the user starts dragging a row edge; cancellable.
  void BeforeRowResize(bool& Cancel);
  // Mouse press and release on the same empty cell; the cell's date, room index and time.
  void BackgroundClick(qint16 Button, qint16 Shift, double dtDate, qint32 lRoom, double dtTime);
  // Before an item is added, by the user or in code; cancellable.
  void BeforeAdd(double StartDate, const QString& Room, double StartTime, qint32 Length, bool& Cancel);
  // Before an item is removed; Prompt is the confirmation text, emptied to ask nothing; cancellable.
  void BeforeDelete(qint32 Index, QString& Prompt, bool& Cancel);
  // After BeforeDelete, before the item is removed.
  void ValidateDelete(qint32 Index);
  // After BeforeAdd, before AfterAdd and before the property dialog opens.
  void ValidateAdd(qint32 Index);
  // Before an item's editor opens; cancellable.
  void BeforeEdit(qint32 Index, bool& Cancel);
  // Before the in-place editor opens over an item; cancellable.
  void BeforeEditText(qint32 Index, bool& Cancel);
  // Day-planner view: before in-place editing of an item's notes; cancellable.
  void BeforeEditNotes(qint32 Index, bool& Cancel);
  // When the user starts resizing an item; cancellable.
  void BeforeItemResize(qint32 Index, bool& Cancel);
  // Before the find dialog opens; cancellable.
  void BeforeFind(bool& Cancel);
  // The find dialog reports a completed search.
  void AfterFind();
  // While an item is resized, for each proposed start and length; cancellable.
  void WhileItemResize(qint32 Index, double NewStartTime, qint32 newLength, bool& Cancel);
  // After a copy drop, before the copy is made; DoPrompt switches the confirmation; cancellable.
  void BeforeCopy(std::shared_ptr<CScheduleEl> OldAppt, qint32& OldApptIndex, ViewModeConstants OldMode, double newDate, const QString& NewRoom, double newTime, ViewModeConstants NewMode, bool& DoPrompt, bool& Cancel);
  // After a move drop, before the item moves; DoPrompt switches the confirmation; cancellable.
  void BeforeMove(std::shared_ptr<CScheduleEl> oAppt, qint32 lApptIndex, ViewModeConstants lMode, double newDate, const QString& NewRoom, double newTime, ViewModeConstants NewMode, bool& DoPrompt, bool& Cancel);
  // Click on a category bar.
  void CategoryClick(std::shared_ptr<CCategoryEl> oCategory, qint16 Button, qint16 Shift);
  // Click on the header of the providers' scheduled-time bars.
  void ProviderScheduledHeaderClick(qint16 Button, qint16 Shift);
  // Click on the header of the providers' available-time bars.
  void ProviderAvailableHeaderClick(qint16 Button, qint16 Shift);
  // Click on a provider's scheduled-time bar.
  void ProviderScheduledClick(std::shared_ptr<CProviderEl> oProvider, qint16 Button, qint16 Shift);
  // Click on a provider's available-time bar.
  void ProviderAvailableClick(std::shared_ptr<CProviderEl> oProvider, qint16 Button, qint16 Shift);
  // Click on the category headers.
  void CategoryHeaderClick(qint16 Button, qint16 Shift);
  // Click on a date header.
  void DayHeaderClick(double dtDate, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Click on a room header; the room name by reference.
  void RoomHeaderClick(qint32 RoomIndex, QString& RoomName, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Click on an item.
  void ScheduleItemClick(qint32 ItemIndex, qint16 Button, qint16 Shift);
  // Double-click on an item.
  void ScheduleItemDblClick(qint32 ItemIndex, qint16 Button, qint16 Shift);
  // The minute timer finds an item with an alarm that starts in the current minute today.
  void ScheduleItemStart(qint32 Index);
  // The minute timer reaches an item's start minus its reminder minutes.
  void ScheduleItemReminder(qint32 Index);
  // Click on the time margin.
  void TimeMarginClick(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Click on a tab of the tab strip.
  void TabClick(qint32 TabIndex, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Click on the all-day band.
  void EventHeaderClick(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Before the vertical scroll position changes; cancellable.
  void BeforeVerticalScroll(bool& Cancel);
  // Before the horizontal scroll position changes; cancellable.
  void BeforeHorizontalScroll(bool& Cancel);
  // After the vertical scroll position changed.
  void AfterVerticalScroll();
  // After the horizontal scroll position changed.
  void AfterHorizontalScroll();
  // While the horizontal scroll box is dragged.
  void WhileHorizontalScrolling();
  // While the vertical scroll box is dragged.
  void WhileVerticalScrolling();
  // ExportHTML starts.
  void HTMLStart();
  // Progress of ExportHTML in percent.
  void HTMLPercentDone(qint32 lPercent);
  // ExportHTML has finished.
  void HTMLDone();
  // ImportXML starts.
  void XMLImportStart();
  // ImportXML has finished.
  void XMLImportDone();
  // ExportXML starts.
  void XMLExportStart();
  // ExportXML has finished.
  void XMLExportDone();
  // After SelectedItem has been set.
  void SelectedItemChange(std::shared_ptr<CScheduleEl> ScheduleItem);
  // An item is dragged over the grid; Effect and ApptLength may be changed.
  void DragOverScheduleItem(double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  // An item is dropped on the grid; cancellable.
  void DragDropScheduleItem(double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect, bool& Cancel);
  // A contact is dropped on the grid; cancellable.
  void DragDropContact(std::shared_ptr<CContactEl> Contact, double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect, bool& Cancel);
  // A contact is dragged over the grid.
  void DragOverContact(double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  // A task is dropped on the grid; cancellable.
  void DragDropTask(std::shared_ptr<CTaskEl> Task, double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect, bool& Cancel);
  // A task is dragged over the grid.
  void DragOverTask(double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  // Other data is dragged over the grid.
  void DragOverOtherObject(double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  // Other data is dropped on the grid; cancellable.
  void DragDropOtherObject(double ApptDate, qint32 ApptRoom, double ApptTime, qint32& ApptLength, DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect, bool& Cancel);
  // Progress of GoPrint in percent; cancellable.
  void PrintProgess(qint32 Percent, bool& Cancel);
  // A printed page is done; cancellable.
  void PrintPageDone(qint32 Page, qint32 PageX, qint32 PageY, bool& Cancel);
  // GoPrint has finished.
  void PrintDone();
  // The host cancelled printing.
  void PrintCancel();
  // GoPrint starts; cancellable.
  void PrintStart(bool& Cancel);
  // End of a double-click on the grid: the index of the item double-clicked or just added by the double-click, else 0.
  void DblClick(qint32 ItemIndex);
  // Key pressed while the control has the focus.
  void KeyDown(qint16& KeyCode, qint16& Shift);
  // Character key pressed.
  void KeyPress(qint16& KeyAscii);
  // Key released.
  void KeyUp(qint16& KeyCode, qint16& Shift);
  // Mouse button pressed over the grid.
  void MouseDown(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Mouse moved over the grid.
  void MouseMove(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Mouse button released over the grid.
  void MouseUp(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Before an item is dragged out (move or copy); cancellable.
  void BeforeDrag(qint32 Index, DragOperationConstants InitialDragOperation, bool& Cancel);
  // A drag started by the control has ended; the resulting effect.
  void DragComplete(qint32& Effect);
  // A drag enters the grid.
  void DragEnterSchedule(DragOperationConstants DragOperation);
  // A drag leaves the grid.
  void DragExitSchedule();
  // The control was resized in view modes 0 to 7 ; in modes 8 and 9 the hosted view's resize is relayed .
  void Resize();
  // Month view: click on a day .
  void MonthDateClick(double MonthDate, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Month view: click on a day header.
  void MonthDateHeaderClick(double MonthDate, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Month view: double-click on a day header.
  void MonthDateHeaderDblClick(double MonthDate, qint16 Button, qint16 Shift);
  // Month view: double-click on a day.
  void MonthDateDblClick(double MonthDate, qint16 Button, qint16 Shift);
  // After every ViewMode assignment, also of the same mode.
  void ViewModeChange(ViewModeConstants ViewMode);
  // The date shown by a hosted view changed.
  void SelectedDateChanged(double newDate);
  // A schedule file dropped on the grid is about to add an item; cancellable.
  void BeforeDragFromFile(std::shared_ptr<CScheduleEl> ScheduleItem, bool& Cancel);
  // An item from a dropped schedule file has been added.
  void AfterDragFromFile(std::shared_ptr<CScheduleEl> ScheduleItem);
  // The custom button of the appointment dialog was pressed; the key sets of the edited items.
  void PropertiesCustomButtonClick(const CAppointmentDetailCol& GroupApptKeys);
  // The appointment dialog was cancelled; the item's index.
  void DefaultDialogCancelClick(qint32 Index);
  // Before an item of a series is opened and the user is asked whether to open the occurrence or the series; Prompt switches the question; cancellable.
  void BeforeRecurrencePrompt(qint32 Index, bool& Prompt, bool& Cancel);
  // Before a room header is painted; text and colours by reference.
  void BeforeRoomHeaderDraw(qint32 lRoom, QString& CaptionText, quint32& lBackColor, quint32& lForeColor);
  // Before a date header is painted; text and colours by reference.
  void BeforeDateHeaderDraw(double dtDate, QString& CaptionText, quint32& lBackColor, quint32& lForeColor);
  // Before the drag tip text is shown; the text by reference.
  void BeforeDragTip(QString& Prompt);
  // After every repaint by Refresh.
  void Repaint();
  // Before the user is warned of a conflict; the prompt text by reference, emptied to ask nothing.
  void BeforeConflictPrompt(QString& Prompt);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class ScheduleContext;
  Schedule(QWidget* parent, const mv::PropertyBag* bag);
  void applyDesignDefaults();
  QObject* imageListObject() const;

  std::unique_ptr<ScheduleContext> d_;
};
