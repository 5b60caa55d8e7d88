#pragma once

// The state the Contacts control's member files share; not part of the public interface.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/contacts/CContactTabCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DroppedFileVerdicts.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/contacts/ContactsGeometry.h"
#include "platform/HideWatch.h"

class CCategoryCol;
class CContactCol;
class CContactTabCol;
class CEventPass;
class CTempFile;
class QLineEdit;
class QScrollBar;
class QTimer;

// The drawing surface: shows the control's picture and hands mouse, key and drag events to it.
class ContactsSurface : public QWidget {
  Q_OBJECT

 public:
  explicit ContactsSurface(Contacts& control);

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
  Contacts& q_;
};

// One drag out of the control, kept apart from a drag started after it.
struct Contacts::DragTicket {
  std::weak_ptr<CContactEl> contact;
  QString tempFile;  // made when a target asked for the contact
  bool fileListRead = false;
};

struct Contacts::Private {
  explicit Private(Contacts& control) : q(control) {}

  ContactsGeometry geometry() const;
  QColor color(quint32 value) const;

  // A detail row of a card: its caption and its value as shown (its first line).
  struct DetailRow {
    QString caption;
    QString value;
  };
  // The rows a card shows, in order: the filled fields, then every extra field when displayed.
  std::vector<DetailRow> detailRows(const CContactEl& contact) const;
  // How far into a card the values of these rows start.
  qint32 valueIndent(const std::vector<DetailRow>& rows) const;

  Contacts& q;

  // Settings.
  bool AllowSubItemPrompts = true;
  bool DisplayExtraFields = false;
  bool AllowExpandHeaders = true;
  QString DefaultNoItemMessage = QStringLiteral("There are no items to display.");
  QString DefaultAddMessage = QStringLiteral("Double-click here to create a new Contact.");
  bool AllowBrowse = true;
  QString TabAllText = QStringLiteral("All");
  QString TabNumericText = QStringLiteral("123");
  QString TabAlphaText = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
  QString DefaultPhoneMask = QStringLiteral("(000) 000-0000");
  bool RightToLeft = false;
  bool AllowTaskDrops = true;
  bool AllowScheduleDrops = false;
  bool DefaultDialogFloater = false;
  bool AllowCopy = false;
  bool DefaultDialogModal = true;
  bool Enabled = true;
  bool AllowDragToFile = false;
  bool AllowDragFromFile = false;
  bool AllowOtherDrops = false;
  bool AllowInterWindowDrop = true;
  bool UseUnicode = false;
  bool AllowAdd = true;
  bool AllowColumnResizing = true;
  qint32 ColumnWidth = 180;
  bool AutoRedraw = true;
  quint32 BackColor = 0x80000005u;
  quint32 ItemHeaderActiveBackColor = 0x8000000Du;
  quint32 ItemHeaderActiveForeColor = 0x8000000Eu;
  quint32 ItemHeaderInactiveBackColor = 0x8000000Fu;
  quint32 ItemHeaderInactiveForeColor = 0x80000012u;
  quint32 ItemBackColor = 0x80000005u;
  quint32 ItemForeColor = 0x80000008u;
  bool AllowTabs = true;
  bool AllowEdit = true;
  bool AllowDelete = true;
  quint32 LineColor = 0x8000000Bu;
  QFont font;

  // Owned objects.
  std::unique_ptr<CContactCol> contacts;
  std::unique_ptr<CCategoryCol> categories;
  std::unique_ptr<CTempFile> tempFile;
  std::unique_ptr<CContactTabCol> tabs;
  std::unique_ptr<CEventPass> relay;

  // Children.
  ContactsSurface* surface = nullptr;
  QScrollBar* hScroll = nullptr;
  QLineEdit* editor = nullptr;
  // Stores an open edit when the list stops showing it (a page or window of the host's hidden).
  std::unique_ptr<mv::HideWatch> editorHidden;
  QWidget* resizeLine = nullptr;
  QTimer* dragTimer = nullptr;

  QImage image;
  bool layoutDirty = true;

  // Selection and gestures.
  std::shared_ptr<CContactEl> selected;
  qint32 subIndex = 0;
  QPoint pressPoint;
  qint32 pressedTab = 0;
  bool resizing = false;
  qint32 resizeStart = 0;
  Qt::MouseButtons pressButtons;
  Qt::KeyboardModifiers pressModifiers;
  // The row the open in-place editor writes to, resolved when it opened.
  std::shared_ptr<CContactEl> editContact;
  ContactRow editRow;

  // Drags that started here.
  int dragsPending = 0;  // started and not yet completed
  // The context of every pending drag completion: it goes with this state, before the widgets.
  std::unique_ptr<QObject> dragLife = std::make_unique<QObject>();
  // Contact files already tested in the drag over the control.
  DroppedFileVerdicts checkedFiles;

  bool ending = false;
  bool enabledGuard = false;
};

