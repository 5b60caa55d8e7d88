#pragma once

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QMimeData>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class CScheduleEl;

// The private state of one Schedule control, in groups. Each group is written by one collaborator
// (named in its comment) and read by the others; none of it is public or persisted. Everything
// starts False, 0 or empty.
struct ScheduleState {
  // Written by the view switch, the resize step, SetupFont and the print renderers.
  struct Layout {
    qint32 PreviousViewMode = 0;
    qint32 TimeMarginWidth = 0;    // pixels
    qint32 EventHeaderHeight = 0;  // pixels, as last computed for the all-day band
    qint32 ScreenWidth = 0;        // the drawing surface: the control less its scroll bars
    qint32 ScreenHeight = 0;
    // Set by the print renderers for page frames after the first one down or across.
    bool HideHeader = false;
    bool HideLeftMargin = false;
    bool HideEventHeader = false;
    // Set by the print renderers for every frame, so the frames join as if the printed stretch
    // were drawn in one piece: the days the all-day band is laid out for (its height and rows),
    // and where the stretch lies on the surface (items are cut only at its edges). Unset and empty
    // otherwise: the days and the grid in view.
    bool BandDaysSet = false;
    double BandFirstDay = 0;
    double BandLastDay = 0;
    qint32 BandEvents = 0;  // the rows the band needs for those days, counted once
    QRect PrintStretch;
    // Keys reach the control before its children (the grid views; the hosted views take their own).
    bool KeyPreview = false;
  } layout;

  // Written by the life cycle, the zoom and the print job.
  struct Flags {
    bool PropertiesLoaded = false;  // Refresh paints nothing until design defaults or a bag are applied
    bool RefreshSuspended = false;  // Refresh returns at once (a plain flag: the batch that sets it clears it)
    bool IsPrinting = false;        // guarded setters return at once
    bool UserAction = false;        // Refresh paints even with AutoRedraw off
    bool FontsReady = false;        // header and margin texts are drawn only while True
    bool Terminating = false;       // teardown guard
    bool Terminated = false;
    bool SettingEnabled = false;    // guard of the Enabled setter
    bool RoomsChangedUnseen = false;  // rooms came or went while AutoRedraw was off: groups are stale
  } flags;

  // Written by the painters.
  struct Paint {
    qint32 HilitedItemIndex = 0;  // position of the item drawn highlighted, 0 for none
    // The selector's first cell as last drawn (what Enter adds at); 0 until a paint draws it.
    double SelectorCellDate = 0;
    qint32 SelectorCellRoom = 0;
    double SelectorCellTime = 0;
    QRect TabRects[2];  // the category and provider tab buttons
    // Set while the back buffer is being drawn: a refresh asked for meanwhile (a setter a host
    // calls from a header event) is queued instead of painting over the half-drawn picture.
    bool Painting = false;
    // Painters whose failure was shown already: a failing painter shows its box once, not at
    // every repaint.
    QSet<QString> ReportedFailures;
  } paint;

  // Written by the mouse, the keyboard and the selector properties.
  struct Selection {
    qint32 SelectedRow = 0;
    qint32 SelectedCol = 0;
    qint32 SelectedRowColCount = 0;
    std::weak_ptr<CScheduleEl> SelectedItem;
  } selection;

  // Written by the scroll controller. The scroll values themselves are the bars' (read through
  // GridGeometry::scrollValues).
  struct Scroll {
    qint32 LastHValue = 0;  // the bar's value after the last accepted change
    qint32 LastVValue = 0;
    bool HRestoring = false;  // a cancelled change is being undone: that change is swallowed
    bool VRestoring = false;
    bool ShowInProgress = false;  // ShowDay, ShowRoom, ShowTime or ShowItem moves a bar
    double TipShownAt = 0;        // when the scroll or size tip was last shown (OLE date)
    qint32 WheelRemainder = 0;    // wheel angle not yet worth a whole notch (1/8 degree)
  } scroll;

  // Written by the mouse state machine.
  struct Mouse {
    bool Pressed = false;  // a press on the surface is in progress (MouseIsDown)
    QPoint PressPoint;
    qint32 Button = 0;  // button and modifiers of the last release
    qint32 Shift = 0;
    qint32 LastItemIndex = 0;
    std::weak_ptr<CScheduleEl> LastItem;  // the item at LastItemIndex when it was released on
    qint32 ClickArea = 0;  // 0 none, 1 tab, 2 day header, 3 room header, 4 time header, 5 category bar,
                           // 6 category header, 7 item, 8 background
    bool ItemDoubleClicked = false;
    qint32 PendingDragOperation = 0;  // 2 move, 3 copy (Ctrl at the press)
    qint32 ScreenMousePointer = 0;    // 0 arrow, 7 up-down, 9 left-right, 99 splitter
    bool AfterDoubleClick = false;    // the release that ends a double-click is no click
    QChar SplitterTag;                // 'C' or 'R' while a splitter bar is dragged
    bool HoverSelects = false;        // AutoHilite is moving the selection after the pointer
  } mouse;

  // Written by the resize gesture of the mouse (and Esc).
  struct Resize {
    bool IsResizing = false;
    std::weak_ptr<CScheduleEl> Item;  // the item grabbed: the gesture is its, whatever gets selected
    bool StartEdge = false;  // the edge the last hover found: the start (else the end)
    double SavedStartDate = 0;
    double SavedStartTime = 0;
    qint32 SavedLength = 0;
    bool SavedIsEvent = false;
    double PendingStartDate = 0;
    double PendingStartTime = 0;
    qint32 PendingLength = 0;
    bool TipShown = false;    // a step was accepted: the release applies the pending values
    bool BandChanged = false;  // an all-day or multi-day item was changed by a step
    QRect Rect;               // the outline of the new span (right and bottom exclusive)
    bool OutlineShown = false;
    qint32 AutoScrollDirection = 0;  // 0 none, 1 left, 2 up, 3 right, 4 down
    qint32 ViewMode = -1;            // the view the gesture began in
  } resize;

  // Written by the drag-to-add gesture of the mouse.
  struct AddDrag {
    bool Armed = false;
    bool Cancelled = false;
    QPoint Anchor;
    QPoint End{-1, -1};
    qint32 LastEnabled = 0;
    qint32 Limit = -1;
  } addDrag;

  // Written by the tip controller.
  struct Tips {
    QString LastTipText;
    QString SurfaceTipText;  // the surface's own tip while bubble tips are off
  } tips;

  // Written by the item operations.
  struct ItemOps {
    // The control itself removes an item as the last step of a move: the collection's delete
    // events are not passed on.
    bool InternalDelete = false;
    // The control itself adds a copy (CloneItem): the collection's add events are not passed on.
    bool InternalAdd = false;
    // DeleteItem is asking; a second DeleteItem meanwhile does nothing.
    bool DeleteInProgress = false;
    // BeforeEdit is being raised, and stays set when the host cancelled it (what GoEdit reports).
    bool EditCancelledByHost = false;
  } itemOps;

  // Written by the alarm clock.
  struct Alarms {
    qint64 LastMinute = -1;  // the last minute checked, in minutes since the day count's origin; -1 none
  } alarms;
  // Written by drag and drop (source and target sides of the grid).
  struct Drag {
    bool IsDragSource = false;  // a drag started by this grid is under way
    // The grab of the drag begun last, set at its start: it applies to that drag's own data object
    // only (DragData), never to anything else dragged over or dropped on the grid.
    QPointer<const QMimeData> DragData;
    // Pixels along the time axis from the item's own start cell (the first cell shown for an item
    // cut at its start) to the cell pressed, in whole cells.
    qint32 DragGrabOffset = 0;
    bool DragCutStart = false;  // the dragged item was drawn cut at its start edge
    // Pixels from the cell the dragged item belongs to to the cell it was pressed in, in whole
    // cells, across the time axis with the time across (views 3 to 5), on both axes in views 6 and 7:
    // its drawn box reaches a pixel into the cells beside it. In view 0 the columns from a
    // multi-day item's start to the day it was pressed on in the band, where it spans its days.
    QPoint DragCellGrab;
    qint32 DragUniqueKey = 0;   // UniqueKey of the item last saved into this control's temp file
    // The ".qsf" files this control wrote for drags to the file system, deleted when it ends.
    QStringList ExportedFiles;
    qint32 DragLength = 0;  // minutes, as the target side knows the dragged object
    bool DragIsEvent = false;
    qint32 DragDayCount = 0;
    qint32 DragScrollDirection = 0;  // 0 none, 1 left, 2 up, 3 right, 4 down
    qint32 LastDragX = -1;
    qint32 LastDragY = -1;
    qint32 LastDragCellCount = -1;
    bool LastDragEnabled = false;
    bool LastDragFits = true;  // the last cell test found the item a place in the grid day
    qint32 LastOutlineX = -1;
    qint32 LastOutlineY = -1;
    QRect DragOutline;  // the outline on the picture (right and bottom exclusive)
    bool OutlineDrawn = false;
  } drag;

  // Written by the saved-file import: the dropped files already checked during the present drag,
  // by path, with the modification time and size they had when checked.
  struct DroppedFiles {
    struct Check {
      QDateTime modified;
      qint64 size = -1;
      bool isSchedule = false;
    };
    QHash<QString, Check> checked;
  } droppedFiles;

  // Written by the HTML export: set while one runs, so a host handler cannot start another.
  struct HtmlExport {
    bool Busy = false;
  } htmlExport;

  // Written by GoPrint: set from its first check to the end of its clean-up, so a GoPrint a host
  // calls from a print event is refused before it can touch the running job.
  struct PrintJob {
    bool Running = false;
    // Set by GoPrintPreview while its preview is open: one preview at a time.
    bool PreviewOpen = false;
  } printJob;
};
