// The task list's public face: properties, the property bag, life cycle, the design sample, the
// answers to its collections' events and the file methods.
#include "mvschedule/lists/tasks/TaskList.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QEvent>
#include <QResizeEvent>
#include <QStyle>

#include "mvschedule/editors/about/frmAbout.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskListPrivate.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/FileOps.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

TaskList::Private::Private(TaskList& list)
    : q(list), columns(std::make_unique<CTaskColumnCol>()), tasks(std::make_unique<CTaskCol>()) {}

// Builds the child widgets before connecting anything, because the handlers and the closing
// Refresh reach them through Private. The scroll bars belong to the list itself, while the text
// box and the date picker are children of the canvas and so are placed in its coordinates.
TaskList::TaskList(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>(*this)) {
  Private& d = *d_;
  setObjectName(QStringLiteral("TaskList"));
  d.font = QFont(QStringLiteral("Arial"));
  d.font.setPointSizeF(8.25);
  d.canvas = new Canvas(*this);
  d.canvas->setFont(d.font);
  d.vScroll = new QScrollBar(Qt::Vertical, this);
  d.vScroll->setObjectName(QStringLiteral("VScroll"));
  d.hScroll = new QScrollBar(Qt::Horizontal, this);
  d.hScroll->setObjectName(QStringLiteral("HScroll"));
  for (QScrollBar* bar : {d.vScroll, d.hScroll}) {
    bar->setFocusPolicy(Qt::NoFocus);
    // A Qt scroll bar starts with the range 0 to 99; a maximum of 0 holds its value at 0 until a
    // real range is set.
    bar->setMaximum(0);
  }
  d.txtBox = new QLineEdit(d.canvas);
  d.txtBox->setObjectName(QStringLiteral("txtBox"));
  d.txtBox->setFrame(false);
  d.txtBox->hide();
  d.dtPicker = new QDateTimeEdit(d.canvas);
  d.dtPicker->setObjectName(QStringLiteral("DTPicker1"));
  d.dtPicker->setCalendarPopup(true);
  d.widenPicker();
  d.dtPicker->hide();
  // Picking the date the picker shows is a choice too: a cell it could not read takes that date.
  if (QCalendarWidget* calendar = d.dtPicker->calendarWidget())
    for (const auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
      connect(calendar, picked, this, [&d] { d.pickerOpenedOn.reset(); });
  for (QWidget* editor : {static_cast<QWidget*>(d.txtBox), static_cast<QWidget*>(d.dtPicker)})
    editor->installEventFilter(this);
  d.txtBoxHidden.watch(d.txtBox);
  d.dtPickerHidden.watch(d.dtPicker);
  d.canvas->installEventFilter(this);
  d.timer1 = new mv::ClockTimer(this);
  d.timer1->setInterval(200);
  d.timer2 = new mv::ClockTimer(this);
  d.timer2->setInterval(500);
  connect(d.timer1, &mv::ClockTimer::timeout, this, [&d] { d.timer1Fired(); });
  connect(d.timer2, &mv::ClockTimer::timeout, this, [&d] { d.timer2Fired(); });
  // valueChanged also fires when code moves the bar, so setTopRow gets its SaveData and Refresh
  // from here. SaveData runs first, before the rows are drawn at their new place.
  connect(d.vScroll, &QScrollBar::valueChanged, this, [&d] {
    mv::reportErrors("TaskList", "VScroll_Change", [&] {
      d.setAdding(false);
      d.SaveData();
      d.q.Refresh();
    });
  });
  connect(d.hScroll, &QScrollBar::valueChanged, this, [&d] {
    mv::reportErrors("TaskList", "HScroll_Change", [&] {
      d.setAdding(false);
      d.SaveData();
      // Unlike the vertical bar, this one also marks the visible columns as stale, as resizeEvent
      // does, and it must do so before the Refresh.
      d.dirtyVisibleCols = true;
      d.q.Refresh();
    });
  });

  CTaskCol* tasks = d.tasks.get();
  // This signal and the next two are questions: the handler writes its answer into the reference
  // argument. That needs a direct connection, which Qt uses within one thread, so that the answer
  // is there when the emit returns.
  connect(tasks, &CTaskCol::GetParent, this, [this](QObject*& parent) { parent = this; });
  connect(tasks, &CTaskCol::GetForeColorEvent, this, [&d](quint32& color) { color = d.foreColor; });
  connect(tasks, &CTaskCol::GetColumnObjectEvent, this, [&d](CTaskColumnCol*& columns) { columns = d.columns.get(); });
  connect(tasks, &CTaskCol::GoRefreshEvent, this, [&d](qint32 task, qint32 item) { d.onTasksRefresh(task, item); });
  connect(tasks, &CTaskCol::ValidateAdd, this, [this](qint32 index) { emit ValidateAdd(index); });
  // The selection is checked before the signal goes out, so a handler does not find a task as
  // SelectedItem that has already left the collection.
  connect(tasks, &CTaskCol::ValidateDelete, this, [this, &d](qint32 index) {
    d.clearSelectionIfGone();
    emit ValidateDelete(index);
  });
  connect(d.columns.get(), &CTaskColumnCol::UpdateSubItems, this, [&d] { d.onColumnsUpdate(); });
  connect(d.columns.get(), &CTaskColumnCol::GoRefreshEvent, this, [&d] { d.onColumnsRefresh(); });

  // The add row's task belongs to the list without being in it.
  d.addItem = CTaskEl::create();
  // The parent lets this task ask the collection's questions, such as its colour, but
  // tasks->UpdateSubItems need not reach it; onColumnsUpdate therefore reshapes its cells
  // separately.
  d.addItem->setParent(tasks);
  Globals::CheckUnicode();
  setFocusPolicy(Qt::StrongFocus);
  // Focus given to the list goes on to the canvas.
  setFocusProxy(d.canvas);
  setAcceptDrops(false);
  resize(300, 200);
  // Qt holds back the resize event of a widget that is not shown yet, so the widths and the first
  // drawing are asked for here instead of being left to resizeEvent.
  d.RecalcColumnWidths();
  Refresh();
}

// Takes the list apart in a fixed order: store what is being edited while everything still exists,
// stop the timers, cut the collections' signals, and only then release the tasks.
TaskList::~TaskList() {
  Private& d = *d_;
  mv::ignoreErrors([&] { d.SaveData(); });
  // The timers are created with the list as parent and so outlive d_, which their handlers use; d_
  // is destroyed before the QWidget base deletes its children.
  d.timer1->stop();
  d.timer2->stop();
  mv::ignoreErrors([&] {
    // From here on, releasing tasks must not call back into the handlers of a list that is going
    // away.
    d.tasks->setSuppressRefresh(true);
    d.tasks->disconnect(this);
    d.columns->disconnect(this);
    d.selected.reset();
    // Its parent is the collection that goes with d_; if the task is still held elsewhere, it must
    // not keep pointing there.
    d.addItem->setParent(nullptr);
    d.addItem.reset();
  });
  // The task files this list left in the temp folder for a drag to the file system.
  for (const QString& path : d.exportedFiles) mv::ignoreErrors([&] { FileOps::DeleteFile(path); });
}

// ---- Properties ----

namespace {

// Stores a value; true when it changed.
template <class T>
bool store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

quint32 TaskList::ToolTipTextBackColor() const { return d_->toolTipBackColor; }
void TaskList::setToolTipTextBackColor(quint32 value) { d_->toolTipBackColor = value; }
quint32 TaskList::ToolTipTextForeColor() const { return d_->toolTipForeColor; }
void TaskList::setToolTipTextForeColor(quint32 value) { d_->toolTipForeColor = value; }
bool TaskList::AllowBubbleTips() const { return d_->allowBubbleTips; }
void TaskList::setAllowBubbleTips(bool value) { d_->allowBubbleTips = value; }
bool TaskList::RightToLeft() const { return d_->rightToLeft; }
void TaskList::setRightToLeft(bool value) {
  d_->rightToLeft = value;
  Refresh();
}
bool TaskList::AllowCopy() const { return d_->allowCopy; }
void TaskList::setAllowCopy(bool value) { d_->allowCopy = value; }
bool TaskList::AllowMove() const { return d_->allowMove; }
void TaskList::setAllowMove(bool value) { d_->allowMove = value; }
bool TaskList::AllowOtherDrops() const { return d_->allowOtherDrops; }
void TaskList::setAllowOtherDrops(bool value) { d_->allowOtherDrops = value; }
bool TaskList::AllowDragToFile() const { return d_->allowDragToFile; }
void TaskList::setAllowDragToFile(bool value) { d_->allowDragToFile = value; }
bool TaskList::AllowDragFromFile() const { return d_->allowDragFromFile; }
void TaskList::setAllowDragFromFile(bool value) { d_->allowDragFromFile = value; }
bool TaskList::AllowContactDrops() const { return d_->allowContactDrops; }
void TaskList::setAllowContactDrops(bool value) { d_->allowContactDrops = value; }
bool TaskList::AllowInterWindowDrop() const { return d_->allowInterWindowDrop; }
void TaskList::setAllowInterWindowDrop(bool value) { d_->allowInterWindowDrop = value; }
bool TaskList::AllowColumnResizing() const { return d_->allowColumnResizing; }
void TaskList::setAllowColumnResizing(bool value) { d_->allowColumnResizing = value; }
ScheduleTimeFormats TaskList::TimeFormat() const { return d_->timeFormat; }
void TaskList::setTimeFormat(ScheduleTimeFormats value) {
  // Any value other than Hour24 is stored as Hour12, the same rule ReadProperties follows.
  d_->timeFormat = value == Hour24 ? Hour24 : Hour12;
  Refresh();
}
bool TaskList::UseUnicode() const { return d_->useUnicode; }
void TaskList::setUseUnicode(bool value) {
  // When Unicode is not available the property stays as it was, for False as well as for True.
  if (Globals::UnicodeAvailable()) d_->useUnicode = value;
  Globals::CheckUnicode();
  Refresh();
}
bool TaskList::Enabled() const { return d_->enabled; }
void TaskList::setEnabled(bool value) {
  // This is the list's own switch. It hides QWidget::setEnabled without calling it, so Qt's
  // enabled state does not change and input events still arrive.
  d_->enabled = value;
  Refresh();
}
bool TaskList::AutoRedraw() const { return d_->autoRedraw; }
void TaskList::setAutoRedraw(bool value) {
  // The collection's suppression is set on every call, but a Refresh follows only on the step from
  // False to True. Setting False, False, True therefore redraws once, at the last call, after the
  // suppression has been lifted.
  const bool changed = store(d_->autoRedraw, value);
  d_->tasks->setSuppressRefresh(!value);
  if (changed && value) Refresh();
}
bool TaskList::AllowScheduleDrops() const { return d_->allowScheduleDrops; }
void TaskList::setAllowScheduleDrops(bool value) { d_->allowScheduleDrops = value; }
QString TaskList::AddText() const { return d_->addText; }
void TaskList::setAddText(const QString& value) {
  d_->addText = value;
  Refresh();
}
bool TaskList::AllowAdd() const { return d_->allowAdd; }
void TaskList::setAllowAdd(bool value) {
  d_->allowAdd = value;
  // Comes before the Refresh, as in setFont; the colour and format setters ask for a redraw alone.
  d_->setDirty();
  Refresh();
}
bool TaskList::AllowDelete() const { return d_->allowDelete; }
void TaskList::setAllowDelete(bool value) { d_->allowDelete = value; }
QString TaskList::DateFormat() const { return d_->dateFormat; }
void TaskList::setDateFormat(const QString& value) {
  d_->dateFormat = value;
  Refresh();
}
QString TaskList::TimeFormatString() const { return d_->timeFormatString; }
void TaskList::setTimeFormatString(const QString& value) {
  d_->timeFormatString = value;
  Refresh();
}
quint32 TaskList::GridColorFull() const { return d_->gridColorFull; }
void TaskList::setGridColorFull(quint32 value) {
  d_->gridColorFull = value;
  Refresh();
}
quint32 TaskList::GridColorEmpty() const { return d_->gridColorEmpty; }
void TaskList::setGridColorEmpty(quint32 value) {
  d_->gridColorEmpty = value;
  Refresh();
}
quint32 TaskList::BorderColor() const { return d_->borderColor; }
void TaskList::setBorderColor(quint32 value) {
  d_->borderColor = value;
  Refresh();
}
quint32 TaskList::BackColor() const { return d_->backColor; }
void TaskList::setBackColor(quint32 value) {
  d_->backColor = value;
  Refresh();
}
quint32 TaskList::ForeColor() const { return d_->foreColor; }
void TaskList::setForeColor(quint32 value) {
  d_->foreColor = value;
  Refresh();
}
QFont TaskList::Font() const { return d_->font; }
void TaskList::setFont(const QFont& value) {
  d_->font = value;
  // The font goes to the canvas, not to the list widget. The text box and the picker are children
  // of the canvas and inherit it from there as long as they have no font of their own.
  d_->canvas->setFont(value);
  d_->setDirty();
  Refresh();
}

CTaskCol* TaskList::Tasks() const { return d_->tasks.get(); }
CTaskColumnCol* TaskList::Columns() const { return d_->columns.get(); }
// These two answer TaskFile, which thereby reads and writes the very collections that Tasks and
// Columns hand out.
CTaskCol* TaskList::fileTasks() { return d_->tasks.get(); }
CTaskColumnCol* TaskList::fileColumns() { return d_->columns.get(); }

std::shared_ptr<CTaskEl> TaskList::SelectedItem() const { return d_->selected; }

void TaskList::setSelectedItem(const std::shared_ptr<CTaskEl>& task) {
  // A null task clears the selection but leaves the current row where it was.
  if (task) d_->currentRow = task->Index();
  d_->selected = task;
  Refresh();
}

bool TaskList::IsAdding() const { return d_->isAdding; }

// The scroll bar counts from 0 and rows count from 1: a value of 4 means row 5 is on top. An empty
// list gives 0, which is no row.
qint32 TaskList::TopRow() const { return d_->tasks->Count() == 0 ? 0 : d_->vScroll->value() + 1; }

void TaskList::setTopRow(qint32 value) {
  // The inverse of TopRow, held to the bar's range. With a range of 0 to 10, row 5 gives 4, row 0
  // gives -1 and becomes 0, and row 50 becomes 10. An unchanged value emits no signal and so
  // causes no redraw.
  d_->vScroll->setValue(qBound(d_->vScroll->minimum(), value - 1, d_->vScroll->maximum()));
}

std::shared_ptr<CTaskEl> TaskList::HitTest(qint32 X, qint32 Y) {
  Q_UNUSED(X);
  const qint32 row = GetRowFromY(Y);
  // Only the row counts, so a point in any column finds the task. A row outside 1 to Count, such
  // as one below the last task, gives nullptr without asking the collection.
  return row >= 1 && row <= d_->tasks->Count() ? d_->tasks->Item(row) : nullptr;
}

QWidget* TaskList::canvas() const { return d_->canvas; }
TaskFile& TaskList::file() { return d_->file; }
qint32 TaskList::CurrentColumn() const { return d_->currentColumn; }
qint32 TaskList::CurrentRow() const { return d_->currentRow; }

void TaskList::AboutBox() {
  mv::reportErrors("TaskList", "AboutBox", [&] { frmAbout::ShowModal(this); });
}

QByteArray TaskList::CreateByteArray(const QString& sText) {
  return mv::reportErrors("TaskList", "CreateByteArray", QByteArray(),
                          [&] { return Globals::CreateByteArrayInternal(sText); });
}

bool TaskList::ExportXML(CXMLTaskParameters& oXMLParameters) { return d_->file.ExportXML(oXMLParameters); }
// TaskFile checks the arguments before its own error reporting begins, so error 453 and a missing
// file reach the caller as exceptions, while a failure during reading comes back as False.
bool TaskList::ImportXML(CXMLTaskParameters& oXMLParameters) { return d_->file.ImportXML(oXMLParameters); }

// TaskFile knows only its host interface; here its events become the widget's signals, also for
// calls made through file().
void TaskList::raiseFileEvent(FileEvent event) {
  switch (event) {
    case ImportStart: emit XMLImportStart(); break;
    case ImportDone: emit XMLImportDone(); break;
    case ExportStart: emit XMLExportStart(); break;
    case ExportDone: emit XMLExportDone(); break;
  }
}

// ---- Collections ----

void TaskList::Private::clearSelectionIfGone() {
  // Membership is judged by the task's parent, so a task that was detached or now belongs to
  // another collection counts as gone.
  if (selected && selected->Parent() != tasks.get()) {
    // The selection may hold the last reference, so the reset can destroy the task. While the
    // counter is raised, onTasksRefresh draws no single row; a counter instead of a flag lets such
    // sections nest.
    ++cancelRefresh;
    selected.reset();
    --cancelRefresh;
  }
}

void TaskList::Private::onTasksRefresh(qint32 taskIndex, qint32 itemIndex) {
  Q_UNUSED(itemIndex);
  mv::reportErrors("TaskList", "m_Tasks_GoRefresh", [&] {
    // Saving and marking come before the AutoRedraw test, so changes made while it is off are
    // already noted when setAutoRedraw(True) refreshes.
    SaveData();
    setDirty();
    if (!autoRedraw) return;
    clearSelectionIfGone();
    // Index 0 names no single task and redraws everything. Index 3 redraws only the third task,
    // and only while cancelRefresh is 0; the counter is not looked at here for a full Refresh.
    if (taskIndex == 0) {
      q.Refresh();
    } else if (cancelRefresh == 0) {
      // A task added past the visible rows needs its scroll range even when only its row is drawn.
      SetupScroll();
      if (auto task = tasks->Item(taskIndex)) drawOne(*task);
    }
  });
}

// Brings the cells in line after the set of columns changed. HideControls comes first because
// reshaping can drop the cell being edited, and the widths are worked out before the redraw uses
// them.
void TaskList::Private::onColumnsUpdate() {
  mv::reportErrors("TaskList", "m_Columns_UpdateSubItems", [&] {
    HideControls(false);
    tasks->UpdateSubItems(columns.get());
    // The add row's task is not in the collection, so it is reshaped here: going from 2 to 3
    // columns appends one empty cell to it.
    if (CTaskItemCol* cells = addItem->TaskItems()) cells->UpdateSubItems(columns->Count());
    RecalcColumnWidths();
    setDirty();
    q.Refresh();
  });
}

void TaskList::Private::onColumnsRefresh() {
  // The cells are left alone here, in contrast to onColumnsUpdate; only the widths are worked out
  // again.
  RecalcColumnWidths();
  q.Refresh();
}

// ---- Life cycle ----

void TaskList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Private& d = *d_;
  mv::ignoreErrors([&] {
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, d.vScroll);
    d.dirtyVisibleCols = true;
    d.HideControls(true);
    // A strip as wide as a scroll bar stays free at the right and at the bottom. With a list of
    // 300 by 200 and bars of 17, the canvas is 283 by 183, the vertical bar starts at x 283 and
    // the horizontal one at y 183. qMax keeps the sizes from going negative when the list is
    // smaller than a bar.
    d.canvas->setGeometry(0, 0, qMax(0, width() - barWidth), qMax(0, height() - barWidth));
    d.vScroll->setGeometry(width() - barWidth, 0, barWidth, qMax(0, height() - barWidth));
    d.hScroll->setGeometry(0, height() - barWidth, qMax(0, width() - barWidth), barWidth);
    Refresh();
  });
  // Sent after the children are placed, so a handler sees the new layout, and sent even when an
  // error cut the layout short.
  emit Resize();
}

void TaskList::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // System colours follow the palette: a theme change redraws them.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) Refresh();
}

void TaskList::WriteProperties(mv::PropertyBag& bag) const {
  const Private& d = *d_;
  // The third argument is the property's default and must equal the fallback ReadProperties uses
  // under the same name. If a bag leaves out values that match their default, a difference between
  // the two would bring back another value than the one saved.
  bag.WriteProperty("BackColor", d.backColor, 0x80000005u);
  bag.WriteProperty("ForeColor", d.foreColor, 0x80000008u);
  bag.WriteProperty("Font", d.font);
  bag.WriteProperty("GridColorEmpty", d.gridColorEmpty, 0x7F7Fu);
  bag.WriteProperty("GridColorFull", d.gridColorFull, 0x80000010u);
  bag.WriteProperty("BorderColor", d.borderColor, 0x80000010u);
  bag.WriteProperty("DateFormat", d.dateFormat, QStringLiteral("ddd m/d/yy"));
  bag.WriteProperty("TimeFormatString", d.timeFormatString, QStringLiteral("hh:mm AM/PM"));
  bag.WriteProperty("TimeFormat", qint32(d.timeFormat), qint32(Hour12));
  bag.WriteProperty("AllowAdd", d.allowAdd, true);
  bag.WriteProperty("AllowDelete", d.allowDelete, true);
  bag.WriteProperty("AddText", d.addText, QStringLiteral("Click here to add a new Task"));
  bag.WriteProperty("AllowScheduleDrops", d.allowScheduleDrops, true);
  bag.WriteProperty("AutoRedraw", d.autoRedraw, true);
  bag.WriteProperty("Enabled", d.enabled, true);
  bag.WriteProperty("UseUnicode", d.useUnicode, false);
  bag.WriteProperty("AllowColumnResizing", d.allowColumnResizing, true);
  bag.WriteProperty("AllowInterWindowDrop", d.allowInterWindowDrop, true);
  bag.WriteProperty("AllowContactDrops", d.allowContactDrops, true);
  bag.WriteProperty("AllowDragToFile", d.allowDragToFile, false);
  bag.WriteProperty("AllowDragFromFile", d.allowDragFromFile, false);
  bag.WriteProperty("AllowOtherDrops", d.allowOtherDrops, false);
  bag.WriteProperty("AllowCopy", d.allowCopy, false);
  bag.WriteProperty("AllowMove", d.allowMove, false);
  bag.WriteProperty("RightToLeft", d.rightToLeft, false);
  bag.WriteProperty("AllowBubbleTips", d.allowBubbleTips, true);
  bag.WriteProperty("ToolTipTextBackColor", d.toolTipBackColor, 0x80000018u);
  bag.WriteProperty("ToolTipTextForeColor", d.toolTipForeColor, 0x80000017u);
}

// Sets the fields directly instead of through the setters, so that the many properties cost one
// Refresh at the end. What a setter does besides storing has to be done here by hand, as for
// AutoRedraw and the font.
void TaskList::ReadProperties(const mv::PropertyBag& bag) {
  Private& d = *d_;
  auto color = [&](const char* name, quint32 fallback) {
    // Read through 64 bits because a colour such as 0x80000005 (2147483653) is above the largest
    // signed 32-bit number, 2147483647. The cast also turns the same bits stored as a negative
    // number, -2147483643, back into that colour.
    return static_cast<quint32>(bag.ReadProperty(name, fallback).toLongLong());
  };
  auto flag = [&](const char* name, bool fallback) { return bag.ReadProperty(name, fallback).toBool(); };
  auto text = [&](const char* name, const QString& fallback) { return bag.ReadProperty(name, fallback).toString(); };
  ++d.cancelRefresh;
  d.backColor = color("BackColor", 0x80000005u);
  d.foreColor = color("ForeColor", 0x80000008u);
  d.gridColorEmpty = color("GridColorEmpty", 0x7F7Fu);
  d.gridColorFull = color("GridColorFull", 0x80000010u);
  d.borderColor = color("BorderColor", 0x80000010u);
  d.dateFormat = text("DateFormat", QStringLiteral("ddd m/d/yy"));
  d.timeFormatString = text("TimeFormatString", QStringLiteral("hh:mm AM/PM"));
  d.timeFormat = bag.ReadProperty("TimeFormat", qint32(Hour12)).toInt() == Hour24 ? Hour24 : Hour12;
  d.allowAdd = flag("AllowAdd", true);
  d.allowDelete = flag("AllowDelete", true);
  d.addText = text("AddText", QStringLiteral("Click here to add a new Task"));
  d.allowScheduleDrops = flag("AllowScheduleDrops", true);
  d.autoRedraw = flag("AutoRedraw", true);
  // setAutoRedraw is bypassed, so the collection must be told here; otherwise it would keep the
  // suppression of the earlier value.
  d.tasks->setSuppressRefresh(!d.autoRedraw);
  d.enabled = flag("Enabled", true);
  d.useUnicode = flag("UseUnicode", false);
  d.allowColumnResizing = flag("AllowColumnResizing", true);
  d.allowInterWindowDrop = flag("AllowInterWindowDrop", true);
  d.allowContactDrops = flag("AllowContactDrops", true);
  d.allowDragToFile = flag("AllowDragToFile", false);
  d.allowDragFromFile = flag("AllowDragFromFile", false);
  d.allowOtherDrops = flag("AllowOtherDrops", false);
  d.allowCopy = flag("AllowCopy", false);
  d.allowMove = flag("AllowMove", false);
  d.rightToLeft = flag("RightToLeft", false);
  d.allowBubbleTips = flag("AllowBubbleTips", true);
  d.toolTipBackColor = color("ToolTipTextBackColor", 0x80000018u);
  d.toolTipForeColor = color("ToolTipTextForeColor", 0x80000017u);
  const QVariant font = bag.ReadProperty("Font");
  // The font has no fallback: a missing or unreadable one keeps the font already set.
  if (font.canConvert<QFont>() && font.isValid()) d.font = font.value<QFont>();
  d.canvas->setFont(d.font);
  d.setDirty();
  --d.cancelRefresh;
  d.RecalcColumnWidths();
  Refresh();
}

void TaskList::LoadDesignSample() {
  Private& d = *d_;
  mv::ignoreErrors([&] {
    // Only the columns are cleared here; the sample tasks are added to whatever the list holds.
    // The three columns must be in place before the loop, which writes to cells 1 to 3 of each new
    // task.
    d.columns->Clear();
    // The second and third columns carry each other's type, as the sample always had.
    d.columns->Add(ResText(323), ctText, 100);
    d.columns->Add(ResText(302), ctTime, 100);
    d.columns->Add(ResText(303), ctDate, 100);
    // Read once, so all three tasks show the same moment.
    const QString now = Globals::DateText(mv::OleDate::fromDateTime(mv::Clock::current().now()));
    for (int i = 1; i <= 3; ++i) {
      const auto task = d.tasks->Add();
      if (!task) continue;
      task->TaskItems()->Item(1)->setText(QStringLiteral("Task %1").arg(i));
      task->TaskItems()->Item(2)->setText(now);
      task->TaskItems()->Item(3)->setText(now);
      // Task 1 keeps the defaults, task 2 shows a task at 100 percent and task 3 one with a text
      // colour of its own.
      if (i == 2) task->setPercentComplete(100);
      if (i == 3) task->setForeColor(0x0000FF);
    }
  });
}
