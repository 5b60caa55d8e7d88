#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How the proposal finder compares names and consultants: without regard to the case of any
// letter, as Unicode's full case folding does ("Straße" and "STRASSE" alike), and with the dotted
// and dotless I of Turkish alike too ("İstanbul", "istanbul", "ıstanbul" and "ISTANBUL").
namespace kestavo::searchfold {

// The text as the finder compares it: fully case folded, with İ and ı folded to a plain i.
// Two texts match when their keys are equal; one begins another when its key begins the other's.
QString key(QStringView text);

// Prefixes such that every text whose key begins with `text`'s key begins with one of them, as
// SQLite's NOCASE compares (ASCII letters alike in either case, every other character as it is);
// their ASCII letters are lower case. Each prefix is one search of an index: at most `limit` of
// them (at least one), shorter ones where the spellings would be more; the caller compares the
// keys of what they find. Never two where one begins the other.
QStringList storedPrefixes(QStringView text, int limit);

}  // namespace kestavo::searchfold
