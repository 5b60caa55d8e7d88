#pragma once

#include <QList>

class EditorWindow;

// The open editor windows of the program, in the order they were made: asking to edit an item that
// already has a window brings that window forward, and deleting the item closes it.
class EditorWindowRegistry {
 public:
  static EditorWindowRegistry& instance();

  // Adds a window at the end; a window already there stays where it is.
  void Register(EditorWindow* window);
  // Removes the window; one that is not there is ignored.
  void Unregister(EditorWindow* window);
  // The windows in the order they were made.
  QList<EditorWindow*> Windows() const { return windows_; }

 private:
  QList<EditorWindow*> windows_;
};
