/*
 * Registers a window before its derived part is built, and unregisters it after that part is
 * destroyed.
 */
#include "mvschedule/model/transfer/EditorWindow.h"

#include "mvschedule/model/transfer/EditorWindowRegistry.h"

EditorWindow::EditorWindow() { EditorWindowRegistry::instance().Register(this); }

EditorWindow::~EditorWindow() { EditorWindowRegistry::instance().Unregister(this); }
