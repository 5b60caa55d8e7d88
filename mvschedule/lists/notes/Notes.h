#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/model/transfer/DroppedFileVerdicts.h"

class CNoteCol;
class CTempFile;
class CXMLNoteParameters;
class QDrag;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class frmNoteProperties;
namespace mv {
class ClockTimer;
class PropertyBag;
}  // namespace mv

enum NotesViewConstants : qint32 { nvcLargeIcons = 0, nvcSmallIcons = 1, nvcList = 2 };

// The notes list: a list of sticky notes shown as large icons, small icons or a plain list, item i
// captioned with note i's text. The user renames a note in place (F2), opens it in its note window
// (double-click, Enter), deletes it (Delete, after a question), adds one by double-clicking empty
// space, and drags notes to another notes list (copy or move), to the file system (a ".qnf" file)
// or drops note files onto it. Module name in error reports: "Notes".
class Notes : public QWidget {
  Q_OBJECT
  Q_MOC_INCLUDE("mvschedule/lists/notes/CNoteCol.h")

 public:
  // The private drag formats of a note drag: the temp-file path, and the marker.
  static constexpr qint32 kNoteFileFormat = 23734;
  static constexpr qint32 kNoteMarkerFormat = 23735;
  // Dropped files read in one drop; a longer list is refused as a whole.
  static constexpr qsizetype kMaxDroppedFiles = 64;

  explicit Notes(QWidget* parent = nullptr);
  // A control a host loads again: the settings come from the bag (missing keys take their
  // defaults); notes are never stored there.
  explicit Notes(const mv::PropertyBag& bag, QWidget* parent = nullptr);
  ~Notes() override;

  // Writes the thirteen settings (defaults left out).
  void WriteProperties(mv::PropertyBag& bag) const;

  // ---- Settings ----
  // List background while enabled (window background, 0x80000005); disabled: button face.
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 value);
  // List text colour (window text, 0x80000008).
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 value);
  // The list takes input (True).
  bool Enabled() const { return enabled_; }
  void setEnabled(bool value);
  // nvcLargeIcons (0), nvcSmallIcons, nvcList; any other value is taken as 0.
  qint32 View() const { return view_; }
  void setView(qint32 value);
  // Delete removes the selected note after a question (True).
  bool AllowDelete() const { return allowDelete_; }
  void setAllowDelete(bool value);
  // Double-click, Enter and F2 edit; a double-click on empty space adds a note (True).
  bool AllowEdit() const { return allowEdit_; }
  void setAllowEdit(bool value);
  // The note window opens modal (True).
  bool DefaultDialogModal() const { return defaultDialogModal_; }
  void setDefaultDialogModal(bool value);
  // A modeless note window stays on top (False).
  bool DefaultDialogFloater() const { return defaultDialogFloater_; }
  void setDefaultDialogFloater(bool value);
  // A drag also offers the note as a ".qnf" file (False).
  bool AllowDragToFile() const { return allowDragToFile_; }
  void setAllowDragToFile(bool value);
  // Dropped note files are imported (False).
  bool AllowDragFromFile() const { return allowDragFromFile_; }
  void setAllowDragFromFile(bool value);
  // Notes dragged from another control may be dropped here (True).
  bool AllowInterWindowDrop() const { return allowInterWindowDrop_; }
  void setAllowInterWindowDrop(bool value);
  // A drag with Ctrl held copies (True).
  bool AllowCopy() const { return allowCopy_; }
  void setAllowCopy(bool value);
  // Any other dragged data adds a new note (False).
  bool AllowOtherDrops() const { return allowOtherDrops_; }
  void setAllowOtherDrops(bool value);

  // ---- Object model ----
  // The collection (the control's `Notes`; a member cannot carry its class's name here).
  CNoteCol* NoteCollection() const { return notes_; }
  // Always 23734.
  qint32 OLEDragFormat() const { return kNoteFileFormat; }
  // The note of the list's selected item; nullptr when none.
  std::shared_ptr<CNoteEl> SelectedItem() const;
  // nullptr or a note whose Index lies outside 1..Count clears the selection; otherwise its item
  // is selected. Raises SelectedItemChange with the given value.
  void setSelectedItem(const std::shared_ptr<CNoteEl>& note);

  // Raises Repaint.
  void Refresh();
  void AboutBox();
  // The drag byte array of the text.
  QByteArray CreateByteArray(const QString& sText) const;
  // Opens the note window of note Index: False when there is no such note, when its window is open
  // already (it is brought forward), or when the host cancels BeforeEdit.
  bool EditItem(qint32 Index);
  // Closes every open note window of this control's notes.
  void CloseAllPropertyWindows();
  // Writes the note file to FileName, or its text into XMLString when FileName is empty; an
  // existing file is kept unless Overwrite. The file is replaced atomically.
  bool ExportXML(CXMLNoteParameters& oXMLParameters);
  // Appends the notes of the note file FileName or of the text XMLString (exactly one of them:
  // otherwise 0x80040000 + 453 is raised; a missing file raises 53). XMLImportStart and
  // XMLImportDone come in pairs, once per host import.
  bool ImportXML(CXMLNoteParameters& oXMLParameters);

  // ---- Children and test seams ----
  QListWidget* ListView() const { return list_; }
  // The open note window of a note of this control; nullptr when none.
  frmNoteProperties* NoteWindow(const CNoteEl* note) const;
  // Starts the drag of the selected note as the press timer does.
  void StartDrag();

 signals:
  void XMLImportStart();
  void XMLImportDone();
  void XMLExportStart();
  void XMLExportDone();
  void BeforeDelete(const std::shared_ptr<CNoteEl>& Note, bool& Cancel);
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void AfterDelete(qint32 LastIndex);
  void BeforeAdd(bool& Cancel);
  void AfterAdd(qint32 NewIndex);
  void NoteDblClick(qint32 Index);
  void NoteClick(qint32 Index, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void BeforeEditText(QString& Data, bool& Cancel);
  void AfterEditText(qint32 Index, QString& Data);
  void BeforeEdit(qint32 Index, bool& Cancel);
  void AfterEdit(qint32 Index);
  void BeforeCopy(const std::shared_ptr<CNoteEl>& OldNote, bool& DoPrompt, bool& Cancel);
  void AfterCopy(const std::shared_ptr<CNoteEl>& NoteItem);
  void BeforeMove(const std::shared_ptr<CNoteEl>& OldNote, bool& DoPrompt, bool& Cancel);
  void AfterMove(const std::shared_ptr<CNoteEl>& Note);
  void BeforeDragFromFile(const std::shared_ptr<CNoteEl>& Note, bool& Cancel);
  void AfterDragFromFile(const std::shared_ptr<CNoteEl>& Note);
  void SelectedItemChange(const std::shared_ptr<CNoteEl>& Note);
  void DragComplete(qint32& Effect);
  void DragOverNote(qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropNote(const std::shared_ptr<CNoteEl>& Note, qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect,
                    bool& Cancel);
  void DragEnterNote(qint32 DragOperation);
  void DragExitNote();
  void BeforeDrag(qint32 Index, qint32 InitialDragOperation, bool& Cancel);
  void DragOverOtherObject(qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropOtherObject(qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect, bool& Cancel);
  void MouseDown(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseMove(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseUp(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void KeyDown(qint16& KeyCode, qint16& Shift);
  void KeyPress(qint16& KeyAscii);
  void KeyUp(qint16& KeyCode, qint16& Shift);
  void Resize();
  void Repaint();
  void propertyChanged(const QString& propertyName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class frmNoteProperties;
  void build();
  void applySettings();
  void changed(const char* name);
  void connectCollection();
  void addListItem(const std::shared_ptr<CNoteEl>& note);
  // Makes the row the list's current and selected item, raising nothing.
  void selectAddedItem(int row);
  // Builds the list again from the collection, one item per note in its order.
  void showCollection();
  // Closes the windows of notes this collection held and no longer holds (a Clear drops the notes
  // whose removal the host cancelled): each commits into its note, and nothing is typed into a note
  // no list shows.
  void closeDroppedNoteWindows();
  std::shared_ptr<CNoteEl> noteAt(qint32 position) const;
  void makeDefaultNote();
  void onDoubleClick();
  void onKey(QKeyEvent* event);
  bool renameBoxOpen() const;
  void onItemChanged(QListWidgetItem* item);
  void onTimer();
  // Drag and drop (NotesDrag.cpp).
  void onDragEnter(QDragEnterEvent* event);
  void onDragMove(QDragMoveEvent* event);
  void onDragLeave();
  void onDrop(QDropEvent* event);
  qint32 noteCheck(const QMimeData* data, bool ctrl, qint32& operation) const;
  bool dropNote(bool copy, qint32 operation, const QPoint& at, qint32& effect);
  // One drag out, kept apart from a drag started after it.
  struct DragTicket {
    std::weak_ptr<CNoteEl> note;
    qint32 uniqueKey = 0;
    QString tempFile;  // made when a target asked for the note
    bool fileListRead = false;
  };
  QByteArray supplyDragData(DragTicket& ticket, int format);
  void completeDrag(DragTicket& ticket, Qt::DropAction action);
  // Note files (NotesFile.cpp).
  bool IsNoteFile(const QMimeData* data, bool import);
  // The note exported as a note file (".qnf") in the temp folder; empty after a failure.
  QString GetDragToFileName(const CNoteEl& note);

  CNoteCol* notes_ = nullptr;
  QListWidget* list_ = nullptr;
  mv::ClockTimer* timer_ = nullptr;
  std::unique_ptr<CTempFile> tempFile_;
  // The context of every pending drag completion: a member, so none runs once the list is going.
  std::unique_ptr<QObject> dragLife_ = std::make_unique<QObject>();

  quint32 backColor_ = 0x80000005u;
  quint32 foreColor_ = 0x80000008u;
  qint32 view_ = nvcLargeIcons;
  bool enabled_ = true;
  bool allowDelete_ = true;
  bool allowEdit_ = true;
  bool defaultDialogModal_ = true;
  bool defaultDialogFloater_ = false;
  bool allowDragToFile_ = false;
  bool allowDragFromFile_ = false;
  bool allowInterWindowDrop_ = true;
  bool allowCopy_ = true;
  bool allowOtherDrops_ = false;

  // The last press on the list.
  qint16 pressButton_ = 0;
  qint16 pressShift_ = 0;
  QPoint pressPoint_;
  int dragsPending_ = 0;  // drags started here and not yet completed
  bool settingCaption_ = false;
  // The note whose rename box F2 opened last.
  std::weak_ptr<CNoteEl> renamedNote_;
  // A scroll to the current item is posted.
  bool showCurrentPending_ = false;
  // The note whose removal is under way (its window closes without removing it again).
  const CNoteEl* removingNote_ = nullptr;
  // Note files already tested in the current drag.
  DroppedFileVerdicts checkedFiles_;
};
