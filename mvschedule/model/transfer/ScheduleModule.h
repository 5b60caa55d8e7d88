#pragma once

#include <QString>

class CScheduleEl;

// Finds the open editor window of an appointment, a contact or a note among the registered editor
// windows (EditorWindowRegistry), to bring it forward instead of opening a second one, or to close
// it when its item goes away. Module name in error reports: "ScheduleModule"; an error is reported
// and gives False.
namespace ScheduleModule {

// True when an appointment window shows the item (identity) or another item of its series
// (groupId, compared without regard to case). In window order: a window of this very item is
// unloaded with unload, else activated with activate, and the search ends; a window editing the
// whole series is activated with activate (never unloaded) and the search ends; a window of
// another single item of the series only makes the result True and the search goes on.
bool IsApptPropertyWindowOpen(const void* item, const QString& groupId, bool activate, bool unload);
// The same for an appointment and its GroupId; appointment windows give the CScheduleEl they show
// as their EditedObject.
bool IsApptPropertyWindowOpen(const CScheduleEl& item, bool activate, bool unload);
// True when a contact window shows this very contact; it is unloaded with unload, else activated
// with activate.
bool IsContactPropertyWindowOpen(const void* contact, bool activate, bool unload);
// The same for note windows and a note.
bool IsNotePropertyWindowOpen(const void* note, bool activate, bool unload);

}  // namespace ScheduleModule
