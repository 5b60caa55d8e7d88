#pragma once

#include <QDateTime>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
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

  // Written by the scroll controller.
  struct Scroll {
    // The first visible column and row as the scroll bars hold them; the grid's geometry reads
    // them only through GridGeometry::scrollValues.
    qint32 HValue = 0;
    qint32 VValue = 0;
    qint32 LastHValue = 0;
    qint32 LastVValue = 0;
    bool Restoring = false;
  } scroll;

  // Written by the mouse state machine.
  struct Mouse {
    bool Pressed = false;
    QPoint PressPoint;
    qint32 Button = 0;
    qint32 Shift = 0;
    qint32 LastItemIndex = 0;
    qint32 ClickArea = 0;  // 0 none, 1 tab, 2 day header, 3 room header, 4 time header, 5 category bar,
                           // 6 category header, 7 item, 8 background
    bool PendingDrag = false;
  } mouse;

  // Written by the item operations.
  struct ItemOps {
    // The control itself removes an item as the last step of a move: the collection's delete
    // events are not passed on.
    bool InternalDelete = false;
    // DeleteItem is asking; a second DeleteItem meanwhile does nothing.
    bool DeleteInProgress = false;
  } itemOps;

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
};
