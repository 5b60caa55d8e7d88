#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QPalette>
#include <QStyleFactory>
#include <memory>

#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/model/tests/support/TempFolderFixture.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/CXMLNoteParameters.h"
#include "platform/testing/Snapshots.h"

// A notes list of 400 x 300 pixels, prompts answered from a script, a temp folder of its own.
class NotesFixture : public TempFolderFixture {
 protected:
  void SetUp() override {
    TempFolderFixture::SetUp();
    SetResLanguage(QStringLiteral("en"));
    control = std::make_unique<Notes>();
    control->resize(400, 300);
    control->show();
  }
  void TearDown() override {
    control.reset();
    SetResLanguage(QString());
    TempFolderFixture::TearDown();
  }

  CNoteCol& notes() { return *control->NoteCollection(); }
  QListWidget& list() { return *control->ListView(); }
  // The captions of the list, in order.
  QStringList captions() const {
    QStringList texts;
    for (int i = 0; i < control->ListView()->count(); ++i) texts << control->ListView()->item(i)->text();
    return texts;
  }
  QStringList texts() {
    QStringList result;
    for (const auto& note : notes()) result << note->Text();
    return result;
  }
  // Notes added without events, with their list items (as an import adds them).
  void addNotes(std::initializer_list<const char*> names) {
    for (const char* name : names) notes().Add(QString::fromUtf8(name));
  }
  QString writeFile(const QString& name, const QByteArray& content) {
    const QString path = outsideFolder() + "/" + name;
    write(path, content);
    return path;
  }

  std::unique_ptr<Notes> control;
};

// Sends a whole drag (enter, move, drop) of the data to a notes list, as the window system would,
// and returns the drop's answer (IgnoreAction when the list refused it).
inline Qt::DropAction dropOnto(Notes& target, QMimeData* data, Qt::DropActions offered,
                               Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint(200, 200),
                               Qt::DropAction* overAnswer = nullptr) {
  QWidget* viewport = target.ListView()->viewport();
  QDragEnterEvent enter(at, offered, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, offered, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &move);
  const Qt::DropAction over = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
  if (overAnswer) *overAnswer = over;
  if (over == Qt::IgnoreAction) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(at, offered, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Replaces QDrag::exec while it lives: the drag goes to the target list with the modifiers.
class DragInto {
 public:
  DragInto(Notes& target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
      : runner_([&target, modifiers, this](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
          result = dropOnto(target, drag.mimeData(), offered, modifiers, QPoint(200, 200), &over);
          return result;
        }) {}
  Qt::DropAction result = Qt::IgnoreAction;
  Qt::DropAction over = Qt::IgnoreAction;

 private:
  ScopedRunner runner_;
};

// Writes a picture of the widget into the folder MV_SNAPSHOTS names; nothing when it is unset.
inline void writeSnapshot(QWidget& widget, const QString& name) {
  if (mv::snapshotFolder().isEmpty()) return;
  QApplication::processEvents();
  mv::saveSnapshot(widget.grab(), name);
}

// Runs the body with the application in the dark palette, then puts the old one back.
template <class F>
void inDarkPalette(F&& body) {
  const QPalette old = QApplication::palette();
  QApplication::setPalette(mv::darkPalette());
  body();
  QApplication::setPalette(old);
}
