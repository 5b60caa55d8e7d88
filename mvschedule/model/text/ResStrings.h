#pragma once

#include <QString>
#include <QStringList>

#include "platform/MvError.h"

// The localised text table of the library: every user-visible text has a fixed id. The language is
// the user-interface language (its first entry); languages without a table of their own read the
// English texts.

// The stored text of an id in the current language; an unknown id gives an empty text. Line breaks
// are still the "CRLF" marker.
QString LoadResString(int id);

// LoadResString with every "CRLF" marker turned into a carriage return and line feed.
QString ResText(int id);

// The numbered error 0x80040000 + id with the text of that id.
mv::MvError ResError(int id);

// Error 419 with the room limit in place of MAXROOMCOUNT.
mv::MvError ResErrorMaxRoomCount(int maxRoomCount);

// Error 420 with the caller's text of the latest allowed date in place of MAXDATE.
mv::MvError ResErrorMaxDate(const QString& maxDateText);

// Tag of the table that a list of user-interface language names (as QLocale::uiLanguages gives
// them, "de-CH" or "de_CH") selects: the first name decides, regional variants read their base
// language, and "en" stands for English and every language without a table.
QString ResLanguageFor(const QStringList& uiLanguages);

// Reads the texts as if the user-interface language were the given name (for tests and hosts);
// an empty name goes back to the system's language.
void SetResLanguage(const QString& uiLanguage);

// Tag of the table in use now.
QString ResLanguage();
