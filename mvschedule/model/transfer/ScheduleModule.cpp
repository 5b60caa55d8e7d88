/*
 * Searches the registered windows for one that shows a given object, then unloads or activates it;
 * unloading wins when both are asked for. Contacts and notes share findObjectWindow, which matches
 * by kind and identity. Appointments have their own loop, because windows on other items of the
 * same series count too.
 */
#include "mvschedule/model/transfer/ScheduleModule.h"

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/transfer/EditorWindow.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "platform/ErrorBox.h"

namespace ScheduleModule {
namespace {

// Bringing a window forward may fail (a window being closed); the caller goes on regardless.
void activate(EditorWindow* window) {
  mv::ignoreErrors([&] { window->Activate(); });
}

void unload(EditorWindow* window) {
  // Unregistered first, so that a search started while the window closes cannot find it.
  EditorWindowRegistry::instance().Unregister(window);
  window->Unload();
}

bool findObjectWindow(EditorWindow::Kind kind, const void* object, bool activateIt, bool unloadIt) {
  // A window showing nothing gives nullptr as its object, which a null argument would match.
  if (!object) return false;
  // Windows() returns a copy of the list, so unload() can change the registry during the loop.
  for (EditorWindow* window : EditorWindowRegistry::instance().Windows()) {
    if (window->EditorKind() != kind || window->EditedObject() != object) continue;
    if (unloadIt)
      unload(window);
    else if (activateIt)
      activate(window);
    return true;
  }
  return false;
}

}  // namespace

bool IsApptPropertyWindowOpen(const void* item, const QString& groupId, bool activateIt, bool unloadIt) {
  return mv::reportErrors("ScheduleModule", "IsApptPropertyWindowOpen", false, [&] {
    if (!item) return false;
    bool found = false;
    for (EditorWindow* window : EditorWindowRegistry::instance().Windows()) {
      if (window->EditorKind() != EditorWindow::Kind::Appointment) continue;
      if (window->EditedObject() == item) {
        if (unloadIt)
          unload(window);
        else if (activateIt)
          activate(window);
        return true;
      }
      // The empty groupId is ruled out first, or an item without a series would match each window
      // that has no series either.
      if (groupId.isEmpty() || window->EditedGroupId().compare(groupId, Qt::CaseInsensitive) != 0) continue;
      if (window->UseSeries()) {
        if (activateIt) activate(window);
        return true;
      }
      // The search goes on because a later window may show the item itself: with another item's
      // window first and this item's second, the first only sets found and the second is activated
      // or unloaded.
      found = true;
    }
    return found;
  });
}

bool IsApptPropertyWindowOpen(const CScheduleEl& item, bool activateIt, bool unloadIt) {
  return IsApptPropertyWindowOpen(&item, item.GroupId(), activateIt, unloadIt);
}

bool IsContactPropertyWindowOpen(const void* contact, bool activateIt, bool unloadIt) {
  return mv::reportErrors("ScheduleModule", "IsContactPropertyWindowOpen", false, [&] {
    return findObjectWindow(EditorWindow::Kind::Contact, contact, activateIt, unloadIt);
  });
}

bool IsNotePropertyWindowOpen(const void* note, bool activateIt, bool unloadIt) {
  return mv::reportErrors("ScheduleModule", "IsNotePropertyWindowOpen", false, [&] {
    return findObjectWindow(EditorWindow::Kind::Note, note, activateIt, unloadIt);
  });
}

}  // namespace ScheduleModule
