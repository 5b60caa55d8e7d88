#pragma once

// The private state of TaskList, shared by its files: the surface and properties
// (TaskList.cpp), layout and drawing (TaskListPaint.cpp), mouse, keyboard and editing
// (TaskListInput.cpp), drag and drop (TaskListDrag.cpp).

#include <QDateTimeEdit>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <memory>
#include <optional>

#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/TaskFile.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "platform/ClockTimer.h"
#include "platform/HideWatch.h"

class QPainter;

// The drawing surface: paints the back buffer and the resize line, hands its input to the list.
class TaskList::Canvas : public QWidget {
 public:
  explicit Canvas(TaskList& list);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TaskList& list_;
};

struct TaskList::Private {
  explicit Private(TaskList& q);

  TaskList& q;
  // Collections first: the widgets below refer to them.
  std::unique_ptr<CTaskColumnCol> columns;
  std::unique_ptr<CTaskCol> tasks;
  std::shared_ptr<CTaskEl> addItem;
  std::shared_ptr<CTaskEl> selected;
  Canvas* canvas = nullptr;
  QScrollBar* vScroll = nullptr;
  QScrollBar* hScroll = nullptr;
  QLineEdit* txtBox = nullptr;
  QDateTimeEdit* dtPicker = nullptr;
  // Store an open edit when the list stops showing its editor (a page or window of the host's
  // hidden): it may hear of the focus it lost later or not at all, and a host may reload meanwhile.
  mv::HideWatch txtBoxHidden{[this] { SaveData(); }};
  mv::HideWatch dtPickerHidden{[this] { SaveData(); }};
  mv::ClockTimer* timer1 = nullptr;  // hold to drag, 200 ms
  mv::ClockTimer* timer2 = nullptr;  // click to edit, 500 ms
  TaskFile file{q};
  CTempFile tempFile;
  QImage buffer;

  // Properties.
  quint32 toolTipBackColor = 0x80000018u;
  quint32 toolTipForeColor = 0x80000017u;
  bool allowBubbleTips = true;
  bool rightToLeft = false;
  bool allowCopy = false;
  bool allowMove = false;
  bool allowOtherDrops = false;
  bool allowDragToFile = false;
  bool allowDragFromFile = false;
  bool allowContactDrops = true;
  bool allowInterWindowDrop = true;
  bool allowColumnResizing = true;
  ScheduleTimeFormats timeFormat = Hour12;
  bool useUnicode = false;
  bool enabled = true;
  bool autoRedraw = true;
  bool allowScheduleDrops = true;
  QString addText = QStringLiteral("Click here to add a new Task");
  bool allowAdd = true;
  bool allowDelete = true;
  QString dateFormat = QStringLiteral("ddd m/d/yy");
  QString timeFormatString = QStringLiteral("hh:mm AM/PM");
  quint32 gridColorFull = 0x80000010u;
  quint32 gridColorEmpty = 0x7F7Fu;
  quint32 borderColor = 0x80000010u;
  quint32 backColor = 0x80000005u;
  quint32 foreColor = 0x80000008u;
  QFont font;

  // Cell cursor and modes.
  qint32 currentRow = -1;
  qint32 currentColumn = 1;
  bool isAdding = false;
  bool isEditing = false;
  bool editorShown = false;
  int cancelRefresh = 0;
  bool doubleClicked = false;
  bool checkToggled = false;
  bool savingData = false;
  // The task whose cell the open editor belongs to; the host may move it or take it away meanwhile.
  std::weak_ptr<CTaskEl> editedTask;
  // The value the date picker opened on, the cell's own or the clock's now for a cell it cannot
  // read; none once a date was picked in its calendar, which is stored even when it is the one shown.
  std::optional<QDateTime> pickerOpenedOn;
  // Column resize.
  bool resizing = false;
  qint32 resizeColumn = 0;
  qint32 resizeStartWidth = 0;
  qint32 resizeStartX = 0;
  qint32 resizeDelta = 0;
  qint32 resizeLineX = -1;
  bool resizeCursor = false;
  QPoint press;
  bool pressed = false;
  // Drag and drop: one ticket per drag out, kept apart from a drag started after it.
  struct DragTicket {
    std::weak_ptr<CTaskEl> task;
    QString tempFile;  // made when a target asked for the task
    bool fileListRead = false;
  };
  std::shared_ptr<DragTicket> currentDrag;  // the drag begun last, until its completion
  QStringList exportedFiles;
  // The context of every pending drag completion: it goes with this state, before the widgets.
  std::unique_ptr<QObject> dragLife = std::make_unique<QObject>();

  // Metric cache.
  mutable qint32 textHeight = 0;
  mutable qint32 headerHeight = 0;
  mutable qint32 newAreaHeight = 0;
  mutable qint32 taskAreaTop = 0;
  mutable qint32 visibleCols = 0;
  mutable bool dirtyTextHeight = true, dirtyHeaderHeight = true, dirtyNewArea = true, dirtyTaskAreaTop = true,
               dirtyVisibleCols = true;
  void setDirty() { dirtyTextHeight = dirtyHeaderHeight = dirtyNewArea = dirtyTaskAreaTop = dirtyVisibleCols = true; }

  // ---- Layout and drawing (TaskListPaint.cpp) ----
  qint32 clientWidth() const;
  qint32 clientHeight() const;
  void RecalcColumnWidths();
  void SetupScroll();
  void drawAll();
  void DrawBorder(QPainter& p);
  void DrawTasks(QPainter& p);
  void DrawTask(QPainter& p, CTaskEl& task);
  void DrawHeader(QPainter& p);
  // Redraws one row on the buffer and shows it.
  void drawOne(CTaskEl& task);
  QColor color(quint32 value) const;
  std::shared_ptr<CTaskColumnEl> column(qint32 position) const;
  QString cellText(const CTaskEl& task, qint32 position) const;

  // ---- Input and editing (TaskListInput.cpp) ----
  void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at);
  void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at);
  void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at);
  void click();
  void dblClick();
  void wheel(bool down);
  // The control's key handling; True when the key was used up (the editors then do not see it).
  bool keyDown(int qtKey, Qt::KeyboardModifiers keys, QObject* from);
  void keyUp(int qtKey, Qt::KeyboardModifiers keys);
  void SaveData();
  void HideControls(bool noYield);
  // Lets the date picker take every date a cell can hold, those before 1753 included. A format of
  // times alone pins it to the one day it holds, so this is done again whenever it opens.
  void widenPicker();
  void setAdding(bool adding);
  void ClearAddItem();
  void MoveUp(qint32& row);
  void MoveDown(qint32& row);
  void bringIntoView(qint32 row);
  void timer2Fired();
  void selectQuietly(const std::shared_ptr<CTaskEl>& task);
  void clearSelectionIfGone();

  // ---- Drag and drop (TaskListDrag.cpp) ----
  void timer1Fired();
  void startDrag();
  QByteArray supply(DragTicket& ticket, int format);
  void completeDrag(DragTicket& ticket, Qt::DropAction action);
  qint32 dragOver(const QMimeData* data, Qt::DropActions offered, Qt::KeyboardModifiers keys, QPoint at, int state);
  qint32 drop(const QMimeData* data, Qt::DropActions offered, Qt::KeyboardModifiers keys, QPoint at);
  // A new task, a copy of the dropped one when given, opened for editing; True when it was added.
  bool MakeDefaultTask(const std::shared_ptr<CTaskEl>& task);

  // Collection relays.
  void onTasksRefresh(qint32 taskIndex, qint32 itemIndex);
  void onColumnsUpdate();
  void onColumnsRefresh();
};
