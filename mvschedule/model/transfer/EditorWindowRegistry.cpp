/*
 * Keeps plain, non-owning pointers to the open windows in one list shared by the whole program.
 */
#include "mvschedule/model/transfer/EditorWindowRegistry.h"

#include "mvschedule/model/transfer/EditorWindow.h"

EditorWindowRegistry& EditorWindowRegistry::instance() {
  static EditorWindowRegistry registry;
  return registry;
}

void EditorWindowRegistry::Register(EditorWindow* window) {
  if (window && !windows_.contains(window)) windows_.append(window);
}

// Removing one entry is enough, since Register keeps duplicates out.
void EditorWindowRegistry::Unregister(EditorWindow* window) { windows_.removeOne(window); }
