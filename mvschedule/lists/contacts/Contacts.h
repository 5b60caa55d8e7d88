#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "mvschedule/grid/surface/ScheduleConstants.h"
#include "mvschedule/lists/contacts/CContactEl.h"

class CCategoryCol;
class CContactCol;
class CContactTabCol;
class CContactTabEl;
class CEventPass;
class CScheduleEl;
class CTaskEl;
class CTempFile;
class CXMLContactParameters;
class ContactsGeometry;
class QLineEdit;
class QMimeData;
class QScrollBar;
class QTimer;
namespace mv {
class PropertyBag;
}

// The contact-card control: the contacts of its collection as cards in columns, sorted by name,
// alphabet select tabs in the right margin, a horizontal scroll bar that pages through the
// columns. Cards are selected with mouse and keys, edited in place or in the contact dialog,
// added by a double-click on empty space, deleted with Delete, dragged to other controls, and
// saved to and read from contact files. Module name in error reports: "Contacts".
//
// Child widgets: "picScreen" (the drawing surface), "hScroll", "txtEdit" (the in-place editor,
// hidden), "resizeLine" (the column-resize feedback, hidden).
class Contacts : public QWidget {
  Q_OBJECT

 public:
  explicit Contacts(QWidget* parent = nullptr);
  ~Contacts() override;

  // ---- Properties: default, and what a change does ----
  // Row captions on the cards (True; repaint).
  bool AllowSubItemPrompts() const;
  void setAllowSubItemPrompts(bool value);
  // A row per extra-field value (False; repaint).
  bool DisplayExtraFields() const;
  void setDisplayExtraFields(bool value);
  // The plus/minus box that collapses a card (True; repaint).
  bool AllowExpandHeaders() const;
  void setAllowExpandHeaders(bool value);
  // Drawn on an empty control ("There are no items to display."; repaint).
  QString DefaultNoItemMessage() const;
  void setDefaultNoItemMessage(const QString& value);
  // ("Double-click here to create a new Contact."; repaint).
  QString DefaultAddMessage() const;
  void setDefaultAddMessage(const QString& value);
  // Previous and next in the contact dialog (True).
  bool AllowBrowse() const;
  void setAllowBrowse(bool value);
  // The texts the select tabs are built from ("All", "123", "abcdefghijklmnopqrstuvwxyz").
  QString TabAllText() const;
  void setTabAllText(const QString& value);
  QString TabNumericText() const;
  void setTabNumericText(const QString& value);
  QString TabAlphaText() const;
  void setTabAlphaText(const QString& value);
  // Handed to the contact dialog ("(000) 000-0000").
  QString DefaultPhoneMask() const;
  void setDefaultPhoneMask(const QString& value);
  // (False; repaint).
  bool RightToLeft() const;
  void setRightToLeft(bool value);
  // Drops of tasks (True), appointments (False) and other data (False).
  bool AllowTaskDrops() const;
  void setAllowTaskDrops(bool value);
  bool AllowScheduleDrops() const;
  void setAllowScheduleDrops(bool value);
  bool AllowOtherDrops() const;
  void setAllowOtherDrops(bool value);
  // The contact dialog floats above its host (False) / is modal (True).
  bool DefaultDialogFloater() const;
  void setDefaultDialogFloater(bool value);
  bool DefaultDialogModal() const;
  void setDefaultDialogModal(bool value);
  // A dropped contact may be copied with Ctrl (False).
  bool AllowCopy() const;
  void setAllowCopy(bool value);
  // Dragged contacts may become files (False); dropped contact files are imported (False).
  bool AllowDragToFile() const;
  void setAllowDragToFile(bool value);
  bool AllowDragFromFile() const;
  void setAllowDragFromFile(bool value);
  // Drops that did not start in this control are taken (True).
  bool AllowInterWindowDrop() const;
  void setAllowInterWindowDrop(bool value);
  // (True) Clears the selection; a disabled control draws every header grey.
  bool Enabled() const;
  void setEnabled(bool value);
  // (False; repaint) Text is always drawn as Unicode here, so the value is stored as given.
  bool UseUnicode() const;
  void setUseUnicode(bool value);
  // A double-click on empty space adds a contact (True).
  bool AllowAdd() const;
  void setAllowAdd(bool value);
  // The user may drag a column break (True).
  bool AllowColumnResizing() const;
  void setAllowColumnResizing(bool value);
  // The card width in pixels (180); values below 2 become 2; repaint.
  qint32 ColumnWidth() const;
  void setColumnWidth(qint32 value);
  // (True) Changing from False to True repaints.
  bool AutoRedraw() const;
  void setAutoRedraw(bool value);
  // Colours, 0x00BBGGRR or 0x80000000 + system colour (repaint each).
  quint32 BackColor() const;
  void setBackColor(quint32 value);
  quint32 ItemHeaderActiveBackColor() const;
  void setItemHeaderActiveBackColor(quint32 value);
  quint32 ItemHeaderActiveForeColor() const;
  void setItemHeaderActiveForeColor(quint32 value);
  quint32 ItemHeaderInactiveBackColor() const;
  void setItemHeaderInactiveBackColor(quint32 value);
  quint32 ItemHeaderInactiveForeColor() const;
  void setItemHeaderInactiveForeColor(quint32 value);
  quint32 ItemBackColor() const;
  void setItemBackColor(quint32 value);
  quint32 ItemForeColor() const;
  void setItemForeColor(quint32 value);
  quint32 LineColor() const;
  void setLineColor(quint32 value);
  // The select tabs (True; repaint).
  bool AllowTabs() const;
  void setAllowTabs(bool value);
  // The dialog and the in-place editor (True); the Delete key (True).
  bool AllowEdit() const;
  void setAllowEdit(bool value);
  bool AllowDelete() const;
  void setAllowDelete(bool value);
  // The card font (the application font); repaint.
  QFont Font() const;
  void setFont(const QFont& value);
  // 23729: the general drag format shared with the schedule views.
  qint32 OLEDragFormat() const { return 23729; }

  CContactCol* ContactsCollection() const;
  CCategoryCol* Categories() const;
  CContactTabCol* Tabs() const;
  // The selected contact; nullptr for none. Setting it commits an open in-place edit, scrolls the
  // card into view and raises SelectedItemChange (also for the same contact or none).
  std::shared_ptr<CContactEl> SelectedItem() const;
  void setSelectedItem(const std::shared_ptr<CContactEl>& contact);

  // ---- Methods ----
  // The contact whose card holds the point of the drawing surface; nullptr over a column break,
  // a gap between columns, the tab margin or empty space.
  std::shared_ptr<CContactEl> HitTest(qint32 X, qint32 Y) const;
  // Lays the cards out where needed and repaints the whole surface.
  void Refresh();
  // Opens the contact dialog for the contact at Index (BeforeEdit may cancel). A modal dialog
  // returns True when it saved; a modeless one True at once. False for no contact or an open
  // dialog of that contact (which comes forward).
  bool EditItem(qint32 Index);
  // Writes the contact file to FileName (atomically, mode 0600), or its text to XMLString when
  // FileName is empty. False when the file exists and Overwrite is False.
  bool ExportXML(CXMLContactParameters& parameters);
  // Appends the contacts of the file named by FileName or of the text in XMLString (exactly one
  // of them; else error 0x80040000 "Exactly one parameter must be set!" is thrown, as is 53 for a
  // missing file). Refused files (links, devices, oversize, not a contact file) give False.
  bool ImportXML(CXMLContactParameters* parameters);
  // The drag-data encoding of the text.
  QByteArray CreateByteArray(const QString& sText) const;
  void AboutBox();
  // Closes every open contact dialog of this control's contacts, without asking.
  void CloseAllPropertyWindows();

  // ---- Property bag ----
  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

  // ---- Geometry, for hosts and tests ----
  qint32 RowHeight() const;
  qint32 ClientWidth() const;
  qint32 ClientHeight() const;
  qint32 VisibleColumnCount() const;
  qint32 FirstVisibleColumn() const;
  void setFirstVisibleColumn(qint32 column);
  // The detail row of the selected card that is selected; 0 for the header row.
  qint32 SubIndex() const;
  // The drawing surface's picture as last painted.
  const QImage& SurfaceImage() const;
  // True while the in-place editor is shown.
  bool IsEditing() const;

 signals:
  void XMLImportStart();
  void XMLImportDone();
  void XMLExportStart();
  void XMLExportDone();
  void BeforeDelete(std::shared_ptr<CContactEl> Contact, QString& Prompt, bool& Cancel);
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void AfterDelete(qint32 LastIndex);
  void BeforeAdd(bool& Cancel);
  void AfterAdd(qint32 NewIndex);
  void ContactDblClick(qint32 Index);
  void ContactClick(qint32 Index, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void BeforeEditText(QString& Data, bool& Cancel);
  void AfterEditText(QString& Data);
  void BeforeEdit(qint32 Index, bool& Cancel);
  void AfterEdit(qint32 Index);
  void ContactHeaderClick(qint32 Index, qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void ContactDblHeaderClick(qint32 Index);
  void AfterScroll();
  void TabPressed(qint32 Index);
  void BeforeColumnResize(bool& Cancel);
  void AfterColumnResize(qint32 NewWidth);
  void SelectedItemChange(std::shared_ptr<CContactEl> Contact);
  void BeforeCopy(std::shared_ptr<CContactEl> OldContact, bool& DoPrompt, bool& Cancel);
  void AfterCopy(std::shared_ptr<CContactEl> ContactItem);
  void BeforeMove(std::shared_ptr<CContactEl> OldContact, bool& DoPrompt, bool& Cancel);
  void AfterMove(std::shared_ptr<CContactEl> Contact);
  void BeforeDragFromFile(std::shared_ptr<CContactEl> Contact, bool& Cancel);
  void AfterDragFromFile(std::shared_ptr<CContactEl> Contact);
  void DefaultDialogCancelClick(qint32 Index);
  void DragComplete(qint32& Effect);
  void DragOverContact(qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropContact(std::shared_ptr<CContactEl> Contact, qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect,
                       bool& Cancel);
  void DragEnterContact(qint32 DragOperation);
  void DragExitContact();
  void BeforeDrag(qint32 Index, qint32 InitialDragOperation, bool& Cancel);
  void DragOverScheduleItem(qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropScheduleItem(std::shared_ptr<CScheduleEl> ScheduleItem, qint32 DragOperation, qint32 X, qint32 Y,
                            qint32& Effect, bool& Cancel);
  void DragOverTask(qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect);
  void DragDropTask(std::shared_ptr<CTaskEl> Task, qint32 DragOperation, qint32 X, qint32 Y, qint32& Effect,
                    bool& Cancel);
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
  void InvalidData(std::shared_ptr<CContactEl> Contact, QString theData);
  // Tells the container that a persisted property changed.
  void propertyChanged(const QString& propertyName);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Private;
  friend struct Private;
  struct DragTicket;
  friend class ContactsSurface;
  friend class ContactsDrag;

  // Collection relays.
  void connectCollection();
  // Painting (ContactsPaint.cpp).
  void paintAll();
  void layoutCards();
  void drawContact(QPainter& p, const CContactEl& contact, bool active);
  void redrawCard(const std::shared_ptr<CContactEl>& contact, bool active);
  void initializeTabs(QPainter& p);
  void drawTab(QPainter& p, const CContactTabEl& tab, bool pressed);
  void setupScroll();
  void showItem(const CContactEl& contact);
  // The card's column is one of the whole columns in view.
  bool shownWhole(const CContactEl& contact) const;
  // Input (ContactsInput.cpp).
  void mousePress(QMouseEvent* event);
  void mouseMoveOn(QMouseEvent* event);
  void mouseRelease(QMouseEvent* event);
  void mouseDoubleClick();
  bool keyPress(QKeyEvent* event);
  void scrollUp(bool ctrl);
  void scrollDown(bool ctrl);
  void showTextBox();
  void saveData();
  void hideControls();
  void deleteItem(const std::shared_ptr<CContactEl>& contact);
  // A new contact, opened for editing; True when it was kept.
  bool makeDefaultContact();
  void expandAllHeaders();
  qint32 itemIndexAt(qint32 x, qint32 y) const;
  // Drag and drop (ContactsDrag.cpp).
  void startDrag();
  void completeDrag(DragTicket& ticket, Qt::DropAction action);
  qint32 dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y, int state);
  qint32 drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y);
  bool rescheduleContact(qint32 x, qint32 y, bool copy, qint32 operation, qint32& effect);
  bool isContactFile(const QMimeData* data, bool import);
  // The contact exported as a contact file (".qcf") in the temp folder; empty after a failure.
  QString getDragToFileName(const CContactEl& contact);

  std::unique_ptr<Private> d_;
};
