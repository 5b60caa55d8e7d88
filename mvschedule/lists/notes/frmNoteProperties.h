#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "mvschedule/model/transfer/EditorWindow.h"

class CNoteCol;
class CNoteEl;
class QPlainTextEdit;
class QSizeGrip;
class TitleBar;

// The sticky-note window of one note: a light yellow window without caption bar, a "[NOTE]"
// header with a close box that moves the window, and a borderless text box. Closing (close box,
// Esc, Alt+F4, or the control) stores the window's rectangle in the note, commits a changed text,
// and removes the note when the text is empty (unless the host cancels the removal).
class frmNoteProperties : public QDialog, public EditorWindow {
  Q_OBJECT

 public:
  static constexpr int kTwipsPerPixel = 15;
  // Where a note never shown opens, in twips.
  static constexpr int kDefaultLeft = 1000;
  static constexpr int kDefaultTop = 1000;
  static constexpr int kDefaultSize = 3000;
  // Header colours while the program is active and while it is not.
  static constexpr quint32 kActiveHeaderColor = 0x006A240Au;
  static constexpr quint32 kInactiveHeaderColor = 0x00669966u;

  explicit frmNoteProperties(QWidget* parent = nullptr);
  ~frmNoteProperties() override;

  // Binds the window to a note: its text, and its stored rectangle (or 1000, 1000, 3000 x 3000
  // twips when it was never shown), moved back onto the screen when it lies off it. nullptr empties
  // and disables the text box.
  std::shared_ptr<CNoteEl> Note() const { return note_; }
  void setNote(const std::shared_ptr<CNoteEl>& note);
  // The collection that held the note when it was bound.
  CNoteCol* Collection() const { return collection_; }
  bool AmIModal() const { return amIModal_; }
  void setAmIModal(bool value) { amIModal_ = value; }
  // True keeps the window above other windows.
  bool AmIFloater() const { return amIFloater_; }
  void setAmIFloater(bool value);

  // The window's rectangle in twips (exactly as placed while it has not moved or been resized).
  QRect TwipsRect() const;
  // The screen in twips, against which a stored rectangle is corrected.
  static QRect ScreenTwips();

  TitleBar* Header() const { return titleBar_; }
  QPlainTextEdit* TextBox() const { return text_; }
  // The program became active (True) or inactive: topmost and header colours follow.
  void ApplicationActivated(bool active);

  // EditorWindow.
  Kind EditorKind() const override { return Kind::Note; }
  const void* EditedObject() const override { return note_.get(); }
  void Activate() override;
  void Unload() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void commit();
  void placeText();

  std::shared_ptr<CNoteEl> note_;
  QPointer<CNoteCol> collection_;
  TitleBar* titleBar_;
  QPlainTextEdit* text_;
  QSizeGrip* grip_;
  bool amIModal_ = false;
  bool amIFloater_ = false;
  bool committed_ = false;
  // The rectangle asked for in twips and where it landed in pixels: as long as the window stays
  // there, its twips are the ones asked for (a pixel is 15 twips, so they need not divide).
  QRect placedTwips_;
  QRect placedPixels_;
};
