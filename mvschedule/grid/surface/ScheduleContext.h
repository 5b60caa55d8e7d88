#pragma once

#include <QMetaMethod>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

#include "mvschedule/grid/layout/RoomPositions.h"
#include "mvschedule/grid/surface/HostedViews.h"
#include "mvschedule/grid/surface/ScheduleEvents.h"
#include "mvschedule/grid/surface/ScheduleSettings.h"
#include "mvschedule/grid/surface/ScheduleState.h"
#include "mvschedule/model/common/CDirtyCache.h"
#include "platform/ErrorBox.h"

class AlarmClock;
class CCategoryCol;
class CEventPass;
class CIdNameCol;
class CPrinterCol;
class CProviderCol;
class CRoomCol;
class CScheduleAreaCol;
class CScheduleCol;
class CScheduleLineCol;
class CTempFile;
class DragSource;
class DropTarget;
class GridGeometry;
class GridRenderer;
class InPlaceEditor;
class ItemOperations;
class KeyboardController;
class MouseController;
class PaintedItemIndex;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class ScheduleCanvas;
class ScrollController;
class TipController;
namespace mv {
class ClockTimer;
class ImageList;
}  // namespace mv

// Every font the control makes for itself or hands to a hosted view is a clone of a template with
// the face "Arial", so that zooming can rescale it: the template's style, the size (10 when below
// 1) and bold when asked (else the template's weight). No template gives the platform's font.
QFont CloneFont(const QFont* templateFont, bool bold, qint32 size);

// What the table-driven setters do beyond storing: the steps in their fixed order.
enum SettingStep : unsigned {
  kStore = 0,
  kGuard = 1u << 0,    // nothing happens while the control prints
  kDirty = 1u << 1,    // every layout cache is marked dirty
  kFont = 1u << 2,     // the time margin is measured again
  kRefresh = 1u << 3,  // repaint
  kResize = 1u << 4,   // lay the control out again (the scroll-bar switches)
};

// Where a setting goes in the hosted views: the view's own name for it ("" when that view does
// not use it), and whether it is handed over whatever the view mode (else only while that view is
// the current one; SetupViewMode copies it when the view becomes current).
struct HostedCopy {
  const char* month = "";
  const char* dayPlanner = "";
  bool always = false;
};

// One stored property of the control: its name (for the container notice and the hosted views),
// where it is stored, the steps its setter runs and the rule that repairs an invalid value.
template <class T>
struct Setting {
  const char* name;
  T ScheduleSettings::*field;
  unsigned steps;
  HostedCopy hosted;
  T (*rule)(T) = nullptr;
};

// The private side of one Schedule control, shared by its collaborators (layout, painting,
// interaction, persistence): the settings, the owned collections, the state, the one redraw entry
// and the event sink. Collaborators hold this, never the widget.
class ScheduleContext {
 public:
  explicit ScheduleContext(Schedule& control);
  ~ScheduleContext();
  // The context of a control, for its collaborators and their tests.
  static ScheduleContext& of(Schedule& control) { return *control.d_; }

  Schedule& q;
  ScheduleSettings settings;
  FontSlot fonts[kFontRoleCount];
  ScheduleState state;
  CDirtyCache cache;
  ScheduleEvents events;

  // Owned collections and helpers (created in the control's initialise step).
  std::unique_ptr<CScheduleCol> items;
  std::unique_ptr<CRoomCol> rooms;
  std::unique_ptr<CCategoryCol> categories;
  std::unique_ptr<CProviderCol> providers;
  std::unique_ptr<CScheduleLineCol> lines;
  std::unique_ptr<CScheduleAreaCol> noDropAreas;
  std::unique_ptr<CScheduleAreaCol> outsideAreas;
  std::unique_ptr<CPrinterCol> printers;
  std::unique_ptr<CTempFile> tempFile;
  std::unique_ptr<CIdNameCol> searchStrings;
  std::unique_ptr<CEventPass> eventPass;
  QPointer<mv::ImageList> imageList;
  // Room positions by name for ResolveRoom, dropped when the rooms change.
  RoomPositions roomPositions;

  // Constituent widgets (children of the control).
  ScheduleCanvas* picScreen = nullptr;
  QWidget* picScroll = nullptr;
  QLabel* lblToolTip = nullptr;
  QPlainTextEdit* txtBox = nullptr;
  QScrollBar* hScroll = nullptr;
  QScrollBar* vScroll = nullptr;
  std::unique_ptr<HostedMonthView> month;
  std::unique_ptr<HostedDayPlanner> dayPlanner;

  // The control's timers, by their roles. They run on the installed clock (platform/Clock.h), so a
  // test that installs a fake clock before it starts one fires it by advancing that clock.
  mv::ClockTimer* holdToDrag = nullptr;      // start of a drag after the hold delay
  mv::ClockTimer* dragOutline = nullptr;     // refresh of the drag-over outline
  mv::ClockTimer* scrollTip = nullptr;       // hides the scroll tip
  mv::ClockTimer* inPlaceEdit = nullptr;     // opens the in-place editor
  mv::ClockTimer* armAddDrag = nullptr;      // arms drag-to-add
  mv::ClockTimer* dialogsOnTop = nullptr;    // brings property windows to the top
  mv::ClockTimer* resizeScroll = nullptr;    // auto-scrolls while resizing near an edge
  mv::ClockTimer* itemStart = nullptr;       // start and reminder events of items
  mv::ClockTimer* const* timers() const { return &holdToDrag; }
  static constexpr int kTimerCount = 8;

  // ---- The setter pattern ----

  // Stores a table-driven setting: guard, value rule, change test, store, layout, picture, hosted
  // view, container notice. A failure is shown in the box as "<name> [Let]" (the value may be
  // stored already) and the notice still goes out.
  template <class T>
  void apply(const Setting<T>& setting, T value);
  // Runs a member under the reporting convention: "<name> [Get]" / "[Let]" / "[Set]".
  template <class R, class F>
  R report(const char* name, const char* kind, R fallback, F&& body);
  template <class F>
  void report(const char* name, const char* kind, F&& body);
  // The container notice.
  void notify(const char* name);
  // Hands a setting to the hosted view it concerns, by the view's name for it.
  void copyToHostedViews(const char* controlName, const HostedCopy& copy);

  // ---- Shared operations ----

  bool printing() const { return state.flags.IsPrinting; }
  qint32 viewMode() const { return settings.ViewMode; }
  HostedView* currentHostedView() const;
  // The one redraw entry (Schedule::Refresh): the renderer's. Called while a paint is under way,
  // it only queues one refresh for afterwards.
  void refresh();
  // One refresh after the present batch of changes (a load, a clear, an import) has run, unless
  // a refresh paints before it is due.
  void requestRefresh();
  // True when the host has a handler on that signal of the control.
  bool hostHandles(const QMetaMethod& signal) const;
  // A refresh is painting the present state: the one queued is not needed.
  void dropQueuedRefresh() { refreshQueued_ = false; }
  // Sizes and places the drawing surface, the scroll bars and the hosted view (the resize step).
  void layoutChildren();
  // Measures the time margin again (the geometry's SetupFont).
  void setupFont();
  // Shows the grid or the hosted view of the current mode and hands it the settings.
  void setupViewMode();
  // A font as its getter reads it: the stored one, or the surface font cloned at 10 points (bold
  // 12 for the time font).
  QFont font(FontRole role) const;
  // Stores a font with its base size.
  void setFont(FontRole role, const QFont& font);
  // The smallest column width and row height of the current view (cached by the geometry).
  qint32 minColumnWidth();
  qint32 minRowHeight();
  // The grid's metrics, visible range and pixel mapping.
  GridGeometry& geometry() { return *geometry_; }
  // Where the last paint put the items, for hit testing; the item painters record into it.
  PaintedItemIndex& paintedItems() { return *paintedItems_; }
  // The painters of the grid and the single-item repaints.
  GridRenderer& renderer() { return *renderer_; }
  // The scroll bars, the show operations and the wheel.
  ScrollController& scrolling() { return *scrolling_; }
  // The mouse on the drawing surface: clicks, resizing, drag-to-add, splitters, hover.
  MouseController& mouse() { return *mouse_; }
  // The item, header, bar and tab tips.
  TipController& tips() { return *tips_; }
  // Adding at a cell, editing, deleting, copying and moving items.
  ItemOperations& itemOps() { return *itemOps_; }
  // The keys of the grid: the selector, item steps, keyboard resizing, add, delete, find.
  KeyboardController& keyboard() { return *keyboard_; }
  // The edit box over an item's text.
  InPlaceEditor& inPlaceEditor() { return *inPlaceEditor_; }
  // The items' start and reminder events.
  AlarmClock& alarms() { return *alarms_; }
  // Dragging items out of the grid, and what is dropped on it.
  DragSource& dragSource() { return *dragSource_; }
  DropTarget& dropTarget() { return *dropTarget_; }

 private:
  bool refreshQueued_ = false;
  std::unique_ptr<GridGeometry> geometry_;
  std::unique_ptr<PaintedItemIndex> paintedItems_;
  std::unique_ptr<GridRenderer> renderer_;
  std::unique_ptr<ScrollController> scrolling_;
  std::unique_ptr<TipController> tips_;
  std::unique_ptr<ItemOperations> itemOps_;
  std::unique_ptr<MouseController> mouse_;
  std::unique_ptr<InPlaceEditor> inPlaceEditor_;
  std::unique_ptr<KeyboardController> keyboard_;
  std::unique_ptr<AlarmClock> alarms_;
  std::unique_ptr<DragSource> dragSource_;
  std::unique_ptr<DropTarget> dropTarget_;
};

template <class R, class F>
R ScheduleContext::report(const char* name, const char* kind, R fallback, F&& body) {
  const QByteArray procedure = QByteArray(name) + ' ' + kind;
  return mv::reportErrors("Schedule", procedure.constData(), std::move(fallback), std::forward<F>(body));
}

template <class F>
void ScheduleContext::report(const char* name, const char* kind, F&& body) {
  const QByteArray procedure = QByteArray(name) + ' ' + kind;
  mv::reportErrors("Schedule", procedure.constData(), std::forward<F>(body));
}

template <class T>
bool sameSetting(const T& a, const T& b) {
  return a == b;
}
inline bool sameSetting(const QPixmap& a, const QPixmap& b) { return a.cacheKey() == b.cacheKey(); }

template <class T>
void ScheduleContext::apply(const Setting<T>& setting, T value) {
  if ((setting.steps & kGuard) && printing()) return;
  if (setting.rule) value = setting.rule(value);
  if (sameSetting(settings.*setting.field, value)) return;
  report(setting.name, "[Let]", [&] {
    settings.*setting.field = value;
    if (setting.steps & kDirty) cache.SetDirty();
    if (setting.steps & kFont) setupFont();
    if (setting.steps & kRefresh) refresh();
    if (setting.steps & kResize) layoutChildren();
    copyToHostedViews(setting.name, setting.hosted);
  });
  notify(setting.name);
}
