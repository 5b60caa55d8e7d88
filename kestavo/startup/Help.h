#pragma once

#include <QString>

// The application's help: a page in the program folder, shown by the desktop's own viewer.
namespace kestavo {

// Sets the help file: Tolvesk.html in the program folder.
void InitHelp(const QString& programFolder);
QString HelpFile();
// Writes the help page that comes with this version (when the file differs) and opens it with the
// desktop's viewer; a message names the file when nothing could show it.
void ShowHelpContents();

}  // namespace kestavo
