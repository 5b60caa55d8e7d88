/*
 * Enters each editor window in the shared registry when constructed and removes it when destroyed.
 */
#include "mvschedule/model/EditorWindow.h"

#include "mvschedule/model/EditorWindowRegistry.h"

EditorWindow::EditorWindow() { EditorWindowRegistry::instance().Register(this); }

EditorWindow::~EditorWindow() { EditorWindowRegistry::instance().Unregister(this); }
