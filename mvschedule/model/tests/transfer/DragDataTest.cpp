/*
 * Follows drag records from text to bytes and back. Builders such as ScheduleItemDataRecord join
 * escaped fields, CreateByteArrayInternal encodes the text, and ParseByteArray looks up the format
 * in the mime data and fills the caller's variables. ParseByteArray returns no result: a failure
 * shows as a message box, and values it did not read keep what the caller put in. The tests
 * therefore preset the variables and count boxes. The last test covers DragMimeData, which calls a
 * producer function when data is first wanted.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <vector>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

using namespace Globals;

namespace {

// Takes ints because a value such as 183 does not fit a signed char and would be refused in a
// braced list of char.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray result;
  for (int v : values) result.append(static_cast<char>(v));
  return result;
}

// The fields of a record in order, read as the drop targets read them.
QStringList fieldsOf(const QByteArray& data) {
  QStringList fields;
  // NextDragField moves the position past the separator it finds. The loop stops at the end of the
  // text, so the closing separator does not add an empty last field.
  const QString record = DecodeDragData(data);
  int position = 0;
  while (position < record.size()) fields.append(NextDragField(record, position));
  return fields;
}

// The caller owns the result; the tests put it into a unique_ptr.
QMimeData* mimeWith(int format, const QString& record) {
  auto* data = new QMimeData;
  data->setData(DragFormatMimeType(format), CreateByteArrayInternal(record));
  return data;
}

TEST(DragData, EncodesEachUnitAsFourBytes) {
  const QString dot(kDragFieldSeparator);
  struct Case {
    QString text;
    QByteArray expected;
    QString decoded;
  };
  // Each UTF-16 unit becomes low byte, 0, high byte, 0. The euro sign, 0x20AC, gives AC 00 20 00.
  // The separator, 183, closes the record, and a text that already ends with one gets no second,
  // as the first two cases show.
  const std::vector<Case> cases = {
      {"abc", bytes({97, 0, 0, 0, 98, 0, 0, 0, 99, 0, 0, 0, 183, 0, 0, 0}), "abc" + dot},
      {"abc" + dot, bytes({97, 0, 0, 0, 98, 0, 0, 0, 99, 0, 0, 0, 183, 0, 0, 0}), "abc" + dot},
      {"", bytes({183, 0, 0, 0}), dot},
      {QString::fromUtf8("é"), bytes({0xE9, 0, 0, 0, 183, 0, 0, 0}), QString::fromUtf8("é") + dot},
      {QString::fromUtf8("€"), bytes({0xAC, 0, 0x20, 0, 183, 0, 0, 0}), QString::fromUtf8("€") + dot},
      // An escaped separator at the end is text, so the closing separator is still added.
      {kDragFieldEscape + dot, bytes({0x1B, 0, 0, 0, 183, 0, 0, 0, 183, 0, 0, 0}), kDragFieldEscape + dot + dot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(CreateByteArrayInternal(c.text), c.expected);
    EXPECT_EQ(DecodeDragData(c.expected), c.decoded);
  }
}

TEST(DragData, DecodesTheRecordsOfEveryFormat) {
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  struct Case {
    const char* name;
    int format;
    QString record;
    QString fileName;
    qint32 length;
    double startTime;
    bool flag;
  };
  const QString dot(kDragFieldSeparator);
  const double eight = 8.0 / 24;
  // Values that a format does not carry keep their preset of -1, as the start time of the item
  // file does. A flag of "-1" means true and "0" false, "08:00 PM" is 20/24 of a day, and "30.5"
  // is read as 30. An object length of 1440, a full day in minutes, is accepted, while 0 and 1441
  // leave the preset.
  const std::vector<Case> cases = {
      {"item data, 90 minutes at 08:00", ScheduleItemDataFormat, ScheduleItemDataRecord(90, "Room 1", eight, false), "",
       90, eight, false},
      {"item data written by a month view", ScheduleItemDataFormat, "45" + dot + "R" + dot + "08:00 PM" + dot + "-1", "",
       45, 20.0 / 24, true},
      {"item file", ScheduleItemFileFormat, ScheduleItemFileRecord("/tmp/sch1.tmp", 30, true), "/tmp/sch1.tmp", 30, -1,
       true},
      {"item file with a rounded length", ScheduleItemFileFormat, "/tmp/sch1.tmp" + dot + "30.5" + dot + "0", "/tmp/sch1.tmp",
       30, -1, false},
      {"contact file", ContactFileFormat, TempFileRecord("/tmp/sch2.tmp"), "/tmp/sch2.tmp", -1, -1, false},
      {"task file", TaskFileFormat, TempFileRecord("/tmp/sch3.tmp"), "/tmp/sch3.tmp", -1, -1, false},
      {"note file", NoteFileFormat, TempFileRecord("/tmp/sch4.tmp"), "/tmp/sch4.tmp", -1, -1, false},
      {"object length 1440", ObjectLengthFormat, "1440", "", 1440, -1, false},
      {"object length 90 without separator", ObjectLengthFormat, "90", "", 90, -1, false},
      {"object length 0 is refused", ObjectLengthFormat, "0", "", -1, -1, false},
      {"object length 1441 is refused", ObjectLengthFormat, "1441", "", -1, -1, false},
      {"marker reads nothing", ContactMarkerFormat, MarkerRecord(), "", -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QMimeData> data(mimeWith(c.format, c.record));
    // The item data records do hold a room, but ParseByteArray skips over it, so this text must
    // still be there afterwards.
    QString fileName, room = "untouched";
    qint32 length = -1;
    double startTime = -1;
    bool flag = false;
    ParseByteArray(*data, c.format, fileName, length, room, startTime, flag);
    EXPECT_EQ(fileName, c.fileName);
    EXPECT_EQ(length, c.length);
    EXPECT_TRUE(mv::OleDate::equal(startTime, c.startTime)) << startTime;
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(room, "untouched");
  }
  // Refused object lengths are ignored without a box, unlike text that is no number.
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST(DragData, RecordsOfAnAppointmentCarryItsLengthStartAndEventFlag) {
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  CScheduleCol items;
  const double day = 45352;  // 1 March 2024
  struct Case {
    const char* name;
    double startTime;
    qint32 length;
    bool isEvent;
    qint32 readLength;
    double readStart;
    bool readFlag;
  };
  // Seconds are cut off, not rounded: 08:30:40 reads as 08:30, where rounding would give 08:31.
  // The second item ends at 1320 + 121 = 1441 minutes, one past midnight, so its flag is set
  // although it is no event. The event reports 0 instead of its 60 minutes.
  const std::vector<Case> cases = {
      {"08:30:40 for 90 minutes", (8 * 3600 + 30 * 60 + 40) / 86400.0, 90, false, 90, 8.5 / 24, false},
      {"22:00 for 121 minutes is multi-day", 22.0 / 24, 121, false, 121, 22.0 / 24, true},
      {"all-day event", 9.0 / 24, 60, true, 0, 9.0 / 24, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter makes the first argument ItemA, ItemB and ItemC, so the three items in the one
    // collection differ.
    auto item = items.Add("Item" + QString(QChar('A' + n++)), day, QString::fromUtf8("Salle · 1"), c.startTime,
                          c.length, "text");
    ASSERT_TRUE(item);
    item->setIsEvent(c.isEvent);

    QMimeData data;
    data.setData(DragFormatMimeType(ScheduleItemDataFormat), CreateByteArrayInternal(ScheduleItemDataRecord(*item)));
    data.setData(DragFormatMimeType(ScheduleItemFileFormat),
                 CreateByteArrayInternal(ScheduleItemFileRecord("/tmp/schA1.tmp", *item)));
    QString fileName, room;
    qint32 length = -1;
    double startTime = -1;
    // Starts as the opposite of the expected value, so the check passes only if the parser really
    // sets it.
    bool flag = !c.readFlag;
    ParseByteArray(data, ScheduleItemDataFormat, fileName, length, room, startTime, flag);
    EXPECT_EQ(length, c.readLength);
    EXPECT_TRUE(mv::OleDate::equal(startTime, c.readStart)) << startTime * 24;
    EXPECT_EQ(flag, c.readFlag);

    // Length and flag are reset so that results of the first parse cannot pass for those of the
    // second. The start time is left alone because the file record has none.
    length = -1;
    flag = !c.readFlag;
    ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
    EXPECT_EQ(fileName, "/tmp/schA1.tmp");
    EXPECT_EQ(length, c.readLength);
    EXPECT_EQ(flag, c.readFlag);
  }
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST(DragData, FieldThatDoesNotConvertShowsTheErrorBoxAndKeepsTheRest) {
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  const QString dot(kDragFieldSeparator);
  struct Case {
    const char* name;
    int format;
    QString record;
    QString fileName;  // what was read before the failure
  };
  // Fields are read in order and reading stops at the first one that does not convert. In the
  // second case the file name is already stored when "long" fails, and the flag "-1" behind it is
  // not reached.
  const std::vector<Case> cases = {
      {"object length not a number", ObjectLengthFormat, "abc", ""},
      {"item file length not a number", ScheduleItemFileFormat, "/tmp/sch1.tmp" + dot + "long" + dot + "-1", "/tmp/sch1.tmp"},
      {"item data start time no time", ScheduleItemDataFormat, "90" + dot + "R" + dot + "noon" + dot + "-1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.clear();
    std::unique_ptr<QMimeData> data(mimeWith(c.format, c.record));
    QString fileName, room;
    // The length is not checked afterwards: in the last case 90 has already been read when "noon"
    // fails.
    qint32 length = 7;
    double startTime = 0.25;
    bool flag = false;
    ParseByteArray(*data, c.format, fileName, length, room, startTime, flag);
    EXPECT_EQ(fileName, c.fileName);
    EXPECT_EQ(startTime, 0.25);
    EXPECT_FALSE(flag);
    // One box per record: the parser gives up at the failure and does not report the fields behind
    // it too.
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_TRUE(prompt.lastMessage().text.contains("Type mismatch"));
    EXPECT_TRUE(prompt.lastMessage().text.contains("Procedure: ParseByteArray"));
  }
}

TEST(DragData, MissingFormatIsReportedAndFillsNothing) {
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  QMimeData data;
  QString fileName, room;
  qint32 length = 5;
  double startTime = 0;
  bool flag = true;
  ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
  EXPECT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(fileName.isEmpty());
  // An absent format leaves the caller's length as it was, so callers must preset their variables
  // with values they can live with.
  EXPECT_EQ(length, 5);
  // The file list is never parsed, so it asks nothing.
  ParseByteArray(data, FileListFormat, fileName, length, room, startTime, flag);
  // Still the one box from before, although this data holds no file list either.
  EXPECT_EQ(prompt.messageCount(), 1);
}

TEST(DragData, FieldsHoldingTheSeparatorAndNonAsciiTextSurvive) {
  // Holds both special characters, the separator and the escape, and an emoji that takes two
  // UTF-16 units. Escaping and encoding must each bring all of them back.
  const QString subject = QString::fromUtf8("Réunion · Köln — 会議 😀 ") + kDragFieldEscape + "x";
  // An empty field and one made of nothing but the separator must keep their places, or the fields
  // behind them would move up.
  const QStringList fields = {subject, "", QString::fromUtf8("·"), "last"};
  EXPECT_EQ(fieldsOf(CreateByteArrayInternal(DragRecord(fields))), fields);

  // A room name with a middle dot no longer shifts the start time and flag behind it.
  std::unique_ptr<QMimeData> data(mimeWith(ScheduleItemDataFormat, ScheduleItemDataRecord(60, subject, 0.5, true)));
  QString fileName, room;
  qint32 length = 0;
  double startTime = 0;
  bool flag = false;
  ParseByteArray(*data, ScheduleItemDataFormat, fileName, length, room, startTime, flag);
  EXPECT_EQ(length, 60);
  EXPECT_TRUE(mv::OleDate::equal(startTime, 0.5));
  EXPECT_TRUE(flag);
}

TEST(DragData, RecordsWithoutEscapesReadAsTheyAlwaysDid) {
  const QString dot(kDragFieldSeparator);
  // Built by hand as older sources wrote them: no escaping, Windows paths, an empty room.
  const QString old = "C:\\Temp\\sch1A2B.tmp" + dot + "90" + dot + "" + dot + "0" + dot;
  // The backslashes come through as plain text because the escape is the character 0x1B. The empty
  // room still counts as a field, and the closing separator does not add a fifth.
  EXPECT_EQ(fieldsOf(CreateByteArrayInternal(old)), (QStringList{"C:\\Temp\\sch1A2B.tmp", "90", "", "0"}));
}

TEST(DragData, FieldReadingStepsOverSeparatorsAndStopsAtTheEnd) {
  const QByteArray data = CreateByteArrayInternal(QString("ab") + kDragFieldSeparator + "c" + kDragFieldSeparator + "def");
  int position = 0;
  EXPECT_EQ(GetNextFieldFromByteArray(data, position), "ab");
  // Positions count UTF-16 units, not bytes. "ab" fills 0 and 1, the separator is at 2, and
  // reading goes on at 3.
  EXPECT_EQ(position, 3);
  EXPECT_EQ(GetNextFieldFromByteArray(data, position), "c");
  EXPECT_EQ(position, 5);
  // The closing separator was added by the encoder; the last field ends there.
  EXPECT_EQ(GetNextFieldFromByteArray(data, position), "def");
  // The three letters fill 5 to 7 and the closing separator is at 8, so 9 is the end of the data,
  // which is 36 bytes long.
  EXPECT_EQ(position, 9);
  // At the end the result is empty, just as for an empty field. A loop must compare the position
  // with the size and not wait for an empty text.
  EXPECT_EQ(GetNextFieldFromByteArray(data, position), "");
  EXPECT_EQ(position, 9);

  // Data from outside may lack the closing separator and may be cut in the middle of a unit.
  QByteArray foreign = bytes({'x', 0, 0, 0, 183, 0, 0, 0, 'y', 0, 0, 0, 'z', 0});
  position = 0;
  EXPECT_EQ(GetNextFieldFromByteArray(foreign, position), "x");
  EXPECT_EQ(GetNextFieldFromByteArray(foreign, position), "y");
  // Of the 14 bytes, 12 make three whole units, and the half of "z" is dropped. The position is 3
  // and not 4, so decoding does not add the closing separator that encoding adds.
  EXPECT_EQ(position, 3);
}

TEST(DragData, FormatsAreMimeTypesOfOurs) {
  const int formats[] = {ScheduleItemDataFormat, ScheduleItemFileFormat, ObjectLengthFormat,
                         ContactFileFormat,      ContactMarkerFormat,    TaskFileFormat,
                         TaskMarkerFormat,       NoteFileFormat,         NoteMarkerFormat};
  for (int format : formats) {
    const QString mimeType = DragFormatMimeType(format);
    EXPECT_EQ(mimeType, "application/x-mvschedule-" + QString::number(format));
    EXPECT_EQ(DragFormatFromMimeType(mimeType), format);
  }
  EXPECT_EQ(DragFormatMimeType(FileListFormat), "text/uri-list");
  EXPECT_EQ(DragFormatFromMimeType("text/uri-list"), FileListFormat);
  // 23736 is no known format, so neither direction accepts it: no mime type comes out, and the
  // matching mime type gives 0.
  EXPECT_EQ(DragFormatMimeType(23736), "");
  EXPECT_EQ(DragFormatFromMimeType("application/x-mvschedule-23736"), 0);
  // As a number 023728 would equal a known format, but only the exact spelling that
  // DragFormatMimeType produces is recognised.
  EXPECT_EQ(DragFormatFromMimeType("application/x-mvschedule-023728"), 0);
  EXPECT_EQ(DragFormatFromMimeType("text/plain"), 0);
}

TEST(DragMimeData, MakesDataOnlyWhenATargetAsksAndOnlyOnce) {
  QList<int> asked;
  // The producer notes each format it is asked for, so the list shows when data is made and how
  // often.
  DragMimeData data([&](int format) -> QByteArray {
    asked.append(format);
    if (format == FileListFormat) return FileListData("/tmp/my file.qsf");
    if (format == ScheduleItemFileFormat) return CreateByteArrayInternal(ScheduleItemFileRecord("/tmp/sch9.tmp", 15, false));
    return CreateByteArrayInternal(MarkerRecord());
  });
  for (int format : {int(ScheduleItemFileFormat), int(ScheduleItemDataFormat), int(FileListFormat), 4711}) data.DeclareFormat(format);

  // The formats appear in the order they were declared. The unknown 4711 is dropped without an
  // error.
  EXPECT_EQ(data.formats(), (QStringList{DragFormatMimeType(ScheduleItemFileFormat),
                                         DragFormatMimeType(ScheduleItemDataFormat), "text/uri-list"}));
  EXPECT_TRUE(data.hasFormat(DragFormatMimeType(ScheduleItemFileFormat)));
  EXPECT_FALSE(data.hasFormat(DragFormatMimeType(TaskFileFormat)));
  EXPECT_TRUE(data.hasUrls());
  // Listing formats and asking for URLs must work from the declarations alone. Producing data this
  // early would do the work for drags that are never dropped.
  EXPECT_TRUE(asked.isEmpty());

  QString fileName, room;
  qint32 length = 0;
  double startTime = 0;
  bool flag = true;
  ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
  // The same parse again must be served from the stored bytes, so the producer is still noted only
  // once.
  ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
  EXPECT_EQ(asked, QList<int>{ScheduleItemFileFormat});
  EXPECT_TRUE(data.IsProduced(ScheduleItemFileFormat));
  EXPECT_FALSE(data.IsProduced(ScheduleItemDataFormat));
  EXPECT_EQ(fileName, "/tmp/sch9.tmp");
  EXPECT_EQ(length, 15);
  EXPECT_FALSE(flag);

  // Reading the URLs makes the file list on demand. The blank in the name must survive the way
  // through the URI list.
  EXPECT_EQ(data.urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/my file.qsf")});
  EXPECT_EQ(asked, (QList<int>{ScheduleItemFileFormat, FileListFormat}));
}

}  // namespace
