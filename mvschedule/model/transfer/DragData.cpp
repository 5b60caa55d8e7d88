/*
 * Turns drag payloads into text records and back. Writers join escaped fields through DragRecord,
 * and CreateByteArrayInternal encodes the text for the data object. Reading runs the other way:
 * ParseByteArray finds the format's MIME type, decodes its bytes, takes the fields in turn with
 * NextDragField and converts them with helpers that throw on bad text. Fields carry no names, so a
 * writer and its reader agree only through field order and must change together.
 */
#include "mvschedule/model/transfer/DragData.h"

#include <QUrl>
#include <optional>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace Globals {
namespace {

const QString kMimePrefix = QStringLiteral("application/x-mvschedule-");
const QString kUriList = QStringLiteral("text/uri-list");

// A format has to be listed here to get a MIME type. Without one, DragMimeData::DeclareFormat
// ignores it and ParseByteArray returns without reading.
constexpr int kPrivateFormats[] = {ScheduleItemDataFormat, ScheduleItemFileFormat, ObjectLengthFormat,
                                   ContactFileFormat,      ContactMarkerFormat,    TaskFileFormat,
                                   TaskMarkerFormat,       NoteFileFormat,         NoteMarkerFormat};

bool isPrivateFormat(int format) {
  for (int f : kPrivateFormats)
    if (f == format) return true;
  return false;
}

mv::MvError typeMismatch() { return mv::MvError(13, QStringLiteral("Type mismatch")); }

double toNumber(const QString& text) {
  const std::optional<double> value = Globals::ToDouble(text);
  if (!value) throw typeMismatch();
  return *value;
}

qint32 toLong(const QString& text) {
  toNumber(text);  // not a number at all is a type mismatch, one too large an overflow
  const std::optional<qint32> rounded = Globals::ToLong(text);
  if (!rounded) throw mv::MvError(6, QStringLiteral("Overflow"));
  return *rounded;
}

bool toBoolean(const QString& text) {
  const std::optional<bool> value = Globals::ToBoolean(text);
  if (!value) throw typeMismatch();
  return *value;
}

// Our own records hold "hh:mm"; the month and day-planner views and older records may hold a
// 12-hour or the user's own time text.
double toDate(const QString& text) {
  const std::optional<double> value = Globals::ToDate(text);
  if (!value) throw typeMismatch();
  return *value;
}

QString boolField(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// True when the text ends with a separator that is not itself escaped.
bool endsWithSeparator(const QString& text) {
  if (!text.endsWith(kDragFieldSeparator)) return false;
  // An even run of escapes pairs up and leaves the separator bare; an odd run means the last one
  // escapes it. One escape before the separator gives False, two give True.
  qsizetype escapes = 0;
  for (qsizetype i = text.size() - 2; i >= 0 && text[i] == kDragFieldEscape; --i) ++escapes;
  return escapes % 2 == 0;
}

}  // namespace

QString DragFormatMimeType(int format) {
  if (format == FileListFormat) return kUriList;
  if (isPrivateFormat(format)) return kMimePrefix + QString::number(format);
  return {};
}

int DragFormatFromMimeType(const QString& mimeType) {
  if (mimeType == kUriList) return FileListFormat;
  if (!mimeType.startsWith(kMimePrefix)) return 0;
  bool ok = false;
  const int format = QStringView(mimeType).mid(kMimePrefix.size()).toInt(&ok);
  // Going back through DragFormatMimeType accepts only the exact spelling: a number written
  // "023728" converts to 23728 but does not give the same type again, so it reads as 0.
  return ok && isPrivateFormat(format) && DragFormatMimeType(format) == mimeType ? format : 0;
}

QString DragRecordField(const QString& value) {
  QString field;
  field.reserve(value.size() + 1);
  for (QChar c : value) {
    // The escape character is escaped too; otherwise a value ending in it would swallow the
    // separator that closes the field.
    if (c == kDragFieldSeparator || c == kDragFieldEscape) field += kDragFieldEscape;
    field += c;
  }
  field += kDragFieldSeparator;
  return field;
}

QString DragRecord(const QStringList& fields) {
  QString record;
  for (const QString& field : fields) record += DragRecordField(field);
  return record;
}

QString ScheduleItemFileRecord(const QString& tempFilePath, qint32 length, bool isEvent) {
  return DragRecord({tempFilePath, QString::number(length), boolField(isEvent)});
}

QString ScheduleItemDataRecord(qint32 length, const QString& room, double startTime, bool isEvent) {
  // The 24-hour form needs no AM/PM marker: five past one in the afternoon is written "13:05".
  const QString time = mv::OleDate::toTime(startTime).toString(QStringLiteral("HH:mm"));
  return DragRecord({QString::number(length), room, time, boolField(isEvent)});
}

QString ScheduleItemFileRecord(const QString& tempFilePath, const CScheduleEl& item) {
  return ScheduleItemFileRecord(tempFilePath, item.Length(), item.IsEvent() || item.IsActivity());
}

QString ScheduleItemDataRecord(const CScheduleEl& item) {
  return ScheduleItemDataRecord(item.Length(), item.Room(), item.GetStartTime(), item.IsEvent() || item.IsActivity());
}

QString TempFileRecord(const QString& tempFilePath) { return DragRecord({tempFilePath}); }

// The list holds one empty text, so the record is a lone separator. An empty list would give no
// text at all.
QString MarkerRecord() { return DragRecord({QString()}); }

QByteArray FileListData(const QString& path) { return QUrl::fromLocalFile(path).toEncoded() + "\r\n"; }

QByteArray CreateByteArrayInternal(const QString& text) {
  return mv::reportErrors("Globals", "CreateByteArrayInternal", QByteArray(), [&] {
    // A record built by DragRecord passes unchanged unless it has no fields; the empty text
    // becomes a lone separator.
    const QString record = endsWithSeparator(text) ? text : text + kDragFieldSeparator;
    QByteArray data;
    data.reserve(record.size() * 4);
    for (QChar c : record) {
      const char16_t unit = c.unicode();
      // Each UTF-16 unit becomes low byte, 0, high byte, 0. U+20AC is written as AC 00 20 00.
      for (char16_t byte : {char16_t(unit & 0xFF), char16_t(unit >> 8)}) {
        data.append(static_cast<char>(byte));
        data.append('\0');
      }
    }
    return data;
  });
}

QString DecodeDragData(const QByteArray& data) {
  QString record;
  record.reserve(data.size() / 4);
  // Read as unsigned, since a plain char may be signed and a byte such as B7 would then spread its
  // sign bits over the combined unit.
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  // Units of the outer layer, each standing for one byte of the record's UTF-16 text.
  auto innerByte = [&](qsizetype unitIndex) -> char16_t {
    const char16_t unit = char16_t(bytes[2 * unitIndex] | (bytes[2 * unitIndex + 1] << 8));
    return unit > 0xFF ? char16_t('?') : unit;
  };
  const qsizetype units = data.size() / 2;
  // Two outer units make one character: AC 00 20 00 gives the units AC and 20, joined to U+20AC.
  // The loop needs a full pair, so ten bytes (five units) give two characters and the last unit is
  // dropped.
  for (qsizetype i = 0; i + 1 < units; i += 2)
    record += QChar(char16_t(innerByte(i) | (innerByte(i + 1) << 8)));
  return record;
}

QString NextDragField(const QString& record, int& position) {
  QString field;
  // A negative position counts as the start of the record.
  qsizetype i = qMax(0, position);
  const qsizetype n = record.size();
  if (i >= n) {
    position = static_cast<int>(n);
    return field;
  }
  for (; i < n; ++i) {
    const QChar c = record[i];
    if (c == kDragFieldSeparator) {
      ++i;
      break;
    }
    // Steps over the escape so that the next character is taken literally, even a separator. From
    // 0, the record a, escape, separator, b, separator gives "a·b" and position 5. An escape that
    // is the last character stands for itself.
    if (c == kDragFieldEscape && i + 1 < n) ++i;
    field += record[i];
  }
  position = static_cast<int>(i);
  return field;
}

QString GetNextFieldFromByteArray(const QByteArray& data, int& position) {
  // The position counts characters of the decoded record, not bytes of the data. The whole array
  // is decoded again on each call, which is why ParseByteArray decodes once and walks the text.
  return NextDragField(DecodeDragData(data), position);
}

void ParseByteArray(const QMimeData& data, int format, QString& fileName, qint32& length, QString& room,
                    double& startTime, bool& flag) {
  Q_UNUSED(room);
  // The file list is turned away first because it has a MIME type but holds no record.
  if (format == FileListFormat || !isPrivateFormat(format)) return;
  mv::reportErrors("Globals", "ParseByteArray", [&] {
    const QString mimeType = DragFormatMimeType(format);
    if (!data.hasFormat(mimeType))
      throw mv::MvError(461, QStringLiteral("Specified format doesn't match format of data"));
    const QString record = DecodeDragData(data.data(mimeType));
    int position = 0;
    // Each call moves the shared position on, so the calls below must stay in the order of the
    // written fields. Arguments are assigned one at a time: if the length does not convert, the
    // file name has already changed.
    auto next = [&] { return NextDragField(record, position); };
    switch (format) {
      case ScheduleItemFileFormat:
        fileName = next();
        length = toLong(next());
        flag = toBoolean(next());
        break;
      case ContactFileFormat:
      case TaskFileFormat:
      case NoteFileFormat:
        fileName = next();
        break;
      case ScheduleItemDataFormat:
        length = toLong(next());
        next();  // the room name is not read back
        startTime = toDate(next());
        flag = toBoolean(next());
        break;
      case ObjectLengthFormat: {
        const double value = toNumber(next());
        // The range is tested before rounding, so 0.6 and 1440.4 are both refused, and the
        // conversion to an integer cannot overflow. Halves go to the even number: 2.5 gives 2. A
        // refused value leaves the length alone without an error.
        if (value >= 1 && value <= 1440) length = static_cast<qint32>(mv::roundHalfEven(value));
        break;
      }
      default:
        break;
    }
  });
}

qint32 DraggedObjectLength(const QMimeData& data, qint32 fallback) {
  // Tested first because ParseByteArray would show the error box for an absent format.
  if (!data.hasFormat(DragFormatMimeType(ObjectLengthFormat))) return fallback;
  QString path, room;
  double start = 0;
  bool flag = false;
  // Starts as the fallback, which therefore also survives a value that is out of range or not a
  // number.
  qint32 length = fallback;
  ParseByteArray(data, ObjectLengthFormat, path, length, room, start, flag);
  return length;
}

qint32 AddedItemDropEffect(const CScheduleEl* added, qint32 effect, Qt::DropActions offered) {
  constexpr qint32 kNone = 0, kCopy = 1, kMove = 2;
  if (!added || !added->Parent()) return kNone;
  // Move is tested as a bit, so an effect of 3 counts as a move too. Without that bit the dialog
  // is not asked about.
  if (!(effect & kMove) || !ScheduleModule::IsApptPropertyWindowOpen(added, QString(), false, false)) return effect;
  return offered.testFlag(Qt::CopyAction) ? kCopy : kNone;
}

}  // namespace Globals
