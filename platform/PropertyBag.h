#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mv {

// The property bag a host keeps for each of its controls: name -> value, names compared without
// regard to case. A control writes its persisted properties into it and reads them back when the
// host loads it again.
//
// A host keeps a bag between runs with SaveToFile and LoadFromFile. The file is UTF-8 text:
//   MvPropertyBag 1
//   <name> TAB <type> TAB <value>
// with one line per stored value, in the order the names were first written. The types are
//   bool    True or False
//   int     a whole number, uint a non-negative one (decimal)
//   double  the shortest decimal text that reads back the same value, with a point
//   string  the text
//   font    the font's description (QFont::toString)
//   bytes   base64 (pictures are PNG bytes)
// In names and strings a backslash escapes itself, a tab (\t), a line feed (\n) and a carriage
// return (\r). Lines may end in LF or CR LF; empty lines are skipped.
class PropertyBag {
 public:
  // The stored value, or defaultValue when the name was never written (or written as its default).
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
  // Stores value under name. A value equal to defaultValue is not stored (and removes an earlier
  // one), so the bag of a control left at its defaults stays empty.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});
  bool contains(const QString& name) const;
  // Stored names as first written.
  QStringList names() const;
  bool isEmpty() const { return values_.isEmpty(); }

  // Writes the bag to the file, replacing it atomically: on any failure the old file stays as it
  // was. A replaced file keeps its mode, a new one follows the umask. A value of a kind the format
  // has no type for raises MvError and writes nothing; a link of the user's own is written through
  // to the file it names; a name that is no plain file (someone else's link, a pipe, a socket, a
  // folder) or a read-only file raises MvError 75 naming the file and why, and is left as it is.
  void SaveToFile(const QString& fileName) const;
  // Replaces the bag with the one saved in the file; on any failure (MvError: 53 for a missing
  // file; a damaged line, a file larger than kMaxFileBytes) the bag stays as it was.
  void LoadFromFile(const QString& fileName);
  // The file's text, and the bag a text describes (throws MvError on a damaged text).
  QByteArray toText() const;
  static PropertyBag fromText(const QByteArray& text);
  static constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;

 private:
  struct Entry {
    QString name;
    QVariant value;
  };
  QHash<QString, Entry> values_;  // by lower-cased name
  QStringList order_;             // lower-cased names in the order first written
};

}  // namespace mv
