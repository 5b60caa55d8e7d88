#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "mvschedule/grid/surface/ScheduleConstants.h"
#include "mvschedule/lists/tasks/TaskFile.h"

class CContactEl;
class CScheduleEl;
class CTaskCol;
class CTaskColumnCol;
class CTaskEl;
class CXMLTaskParameters;
class QDrag;
class QMimeData;
namespace mv {
class PropertyBag;
}

// An owner-drawn list of tasks under a header row: an icon column, a check-box column and typed
// user columns, an add row for entering a new task, in-place cell editing, column resizing, bubble
// tips, the mouse wheel and drag and drop of tasks between lists, to the file system and from task
// files. Colours are 0x00BBGGRR or system colours (0x80000000 + n, resolved through the palette).
// Positions in events are canvas pixels; rows and columns count from 1 (row 0 is the add row).
class TaskList : public QWidget, private TaskFileHost {
  Q_OBJECT

 public:
  explicit TaskList(QWidget* parent = nullptr);
  ~TaskList() override;

  // ---- Properties (persisted under their own names) ----
  quint32 ToolTipTextBackColor() const;  // 0x80000018
  void setToolTipTextBackColor(quint32 value);
  quint32 ToolTipTextForeColor() const;  // 0x80000017
  void setToolTipTextForeColor(quint32 value);
  bool AllowBubbleTips() const;  // True: a tip with the task's cells over task rows
  void setAllowBubbleTips(bool value);
  bool RightToLeft() const;  // False; True draws texts right-aligned, right to left
  void setRightToLeft(bool value);
  bool AllowCopy() const;  // False; Ctrl+drag of a task copies
  void setAllowCopy(bool value);
  bool AllowMove() const;  // False; a task drag moves
  void setAllowMove(bool value);
  bool AllowOtherDrops() const;  // False; foreign data may be dropped
  void setAllowOtherDrops(bool value);
  bool AllowDragToFile() const;  // False; a dragged task also offers a ".qcf" task file
  void setAllowDragToFile(bool value);
  bool AllowDragFromFile() const;  // False; dropped task files are imported
  void setAllowDragFromFile(bool value);
  bool AllowContactDrops() const;  // True
  void setAllowContactDrops(bool value);
  bool AllowInterWindowDrop() const;  // True; stored only
  void setAllowInterWindowDrop(bool value);
  bool AllowColumnResizing() const;  // True; column edges can be dragged
  void setAllowColumnResizing(bool value);
  ScheduleTimeFormats TimeFormat() const;  // Hour12; times are drawn with TimeFormatString anyway
  void setTimeFormat(ScheduleTimeFormats value);
  bool UseUnicode() const;  // False
  void setUseUnicode(bool value);
  bool Enabled() const;  // True; False ignores the mouse and drops, draws grey texts
  void setEnabled(bool value);
  bool AutoRedraw() const;  // True; False: Refresh draws nothing until it is True again
  void setAutoRedraw(bool value);
  bool AllowScheduleDrops() const;  // True; appointments may be dropped
  void setAllowScheduleDrops(bool value);
  QString AddText() const;  // "Click here to add a new Task"
  void setAddText(const QString& value);
  bool AllowAdd() const;  // True; False hides the add row
  void setAllowAdd(bool value);
  bool AllowDelete() const;  // True; the Delete key removes the selected task
  void setAllowDelete(bool value);
  QString DateFormat() const;  // "ddd m/d/yy"
  void setDateFormat(const QString& value);
  QString TimeFormatString() const;  // "hh:mm AM/PM"
  void setTimeFormatString(const QString& value);
  quint32 GridColorFull() const;  // 0x80000010: lines of rows that hold a task
  void setGridColorFull(quint32 value);
  quint32 GridColorEmpty() const;  // 0x7F7F: dotted lines of the empty grid
  void setGridColorEmpty(quint32 value);
  quint32 BorderColor() const;  // 0x80000010
  void setBorderColor(quint32 value);
  quint32 BackColor() const;  // 0x80000005
  void setBackColor(quint32 value);
  quint32 ForeColor() const;  // 0x80000008; also given to every task put into Tasks
  void setForeColor(quint32 value);
  QFont Font() const;  // Arial 8.25 pt until set
  void setFont(const QFont& value);

  // ---- Not persisted ----
  CTaskCol* Tasks() const;
  CTaskColumnCol* Columns() const;
  // The selected task, or nullptr. Setting a task of the list makes its row current and repaints.
  std::shared_ptr<CTaskEl> SelectedItem() const;
  void setSelectedItem(const std::shared_ptr<CTaskEl>& task);
  // The add row is being edited.
  bool IsAdding() const;
  // Height of "W" in the font + 8.
  qint32 RowHeight() const;
  // First task row shown; 0 without tasks. Setting it is clamped to the rows that can be reached.
  qint32 TopRow() const;
  void setTopRow(qint32 value);
  // Task rows the canvas has room for, a part row counting as one.
  qint32 VisibleRows() const;
  // Always 23729, the library's general drag format.
  qint32 OLEDragFormat() const { return 23729; }

  // ---- Methods ----
  // The task of the row under Y; nullptr for the add row, the header or below the last task.
  std::shared_ptr<CTaskEl> HitTest(qint32 X, qint32 Y);
  bool ExportXML(CXMLTaskParameters& oXMLParameters);
  bool ImportXML(CXMLTaskParameters& oXMLParameters);
  // The drag-data encoding of a text, for hosts that fill drag data themselves; empty after a failure.
  QByteArray CreateByteArray(const QString& sText);
  // Opens the editor of a cell; lRow 0 is the add row. BeforeCellEdit may cancel it.
  void EditCell(qint32 lColumn, qint32 lRow);
  // Commits the add row as a new task (BeforeAdd, ValidateAdd, AfterAdd) and reopens its editor.
  void AppendNewItem();
  // Repaints everything (unless AutoRedraw is False), then raises Repaint.
  void Refresh();
  void AboutBox();

  // The persisted properties, each under its own name.
  void WriteProperties(mv::PropertyBag& bag) const;
  void ReadProperties(const mv::PropertyBag& bag);
  // A newly placed control in a designer: the sample columns and tasks.
  void LoadDesignSample();

  // ---- Library only: geometry, for the drawing and the tests ----
  qint32 HeaderHeight() const;
  qint32 NewAreaHeight() const;
  qint32 TaskAreaTop() const;
  qint32 VisibleCols() const;
  qint32 FirstVisibleCol() const;
  qint32 GetSkewX() const;
  // -1 header or separator band, 0 add row, else a task position (may pass the task count).
  qint32 GetRowFromY(qint32 y) const;
  // The column whose unscrolled span holds x; 0 for none.
  qint32 GetColumnFromX(qint32 x) const;
  // The drawing surface, the scroll bars and the editors.
  QWidget* canvas() const;
  // The task file the list's methods and drops go through.
  TaskFile& file();
  // The cell cursor: CurrentColumn and CurrentRow (-1 none, 0 the add row).
  qint32 CurrentColumn() const;
  qint32 CurrentRow() const;

 signals:
  void TaskClick(qint32 Index);
  void TaskDblClick(qint32 Index);
  void TaskChecked(qint32 Index, bool NewValue);
  void AfterColumnResize(qint32 ColumnIndex, qint32 NewWidth);
  void KeyDown(qint16& KeyCode, qint16& Shift);
  void KeyPress(qint16& KeyAscii);
  void KeyUp(qint16& KeyCode, qint16& Shift);
  void MouseDown(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseMove(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseUp(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void AfterCellEdit(qint32 Column, qint32 Row, const QString& Value);
  void BeforeCellEdit(qint32 Column, qint32 Row, bool& Cancel);
  void DragEnterTaskList();
  void DragExitTaskList();
  void BeforeDrag(qint32 Index, DragOperationConstants InitialDragOperation, bool& Cancel);
  void AfterAdd(std::shared_ptr<CTaskEl> Task);
  void BeforeAdd(std::shared_ptr<CTaskEl> ProposedTask, bool& Cancel);
  void AfterDelete(qint32 LastIndex);
  void BeforeDelete(std::shared_ptr<CTaskEl> Task, bool& Cancel);
  void XMLImportStart();
  void XMLImportDone();
  void XMLExportStart();
  void XMLExportDone();
  void BeforeColumnResize(qint32 lColumn, qint32 lWidth, bool& Cancel);
  void ColumnHeaderClick(qint32 ColumnIndex, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void DragOverContact(DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropContact(std::shared_ptr<CContactEl> Contact, DragOperationConstants DragOperation, qint32 X, qint32 Y,
                       qint32& Effect, bool& Cancel);
  void DragOverScheduleItem(DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropScheduleItem(std::shared_ptr<CScheduleEl> ScheduleItem, DragOperationConstants DragOperation, qint32 X,
                            qint32 Y, qint32& Effect, bool& Cancel);
  void DragOverTask(DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropTask(std::shared_ptr<CTaskEl> Task, DragOperationConstants DragOperation, qint32 X, qint32 Y,
                    qint32& Effect, bool& Cancel);
  void DragOverOtherObject(DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropOtherObject(DragOperationConstants DragOperation, qint32 X, qint32 Y, qint32& Effect, bool& Cancel);
  void DragComplete(qint32& Effect);
  void Resize();
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void Repaint();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Canvas;
  struct Private;
  friend class Canvas;
  friend struct Private;

  // TaskFileHost
  CTaskCol* fileTasks() override;
  CTaskColumnCol* fileColumns() override;
  bool fileAutoRedraw() const override { return AutoRedraw(); }
  void setFileAutoRedraw(bool value) override { setAutoRedraw(value); }
  bool fileAllowDragFromFile() const override { return AllowDragFromFile(); }
  void raiseFileEvent(FileEvent event) override;

  std::unique_ptr<Private> d_;
};
