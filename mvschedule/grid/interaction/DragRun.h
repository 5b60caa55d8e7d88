#pragma once

#include <QtGlobal>
#include <Qt>
#include <functional>

class DragMimeData;
class QDrag;
class QObject;

// One drag started by a control of this library, from its start to the moment Qt is done with it.
//
// Under X11 QDrag::exec returns as soon as the drop is sent to another program, before that program
// has asked for the data or answered; Qt deletes the drag object only when the target has finished.
// So the drag lives on the heap, Qt deletes it, and the source's completion (reading the target's
// answer, removing a moved item, deleting its temp file, DragComplete) waits until the drag object
// is gone, at most kAnswerBoundMs after exec returned. Inside one program Qt deletes the drag right
// after the drop, so the completion follows at once.
class DragRun {
 public:
  // Stands in for QDrag::exec and for Qt's deletion of the drag: gives the action the drop took
  // (IgnoreAction when none) and deletes the drag, at once or later, as Qt would. Tests install
  // one that delivers the drop themselves.
  using Runner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions offered, Qt::DropAction preferred)>;
  // Installs a runner for every control of the process and returns the previous one; an empty
  // function restores Qt's loop.
  static Runner installRunner(Runner runner);

  // Receives the action exec gave once the drag is over, or IgnoreAction when the target did not
  // finish within the bound.
  using Completion = std::function<void(Qt::DropAction action)>;

  // Runs a drag from source (a widget of the control; the drag is its child) carrying data (owned
  // by the drag from now on), offering the actions with the preferred one first. done runs once,
  // never after owner is destroyed; afterwards the data makes nothing more for a late request.
  static void start(QObject* source, DragMimeData* data, Qt::DropActions offered, Qt::DropAction preferred,
                    QObject* owner, Completion done);

  // How long a target may take from the drop to its end (reading the data, asking its user) before
  // the source keeps its item and reports no drop. The window system's own wait for a drop.
  static constexpr int kAnswerBoundMs = 10 * 60 * 1000;

  // What a drag of ours delivered, as an effect (0 none, 1 copy, 2 move): the action the drop
  // took, as far as the target answered for it. A target that read the dragged object answers in
  // its temp file: True (confirmed) when it placed it; without that answer nothing landed. A
  // target that read only the file list took a copy of the file.
  static qint32 deliveredEffect(Qt::DropAction action, bool objectRead, bool confirmed, bool fileListRead);
};
