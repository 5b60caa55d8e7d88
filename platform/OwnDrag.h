#pragma once

class QDrag;

namespace mv {

// A drag this process started runs from the moment its source hands its drag object here until
// that object goes. Meanwhile no tip window of the process shows: those shown close at once (Qt's
// own tip would only fade after a delay), Qt's tool tips are not asked for, and code that shows a
// tip window of its own asks ownDragRunning() first. On an X11 desktop a drop over such a window
// goes to that window, which takes nothing, whatever flags let the mouse pass through it.
void beginOwnDrag(QDrag& drag);
// Hides every tip window of the process at once (Qt hides its own tool tip only after a delay).
void hideTipWindows();
// True while a drag this process started runs.
bool ownDragRunning();

}  // namespace mv
