#pragma once

#include <QString>

// What the library needs of an open appointment, contact or note editor window: what it shows, and
// how to bring it forward or close it. A window is in EditorWindowRegistry from construction to
// destruction, in the order the windows were made.
class EditorWindow {
 public:
  enum class Kind { Appointment, Contact, Note };

  EditorWindow();
  virtual ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  virtual Kind EditorKind() const = 0;
  // The appointment, contact or note the window shows, compared by identity only; nullptr for none.
  virtual const void* EditedObject() const = 0;
  // Appointment windows: the series (GroupId) of the shown appointment; empty for the other kinds.
  virtual QString EditedGroupId() const { return QString(); }
  // Appointment windows: True while the window edits the whole series.
  virtual bool UseSeries() const { return false; }
  // Restores the window when it is minimised and gives it the focus.
  virtual void Activate() = 0;
  // Closes the window; it has left the registry already when this is called.
  virtual void Unload() = 0;
};
