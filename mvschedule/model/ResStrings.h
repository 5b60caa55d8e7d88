#pragma once

#include <QString>

#include "platform/MvError.h"

// The localised text table of the library: every user-visible text has a fixed id.

// The stored text of an id in the current user-interface language, English when that language has
// no table; an unknown id gives an empty text. Line breaks are still the "CRLF" marker.
QString LoadResString(int id);

// LoadResString with every "CRLF" marker turned into a carriage return and line feed.
QString ResText(int id);

// The numbered error 0x80040000 + id with the text of that id.
mv::MvError ResError(int id);
