/*
 * Shows one note in a frameless tool window and writes its rectangle and text back once, when the
 * window goes away. setNote loads the text and places the window; from then on the edits live in
 * the widgets until commit, which both closeEvent and reject call. Notes store their rectangle in
 * twips while Qt works in pixels, so sizes are converted at 15 twips to a pixel on the way in and
 * out. Committing an empty text removes the note from the collection it was bound with.
 */
#include "mvschedule/lists/notes/frmNoteProperties.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSizeGrip>

#include "mvschedule/editors/controls/TitleBar.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "platform/ColorRef.h"
#include "platform/EditedText.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kModule = "frmNoteProperties";
constexpr quint32 kNoteColor = 0x00CCFFFFu;  // light yellow

}  // namespace

// The text box is created as a child of titleBar_, so titleBar_ has to stay declared before text_
// in the class: members are initialised in declaration order.
frmNoteProperties::frmNoteProperties(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint),
      titleBar_(new TitleBar(this)),
      text_(new QPlainTextEdit(titleBar_)),
      grip_(new QSizeGrip(this)) {
  setObjectName(QStringLiteral("frmNoteProperties"));
  // The window deletes itself once closed, so nobody may keep using a plain pointer to it after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  // The dialog's own grip is off because grip_ takes its place and is positioned in resizeEvent.
  setSizeGripEnabled(false);
  titleBar_->setObjectName(QStringLiteral("TitleBar1"));
  text_->setObjectName(QStringLiteral("txtNotes"));
  grip_->setObjectName(QStringLiteral("NoteSizeGrip"));
  mv::setEnterButton(this);
  mv::reportErrors(kModule, "Form_Load", [&] {
    titleBar_->setCaption(QStringLiteral("[NOTE]"));
    titleBar_->setFont(QFont(QStringLiteral("Arial"), 10));
    titleBar_->setHeaderBackColor(kNoteColor);
    titleBar_->setBorderColor(0x80000006u);
    titleBar_->setStyle(tbOutLook);
    // Both header colours get the same value, so the header does not change when another window of
    // the program is activated; ApplicationActivated switches both together.
    titleBar_->setHeaderBarColorActive(kActiveHeaderColor);
    titleBar_->setHeaderBarColorInactive(kActiveHeaderColor);
    // The note's colour is fixed, so its text is too: dark on light yellow in every palette.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, mv::ColorRef::toQColor(kNoteColor));
    palette.setColor(QPalette::Text, Qt::black);
    text_->setPalette(palette);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
    // 150 x 120 pixels, until setNote applies a rectangle.
    resize(2250 / kTwipsPerPixel, 1800 / kTwipsPerPixel);
  });
  connect(titleBar_, &TitleBar::Resize, this, &frmNoteProperties::placeText);
  connect(titleBar_, &TitleBar::GetContainerhWnd, this, [this](QWidget*& window) { window = this; });
  connect(titleBar_, &TitleBar::CloseButtonClick, this, [this](qint32, qint32) {
    mv::reportErrors(kModule, "TitleBar1_CloseButtonClick", [&] { close(); });
  });
  // Passing this as context ends the connection when the window is destroyed, although qApp lives
  // on.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { ApplicationActivated(state == Qt::ApplicationActive); });
}

frmNoteProperties::~frmNoteProperties() = default;

void frmNoteProperties::setNote(const std::shared_ptr<CNoteEl>& note) {
  mv::reportErrors(kModule, "Note", [&] {
    note_ = note;
    mv::loadText(text_, note ? note->Text() : QString());
    QRect twips(kDefaultLeft, kDefaultTop, kDefaultSize, kDefaultSize);
    if (!note) {
      text_->setEnabled(false);
    } else {
      // A zero width or height means no usable rectangle is stored, and the default stays: 1000 /
      // 15 puts it at pixel 66, 200 pixels wide.
      if (note->Width() != 0 && note->Height() != 0)
        twips = QRect(note->Left(), note->Top(), note->Width(), note->Height());
      // A rectangle stored on a larger screen, or dragged off it, comes back within reach.
      const QRect screen = ScreenTwips();
      // Only a window wholly off the screen is moved. On a screen of 28800 twips, a left of 30000
      // with a width of 3000 becomes 25800; one partly in view stays.
      if (twips.left() >= screen.width()) twips.moveLeft(screen.width() - twips.width());
      if (twips.left() + twips.width() <= 0) twips.moveLeft(0);
      if (twips.top() >= screen.height()) twips.moveTop(screen.height() - twips.height());
      if (twips.top() + twips.height() <= 0) twips.moveTop(0);
      text_->setEnabled(true);
      collection_ = note->Parent();
    }
    setGeometry(twips.left() / kTwipsPerPixel, twips.top() / kTwipsPerPixel, twips.width() / kTwipsPerPixel,
                twips.height() / kTwipsPerPixel);
    placedTwips_ = twips;
    // Read back after setGeometry, so TwipsRect can tell whether the user moved the window.
    // Without it 1000 twips would become 66 pixels and come back as 990, and each opening could
    // shift the note.
    placedPixels_ = geometry();
  });
}

void frmNoteProperties::setAmIFloater(bool value) {
  mv::reportErrors(kModule, "AmIFloater [Let]", [&] {
    amIFloater_ = value;
    // Changing a window flag hides a shown window in Qt, so the visibility is read first and the
    // window shown again.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, value);
    if (visible) show();
  });
}

QRect frmNoteProperties::TwipsRect() const {
  const QRect r = geometry();
  if (r == placedPixels_) return placedTwips_;
  return QRect(r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel);
}

QRect frmNoteProperties::ScreenTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen 1024 x 768 is assumed, which is 15360 x 11520 twips.
  const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
  return QRect(0, 0, size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel);
}

void frmNoteProperties::ApplicationActivated(bool active) {
  mv::ignoreErrors([&] {
    const quint32 color = active ? kActiveHeaderColor : kInactiveHeaderColor;
    titleBar_->setHeaderBarColorActive(color);
    titleBar_->setHeaderBarColorInactive(color);
    const bool visible = isVisible();
    // The flag is touched only when it differs, since setting it hides the window and forces a new
    // show.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != active) {
      setWindowFlag(Qt::WindowStaysOnTopHint, active);
      if (visible) show();
    }
  });
}

void frmNoteProperties::Activate() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  text_->setFocus();
}

void frmNoteProperties::Unload() { close(); }

void frmNoteProperties::placeText() {
  mv::ignoreErrors([&] {
    text_->setGeometry(titleBar_->ClientLeft(), titleBar_->ClientTop(), titleBar_->ClientWidth(),
                       titleBar_->ClientHeight());
  });
}

void frmNoteProperties::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  mv::ignoreErrors([&] {
    titleBar_->setGeometry(0, 0, width(), height());
    placeText();
    grip_->move(width() - grip_->sizeHint().width(), height() - grip_->sizeHint().height());
    grip_->raise();
  });
}

void frmNoteProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  mv::ignoreErrors([&] { text_->setFocus(); });
}

void frmNoteProperties::keyPressEvent(QKeyEvent* event) {
  // F1 stops here and is not passed on to a parent.
  if (event->key() == Qt::Key_F1) return;
  if (event->key() == Qt::Key_F4 && event->modifiers().testFlag(Qt::AltModifier)) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc rejects, which closes
}

void frmNoteProperties::closeEvent(QCloseEvent* event) {
  // Committed before the base class acts, while the geometry and the text are still those the user
  // left.
  commit();
  QDialog::closeEvent(event);
}

void frmNoteProperties::reject() {
  commit();
  QDialog::reject();
  // A modeless window rejected by Esc is gone as a closed one is.
  if (!isModal()) close();
}

void frmNoteProperties::commit() {
  // Closing and rejecting can lead into each other, so the first call does the work and later ones
  // return.
  if (committed_) return;
  committed_ = true;
  // A window that is closing is no longer open: removing its note must not close it again.
  EditorWindowRegistry::instance().Unregister(this);
  mv::reportErrors(kModule, "Form_QueryUnload", [&] {
    if (!note_) return;
    // The rectangle is stored whatever happens to the text below.
    const QRect twips = TwipsRect();
    note_->setLeft(twips.left());
    note_->setTop(twips.top());
    note_->setWidth(twips.width());
    note_->setHeight(twips.height());
    // A text left alone leaves the note as it stands now: renamed in the list meanwhile, or
    // holding what the box cannot show as stored (CR LF).
    const QString text = mv::textToStore(text_, note_->Text());
    CNoteCol* collection = collection_;
    if (!text.isEmpty()) {
      // An unchanged text neither writes to the note nor reports an edit.
      if (text != note_->Text()) {
        note_->setText(text);
        // A note the collection dropped keeps its text, but there is no item of it to edit.
        if (collection && collection->Exists(note_.get())) collection->GoAfterEdit(note_->Index());
      }
      return;
    }
    const qint32 index = note_->Index();
    // Index 0 means the note is no longer in a collection, so there is nothing to remove.
    if (!collection || index == 0) return;
    // The control is removing this very note already (its removal closes the window).
    if (auto* owner = qobject_cast<Notes*>(collection->Parent()); owner && owner->removingNote_ == note_.get()) return;
    collection->Remove(index);
  });
}
