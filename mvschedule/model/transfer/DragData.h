#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CScheduleEl;

// The drag-data record shared by every drag source and drop target of the library (module
// "Globals" in error reports).
//
// A record is a text of fields, each followed by the separator "·" (U+00B7). A field that holds the
// separator or the escape character U+001B carries it as U+001B followed by the character, so a
// record without either reads exactly as before escaping existed.
//
// On the data object the record's UTF-16 units are written as bytes, low byte first, and each of
// those bytes is widened to a 16-bit unit of its own, written low byte first again: an ASCII
// character c takes the four bytes c, 0, 0, 0. Every Unicode character survives; the widening step
// is fixed to ISO 8859-1 so the bytes no longer depend on the system's code page.

namespace Globals {

// The private formats, each offered as a MIME type of ours (DragFormatMimeType); the file list is
// the standard "text/uri-list".
enum DragFormat : int {
  FileListFormat = 15,
  ScheduleItemDataFormat = 19568,
  ScheduleItemFileFormat = 23728,
  ObjectLengthFormat = 23729,
  ContactFileFormat = 23730,
  ContactMarkerFormat = 23731,
  TaskFileFormat = 23732,
  TaskMarkerFormat = 23733,
  NoteFileFormat = 23734,
  NoteMarkerFormat = 23735,
};

inline constexpr QChar kDragFieldSeparator = QChar(0x00B7);
inline constexpr QChar kDragFieldEscape = QChar(0x001B);

// "application/x-mvschedule-<number>" for the private formats, "text/uri-list" for 15; the empty text
// for any other number.
QString DragFormatMimeType(int format);
// The format number of a MIME type from DragFormatMimeType; 0 for any other type.
int DragFormatFromMimeType(const QString& mimeType);

// One field as it stands in a record: the value with the separator escaped, then the separator.
QString DragRecordField(const QString& value);
// The record of these fields in order; no fields give the empty text.
QString DragRecord(const QStringList& fields);

// Record texts of the formats, fields in the order every reader expects.
// 23728: temp-file path, length in minutes, event flag ("-1" or "0").
QString ScheduleItemFileRecord(const QString& tempFilePath, qint32 length, bool isEvent);
// 19568: length, room name, start time as "hh:mm" (a day fraction; the date part is ignored), event flag.
QString ScheduleItemDataRecord(qint32 length, const QString& room, double startTime, bool isEvent);
// The same two records of an appointment: its Length, its start time cut to whole minutes, its Room,
// and the event flag set for an all-day event or a multi-day activity.
QString ScheduleItemFileRecord(const QString& tempFilePath, const CScheduleEl& item);
QString ScheduleItemDataRecord(const CScheduleEl& item);
// 23730, 23732, 23734: the temp-file path.
QString TempFileRecord(const QString& tempFilePath);
// 23731, 23733, 23735: one empty field.
QString MarkerRecord();
// The file-list data of one local file, as "text/uri-list" carries it.
QByteArray FileListData(const QString& path);

// The text with a closing separator added when it has none, encoded for the data object. On an error
// it reports in the error box and returns an empty array.
QByteArray CreateByteArrayInternal(const QString& text);
// The record text of encoded data. Trailing odd bytes are ignored; a unit above 255 reads as "?".
QString DecodeDragData(const QByteArray& data);
// The field of a decoded record that starts at position (characters consumed so far, 0 before the
// first field), unescaped; position is left just past its separator, so repeated calls from 0 give
// the fields in order. A last field without a separator ends at the end of the text; past the end
// the result is empty and position stays at the end.
QString NextDragField(const QString& record, int& position);
// NextDragField over the decoded data.
QString GetNextFieldFromByteArray(const QByteArray& data, int& position);

// Reads the record of one format from a data object into the arguments (see the format table of
// the drag sources): 23728 file name, length, flag; 23730/23732/23734 file name; 19568 length,
// start time (a day fraction), flag; 23729 length, only when it lies in 1..1440; 15 and any other
// number nothing. The room is never filled. A missing format or a field that does not convert shows
// the error box and leaves the arguments not reached as they were.
void ParseByteArray(const QMimeData& data, int format, QString& fileName, qint32& length, QString& room,
                    double& startTime, bool& flag);
// The length a drag of another object carries in its 23729 record, read as ParseByteArray reads it;
// fallback when the data holds no such record.
qint32 DraggedObjectLength(const QMimeData& data, qint32 fallback);

// What a drop that added an item for the dragged object answers its source (effect 0 none, 1 copy,
// 2 move): none when no item stayed (a check failed, or its dialog was cancelled); a copy where the
// source offers one, else none, in place of a move while the item's dialog is still open beside the
// view, since a cancel there takes the item out after the source let go of its object; otherwise
// the effect the drop chose.
qint32 AddedItemDropEffect(const CScheduleEl* added, qint32 effect, Qt::DropActions offered);

}  // namespace Globals
