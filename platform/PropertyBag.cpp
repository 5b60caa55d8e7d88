/*
 * Keeps named values in a hash, with a separate list of keys for their order, and turns them into
 * lines of text and back. Saving runs from toText through encoded and escaped to a replaced file;
 * loading runs from the file through fromText, which undoes each line with unescaped and decoded
 * and stores it through WriteProperty. The hash and the key list must hold the same keys, and
 * WriteProperty is where both change together. The two directions mirror each other, so a new kind
 * of value needs a branch in encoded and in decoded.
 */
#include "platform/PropertyBag.h"

#include <QFile>
#include <QFont>
#include <QLocale>
#include <climits>
#include <optional>

#include "platform/MvError.h"
#include "platform/ReplaceFile.h"

namespace mv {

// Presence decides, not validity: an invalid QVariant stored under the name comes back as it is,
// and defaultValue is not used in its place.
QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const auto it = values_.constFind(name.toLower());
  return it == values_.constEnd() ? defaultValue : it->value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
  const QString key = name.toLower();
  // Without a valid default nothing counts as default, so writing 0 with no default stores it,
  // while writing 0 with default 0 removes the entry.
  if (defaultValue.isValid() && value == defaultValue) {
    // The key leaves both containers, so a later write of the same name goes to the end of the
    // order.
    if (values_.remove(key)) order_.removeOne(key);
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.insert(key, Entry{name, value});
    order_.append(key);
  } else {
    // The first spelling and position stay: after writing "Caption" and then "CAPTION", names()
    // still gives "Caption" with the newer value behind it.
    it->value = value;
  }
}

bool PropertyBag::contains(const QString& name) const { return values_.contains(name.toLower()); }

QStringList PropertyBag::names() const {
  QStringList result;
  result.reserve(order_.size());
  for (const QString& key : order_) result.append(values_.value(key).name);
  return result;
}

}  // namespace mv

// ---- The saved file ----

namespace mv {
namespace {

constexpr char kHeader[] = "MvPropertyBag 1";

MvError damaged(int line, const QString& why) {
  return MvError::plain(QStringLiteral("The property file is damaged at line %1: %2").arg(line).arg(why));
}

// Working byte by byte is sound because every byte of a multi-byte UTF-8 character is 0x80 or
// above and cannot match these cases. The result holds no raw tab or line break, which lets
// fromText split on them before unescaping.
QByteArray escaped(const QString& text) {
  QByteArray out;
  const QByteArray utf8 = text.toUtf8();
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<QString> unescaped(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // Steps onto the letter after the backslash; a field that ends in a lone backslash has none
    // and is refused.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return QString::fromUtf8(out);
}

// The type and value fields of one stored value; nullopt for a kind the format has no type for.
std::optional<std::pair<QByteArray, QByteArray>> encoded(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return std::pair{QByteArray("bool"), QByteArray(value.toBool() ? "True" : "False")};
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
      // The width is not recorded: a Short or a LongLong holding 5 is written as "5" and decoded
      // gives back an Int.
      return std::pair{QByteArray("int"), QByteArray::number(value.toLongLong())};
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
      return std::pair{QByteArray("uint"), QByteArray::number(value.toULongLong())};
    case QMetaType::Double:
    case QMetaType::Float:
      // A Float is widened first, so 0.1f is written with the digits of its double value,
      // 0.10000000149011612, and reads back as a Double.
      return std::pair{QByteArray("double"), QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)};
    case QMetaType::QString:
      return std::pair{QByteArray("string"), escaped(value.toString())};
    case QMetaType::QFont:
      return std::pair{QByteArray("font"), escaped(value.value<QFont>().toString())};
    case QMetaType::QByteArray:
      // Base64 has no tab, line break or backslash, so this field needs no escaping.
      return std::pair{QByteArray("bytes"), value.toByteArray().toBase64()};
    default:
      return std::nullopt;
  }
}

std::optional<QVariant> decoded(const QByteArray& type, const QByteArray& field) {
  bool ok = false;
  if (type == "bool") {
    if (field == "True") return QVariant(true);
    if (field == "False") return QVariant(false);
    return std::nullopt;
  }
  if (type == "int") {
    const qlonglong n = field.toLongLong(&ok);
    if (!ok) return std::nullopt;
    // Picks the narrowest type that fits: 2147483647 becomes an int, 2147483648 a qlonglong.
    return n >= INT_MIN && n <= INT_MAX ? QVariant(static_cast<int>(n)) : QVariant(n);
  }
  if (type == "uint") {
    const qulonglong n = field.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return n <= UINT_MAX ? QVariant(static_cast<uint>(n)) : QVariant(n);
  }
  if (type == "double") {
    const double d = field.toDouble(&ok);
    return ok ? std::optional<QVariant>(d) : std::nullopt;
  }
  if (type == "string") {
    const std::optional<QString> text = unescaped(field);
    return text ? std::optional<QVariant>(*text) : std::nullopt;
  }
  if (type == "font") {
    const std::optional<QString> text = unescaped(field);
    QFont font;
    if (!text || !font.fromString(*text)) return std::nullopt;
    return QVariant(font);
  }
  if (type == "bytes") {
    // By default Qt skips characters outside the base64 alphabet; this option makes one bad
    // character refuse the whole field.
    const auto bytes = QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? std::optional<QVariant>(*bytes) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

QByteArray PropertyBag::toText() const {
  QByteArray text = QByteArray(kHeader) + '\n';
  for (const QString& key : order_) {
    const Entry& entry = values_[key];
    const auto fields = encoded(entry.value);
    // One value without a type stops the whole text, so no caller gets a bag with properties
    // silently left out.
    if (!fields)
      throw MvError::plain(
          QStringLiteral("The property \"%1\" holds a value of a kind a property file cannot keep.").arg(entry.name));
    text += escaped(entry.name) + '\t' + fields->first + '\t' + fields->second + '\n';
  }
  return text;
}

PropertyBag PropertyBag::fromText(const QByteArray& text) {
  PropertyBag bag;
  const QList<QByteArray> lines = text.split('\n');
  // Trimming lets the header end in CR LF. An empty text still splits into one empty line, which
  // fails the comparison.
  if (lines.isEmpty() || lines[0].trimmed() != kHeader)
    throw MvError::plain(QStringLiteral("This is not a property file."));
  for (int i = 1; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    // The line feed that toText puts after the last line leaves an empty piece here.
    if (line.isEmpty()) continue;
    const QList<QByteArray> fields = line.split('\t');
    // Split keeps empty pieces, so an empty string value still makes three fields. Index 0 is the
    // header, hence i + 1 for the line number shown.
    if (fields.size() != 3) throw damaged(i + 1, QStringLiteral("a line needs a name, a type and a value."));
    const std::optional<QString> name = unescaped(fields[0]);
    if (!name) throw damaged(i + 1, QStringLiteral("the name does not read."));
    const std::optional<QVariant> value = decoded(fields[1], fields[2]);
    if (!value)
      throw damaged(i + 1, QStringLiteral("the value does not read as %1.").arg(QString::fromUtf8(fields[1])));
    // No default is passed, so each value is stored. If a name occurs twice, the later value wins
    // in the earlier place.
    bag.WriteProperty(*name, *value);
  }
  return bag;
}

void PropertyBag::SaveToFile(const QString& fileName) const {
  // Built before the target is touched, so a value that cannot be encoded throws while the old
  // file is still whole.
  const QByteArray text = toText();
  // A bag kept as a link of the user's own is written where the link leads, the link staying.
  const QString path = files::followOwnLinks(fileName);
  files::Folder::holding(path).save(files::Folder::nameOf(path), true,
                                    [&](QIODevice& out) { return out.write(text) == text.size(); });
}

// The text is parsed into a separate bag and assigned only once fromText has returned, so a throw
// on a damaged line leaves this bag unchanged.
void PropertyBag::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.exists()) throw MvError(MvError::kFileNotFound, QStringLiteral("File not found"));
  if (!file.open(QIODevice::ReadOnly))
    throw MvError(75,
                  QStringLiteral("The property file \"%1\" could not be read: %2").arg(fileName, file.errorString()));
  if (file.size() > kMaxFileBytes)
    throw MvError::plain(QStringLiteral("The property file is larger than %1 bytes.").arg(kMaxFileBytes));
  *this = fromText(file.read(kMaxFileBytes + 1));
}

}  // namespace mv
