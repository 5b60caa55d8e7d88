/*
 * Tests how a schedule is saved to XML and read back, to and from files, strings and files dropped
 * on the control. A typical test fills the fixture's control, exports it with an options object,
 * imports the result into a fresh Schedule and compares the two, together with the XML events
 * raised, the message boxes shown and the state of cursor and redraw. Refused, damaged and
 * cancelled input must leave the schedule as it was. Long loads run under a stepping clock so that
 * the progress dialog appears without waiting, and the drop tests drive ScheduleFile with mime
 * data built by hand.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include "mvschedule/grid/surface/ImportProgress.h"
#include "mvschedule/grid/surface/DroppedFiles.h"
#include "mvschedule/grid/surface/ScheduleFile.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/ScheduleItemsXml.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/Clock.h"
#include "platform/PropertyBag.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/OutputNames.h"
#include "platform/testing/Snapshots.h"

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so a comparison
// needs expected bytes that are not empty to notice a missing file.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed, and so flushed, when f goes out of scope, which lets the caller read the
// path right after the call. A failed ASSERT leaves only this helper; the test goes on with the
// failure recorded.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The control's XML events in the order raised.
struct XmlEventLog {
  // The connections hold this pointer and have no context object that would end them, so a log
  // must stay where it was built and the schedule must raise none of these events after the log is
  // gone.
  explicit XmlEventLog(Schedule& s) {
    QObject::connect(&s, &Schedule::XMLExportStart, [this] { events << "ExportStart"; });
    QObject::connect(&s, &Schedule::XMLExportDone, [this] { events << "ExportDone"; });
    QObject::connect(&s, &Schedule::XMLImportStart, [this] { events << "ImportStart"; });
    QObject::connect(&s, &Schedule::XMLImportDone, [this] { events << "ImportDone"; });
  }
  QStringList events;
};

// Switches on every collection and property. Without a file name the document travels in XMLString
// instead. Tests that need less turn single switches off again afterwards.
CXMLParameters everything(const QString& fileName = QString()) {
  CXMLParameters options;
  options.UseAllCollections(true);
  options.setPropertyAll(true);
  options.setFileName(fileName);
  return options;
}

class ScheduleFileTest : public ScheduleFixture {
 protected:
  // Three rooms, two categories, a provider, an area of each kind and three series.
  void fillSchedule(Schedule& s) {
    // Starting from no rooms puts the three names at the indexes 1 to 3, which the loop below
    // relies on when it looks rooms up by position.
    s.Rooms()->Clear();
    for (const char* room : {"Studio", "Hall", "Größe Saal"}) s.Rooms()->Add(QString::fromUtf8(room));
    s.Categories()->Add("Sales", 0x0000FF);
    s.Categories()->Add("Service", 0x00FF00);
    s.Providers()->Add("Dr. Ærø", 0x123456);
    s.NoDropAreas()->Add(day(2002, 5, 1), "Hall");
    // Times are fractions of a day: 18 / 24.0 is 0.75, six in the evening.
    s.OutsideAreas()->Add(CScheduleAreaEl::kAnyDate, "Studio", 18 / 24.0, 120);
    s.setViewMode(vmcNormalDayRoomTopTimeLeft);
    s.setScheduleIncrement(sch15Minute);
    const qint32 intervals[] = {ricDaily, ricWeekly, ricMonthly};
    // Each round makes one series in a room, on a day and at an hour of its own: i = 1 gives the
    // room "Hall", 5 March 2002, 10 / 24.0 and the weekly interval.
    for (int i = 0; i < 3; ++i) {
      auto item = s.ScheduleItems()->Add(QString(), day(2002, 3, 4 + i), s.Rooms()->Item(i + 1)->Name(), (9 + i) / 24.0,
                                         45, QStringLiteral("Series %1 · 日本語").arg(i));
      item->setCategory("Sales");
      CRecurrence pattern;
      pattern.setRecurrenceInterval(intervals[i]);
      // Fits the weekly series, which starts on 5 March 2002, a Tuesday. The line runs for the
      // daily and monthly patterns as well.
      pattern.RecurrenceWeek()->setUseTue(true);
      pattern.setStartDate(day(2002, 3, 4 + i));
      pattern.setEndType(recEndByInterval);
      pattern.setEndIterations(4);
      // A failed ASSERT returns from this helper alone, so a test carries on with fewer series and
      // the failure on record.
      ASSERT_TRUE(s.ScheduleItems()->AddRecurrence(item, &pattern));
    }
  }

  QTemporaryDir dir;
};

TEST_F(ScheduleFileTest, ExportImportAndExportAgainGivesTheSameBytes) {
  fillSchedule(*control);
  const QString first = dir.filePath("first.qsf");
  CXMLParameters out = everything(first);
  ASSERT_TRUE(control->ExportXML(out));

  // A schedule built from an empty property bag starts without rooms or appointments, so what is
  // counted after the import came from the file.
  Schedule fresh{mv::PropertyBag()};
  XmlEventLog log(fresh);
  ASSERT_TRUE(fresh.ImportXML(everything(first)));
  EXPECT_EQ(log.events, QStringList({"ImportStart", "ImportDone"}));
  EXPECT_EQ(fresh.ViewMode(), vmcNormalDayRoomTopTimeLeft);
  EXPECT_EQ(fresh.ScheduleIncrement(), sch15Minute);
  EXPECT_EQ(fresh.Rooms()->Count(), 3);
  // Compared with the source and not with a number, so the check holds however many items the
  // three series come to.
  EXPECT_EQ(fresh.ScheduleItems()->Count(), control->ScheduleItems()->Count());
  EXPECT_EQ(fresh.OutsideAreas()->Count(), 1);
  // The import works with redraw off, so it has to switch it on again before it returns.
  EXPECT_TRUE(fresh.AutoRedraw());

  const QString second = dir.filePath("second.qsf");
  CXMLParameters again = everything(second);
  ASSERT_TRUE(fresh.ExportXML(again));
  const QByteArray bytes = readAll(first);
  // Guards the comparison below: two unreadable files would both come back empty and pass as
  // equal.
  EXPECT_GT(bytes.size(), 1000);
  // Equal bytes cover whatever the document holds. A value lost, changed or reordered on reading
  // shows up here without a check of its own.
  EXPECT_EQ(readAll(second), bytes);
  EXPECT_TRUE(bytes.contains("ScheduleRooms"));
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleFileTest, SwitchesDecideWhatTheDocumentHolds) {
  fillSchedule(*control);
  // The number of children includes ScheduleItems, which is written in each of the cases: 1 is the
  // appointments alone, 6 adds the rooms, categories, providers and the two kinds of area.
  struct Case {
    bool all, viewMode, increment, collections;
    QStringList attributes;
    int children;
  };
  // In the second row the switch for all properties is enough to write both attributes although
  // their own switches are off. The third row shows one switch working by itself.
  for (const Case& c :
       {Case{false, false, false, false, {}, 1}, Case{true, false, false, true, {"ViewMode", "ScheduleIncrement"}, 6},
        Case{false, false, true, false, {"ScheduleIncrement"}, 1}}) {
    CXMLParameters options;
    options.setPropertyAll(c.all);
    options.setPropertyViewMode(c.viewMode);
    options.setPropertyScheduleIncrement(c.increment);
    options.UseAllCollections(c.collections);
    ASSERT_TRUE(control->ExportXML(options));
    XmlDoc doc;
    doc.Load(QString(), options.XMLString());
    EXPECT_EQ(doc.RootElement().Name(), "MvSchedule");
    EXPECT_EQ(doc.Comments()[0], " This is a MvSchedule saved schedule. ");
    EXPECT_EQ(doc.RootElement().Attributes().Item("version").Text(), Globals::GetVersionNumber());
    QStringList names;
    for (const XmlElement& child : doc.RootElement().Children()) names << child.Name();
    EXPECT_EQ(names.size(), c.children);
    EXPECT_EQ(names.last(), "ScheduleItems");
    QStringList attributes;
    // The root carries a version attribute that none of the expected lists names, so the property
    // attributes sit on elements beside the root and are collected from there.
    for (const XmlElement& element : doc.DocumentElements())
      for (const XmlAttribute& a : element.Attributes()) attributes << a.Name();
    EXPECT_EQ(attributes, c.attributes);
  }
  // With the collections on and the properties left alone, the order of the children is checked.
  // ScheduleItems comes last, after the rooms and categories its appointments refer to by name.
  CXMLParameters options;
  options.UseAllCollections(true);
  ASSERT_TRUE(control->ExportXML(options));
  XmlDoc doc;
  doc.Load(QString(), options.XMLString());
  QStringList names;
  for (const XmlElement& child : doc.RootElement().Children()) names << child.Name();
  EXPECT_EQ(names, QStringList({"ScheduleRooms", "ScheduleCategories", "ScheduleProviders", "NoDropAreas",
                                "OutsideAreas", "ScheduleItems"}));
}

TEST_F(ScheduleFileTest, RoomsOfFilesWithTheOlderElementNameStillRead) {
  fillSchedule(*control);
  CXMLParameters out = everything();
  ASSERT_TRUE(control->ExportXML(out));
  // The element must be written without attributes, since the replacement below looks for the name
  // directly followed by the closing bracket.
  ASSERT_TRUE(out.XMLString().contains("<ScheduleRooms>"));
  Schedule fresh{mv::PropertyBag()};
  CXMLParameters in = everything();
  // Matching the name with its bracket changes the start tag and the end tag alike. The QString
  // copy is needed because replace works in place and out must keep its text.
  in.setXMLString(QString(out.XMLString()).replace("ScheduleRooms>", "DozevoviDooms>"));
  ASSERT_TRUE(fresh.ImportXML(in));
  ASSERT_EQ(fresh.Rooms()->Count(), 3);
  EXPECT_EQ(fresh.Rooms()->Item(1)->Name(), "Studio");
}

// The names of rooms, categories and providers as they stand in the schedule.
struct ResourceNames {
  QStringList rooms, categories, providers;
  // The lists compare entry by entry, so a changed order counts as a difference just like a
  // changed name.
  friend bool operator==(const ResourceNames&, const ResourceNames&) = default;
};

ResourceNames namesIn(Schedule& s) {
  ResourceNames names;
  for (const auto& room : *s.Rooms()) names.rooms << room->Name();
  for (const auto& category : *s.Categories()) names.categories << category->Name();
  for (const auto& provider : *s.Providers()) names.providers << provider->Name();
  return names;
}

// "number description" of the error a call raises; empty when it raises none.
template <class F>
QString raisedError(F&& call) {
  try {
    call();
  } catch (const mv::MvError& e) {
    // The cast to unsigned prints a negative number as its 32-bit pattern in hex, without a
    // prefix, as in 80040000.
    return QStringLiteral("%1 %2").arg(quint32(e.Number()), 0, 16).arg(e.Description());
  }
  return QString();
}

// Takes the length from the list and not from a terminator, so a zero unit stays in the text. It
// also allows surrogates without a partner, which no well-formed literal can hold.
QString utf16(std::initializer_list<char16_t> units) {
  return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

// Whatever a host names a room, category or provider comes back from a saved file exactly as it
// was, or is refused when it is set with an error naming the character: a save never writes a
// name as another.
TEST_F(ScheduleFileTest, NamesComeBackFromASavedFileExactlyOrAreRefusedWhenSet) {
  struct Case {
    const char* what;
    QString name;
    const char* refused;  // the character the error names; null for a name that is kept
  };
  // 0xD83C and 0xDF89 are the two halves of U+1F389, the emoji of the kept rows: together they are
  // a valid name, alone or swapped they are refused. Where two characters offend, the error names
  // the first, so the swapped pair reports U+DF89.
  const Case cases[] = {
      {"NUL inside", utf16({u'A', 0, u'B'}), "U+0000"},
      {"NUL alone", utf16({0}), "U+0000"},
      {"start of heading", QStringLiteral("Hall\x01"), "U+0001"},
      {"escape", QStringLiteral("\x1B[31mRed"), "U+001B"},
      {"unit separator", QStringLiteral("A\x1F"), "U+001F"},
      {"lone high surrogate", utf16({u'x', 0xD83C, u'y'}), "U+D83C"},
      {"high surrogate at the end", utf16({u'x', 0xD83C}), "U+D83C"},
      {"lone low surrogate", utf16({0xDF89, u'y'}), "U+DF89"},
      {"surrogates in the wrong order", utf16({0xDF89, 0xD83C}), "U+DF89"},
      {"U+FFFE", utf16({u'a', 0xFFFE}), "U+FFFE"},
      {"U+FFFF", utf16({0xFFFF, u'a'}), "U+FFFF"},
      {"tab, carriage return and line feed", QStringLiteral("North\twing\r\nfloor\r2\nB"), nullptr},
      {"line break at the end", QStringLiteral("Hall\r\n"), nullptr},
      {"delete and C1 controls", utf16({u'A', 0x7F, 0x85, 0x9F}), nullptr},
      {"emoji", QString::fromUtf8("Party \U0001F389 room \U0001F469\u200D\U0001F467"), nullptr},
      {"right to left", QString::fromUtf8("\u063A\u0631\u0641\u0629 \u200F\u0661\u0662"), nullptr},
      {"markup", QStringLiteral("R&D <lab> \"A\" 'B' ]]> &amp;"), nullptr},
      {"replacement character and the last code point", utf16({0xFFFD, 0xDBFF, 0xDFFF}), nullptr},
      {"long", QString(40000, u'a') + QString::fromUtf8("\U0001F389") + QString(40000, u'b'), nullptr},
  };
  Schedule saved{mv::PropertyBag()};
  saved.Rooms()->Clear();
  saved.Rooms()->Add(QStringLiteral("Studio"));
  saved.Categories()->Add(QStringLiteral("Sales"), 0x0000FF);
  saved.Providers()->Add(QStringLiteral("Dr. Ærø"));
  // The expected state. It grows only with names that were accepted, and serves both for the check
  // after each refusal and for the comparison with the loaded file at the end.
  ResourceNames kept = namesIn(saved);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.refused) {
      // An accepted name goes into all three collections and stays there, so the one save at the
      // end carries every kept row.
      saved.Rooms()->Add(c.name);
      saved.Categories()->Add(c.name, 0x0000FF);
      saved.Providers()->Add(c.name);
      kept.rooms << c.name;
      kept.categories << c.name;
      kept.providers << c.name;
      continue;
    }
    const QString refusal = QStringLiteral("80040000 The name can not hold the character %1.").arg(c.refused);
    // Three ways to set a name, by adding, by renaming at an index and on the element itself, for
    // three collections. All nine must refuse with the same text, or a bad name could enter by the
    // one left out.
    const std::function<void()> setters[] = {
        [&] { saved.Rooms()->Add(c.name); },
        [&] { saved.Categories()->Add(c.name, 0x0000FF); },
        [&] { saved.Providers()->Add(c.name); },
        [&] { saved.Rooms()->Rename(1, c.name); },
        [&] { saved.Categories()->Rename(1, c.name); },
        [&] { saved.Providers()->Rename(1, c.name); },
        [&] { saved.Rooms()->Item(1)->setName(c.name); },
        [&] { saved.Categories()->Item(1)->setName(c.name); },
        [&] { saved.Providers()->Item(1)->setName(c.name); },
    };
    for (const auto& set : setters) EXPECT_EQ(raisedError(set), refusal);
    // Compared after the nine attempts, so a setter that raised its error but had already stored
    // the name is caught.
    EXPECT_TRUE(namesIn(saved) == kept);
  }

  const QString path = dir.filePath("names.qsf");
  CXMLParameters out = everything(path);
  ASSERT_TRUE(saved.ExportXML(out));
  Schedule loaded{mv::PropertyBag()};
  loaded.Rooms()->Clear();
  ASSERT_TRUE(loaded.ImportXML(everything(path)));
  const ResourceNames back = namesIn(loaded);
  EXPECT_EQ(back.rooms, kept.rooms);
  EXPECT_EQ(back.categories, kept.categories);
  EXPECT_EQ(back.providers, kept.providers);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleFileTest, AllDayAppointmentsComeBackWithTheTimeAndLengthTheyGoBackTo) {
  // Regression: a saved all-day appointment was read back at midnight: made timed again, it began
  // at 00:00 instead of the time it was booked at.
  struct Case {
    const char* what;
    int count;  // from 2048 the file is read on worker threads
    bool gmt;
  };
  const Case cases[] = {
      {"one, local time", 1, false},
      {"one, universal time", 1, true},
      {"2100, read on worker threads", 2100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule saved{mv::PropertyBag()};
    for (int i = 0; i < c.count; ++i) {
      // Start and length vary with i, so items swapped or mixed up on reading don't compare equal:
      // i = 0 begins at 600 / 1440.0, ten o'clock, with length 30, and i = 1 at 601 / 1440.0 with
      // length 31.
      auto item = saved.ScheduleItems()->Add(QString(), day(2002, 3, 4) + i % 300, QStringLiteral("Room1"),
                                             (600 + i % 60) / 1440.0, 30 + i % 90, QStringLiteral("Training"));
      // From here on the item is an all-day one; the time and length given to Add must survive
      // behind that.
      item->setIsEvent(true);
    }
    const QString path = dir.filePath(QStringLiteral("allday-%1-%2.qsf").arg(c.count).arg(c.gmt));
    CXMLParameters out = everything(path);
    // Set alike for the export and for the import below, so the times are written and read on the
    // same basis.
    out.setEmployGMT(c.gmt);
    ASSERT_TRUE(saved.ExportXML(out));
    Schedule loaded{mv::PropertyBag()};
    CXMLParameters in = everything(path);
    in.setEmployGMT(c.gmt);
    ASSERT_TRUE(loaded.ImportXML(in));
    ASSERT_EQ(loaded.ScheduleItems()->Count(), c.count);
    // Counting the matches gives a single failure with a number, where a check in the loop could
    // report 2100 times. Each true condition adds 1.
    int kept = 0;
    for (int i = 1; i <= c.count; ++i) {
      const auto a = saved.ScheduleItems()->Item(ItemKey(i));
      const auto b = loaded.ScheduleItems()->Item(ItemKey(i));
      // The times are compared as exact doubles, so the file has to give back the very fraction
      // that was booked and not one close to it.
      kept += b->IsEvent() && b->StartDate() == a->StartDate() && b->GetStartTime() == a->GetStartTime() &&
              b->GetLength() == a->GetLength();
    }
    EXPECT_EQ(kept, c.count);
    const auto first = loaded.ScheduleItems()->Item(ItemKey(1));
    // Made timed again, the first item must show the values it was booked with for i = 0: 600 /
    // 1440.0 and 30.
    first->setIsEvent(false);
    EXPECT_EQ(first->GetStartTime(), 600 / 1440.0);
    EXPECT_EQ(first->Length(), 30);
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleFileTest, ExistingFileIsReplacedOnlyWithOverwrite) {
  const QString path = dir.filePath("kept.qsf");
  writeAll(path, "the old contents");
  XmlEventLog log(*control);
  CXMLParameters options = everything(path);
  EXPECT_FALSE(control->ExportXML(options));
  EXPECT_EQ(readAll(path), "the old contents");
  // Done is raised although the save was refused, so a host that pairs the two events is not left
  // waiting. The refusal shows no box; the caller learns of it from the return value.
  EXPECT_EQ(log.events, QStringList({"ExportStart", "ExportDone"}));
  EXPECT_EQ(boxes(), 0);
  options.setOverwrite(true);
  EXPECT_TRUE(control->ExportXML(options));
  EXPECT_TRUE(readAll(path).contains("<MvSchedule"));
  // Nothing but the file itself is left in its folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.qsf"}));
}

// Saved with Overwrite over a named pipe, the schedule replaced the pipe with a file and the save
// said True. As for printing: anything but a free name or a plain file this user may replace is
// refused with the file and the true reason and left as it is, and every name the file system
// takes is saved to (the temporary name beside it stays within the length a name may have).
TEST_F(ScheduleFileTest, OnlyAFreeNameOrAPlainFileThisUserMayReplaceIsSavedTo) {
  fillSchedule(*control);
  const OutputNames names;
  // The helper runs the trials through three callbacks: one that saves to a path and tells whether
  // it worked, one for the number of boxes so far and one for the text of the last box.
  names.check(
      [&](const QString& path) {
        CXMLParameters options = everything(path);
        // With overwriting allowed, a refusal can't be put down to the name simply being taken.
        options.setOverwrite(true);
        const bool saved = control->ExportXML(options);
        if (saved) {
          // A save that claims success is read back in verify mode, so a reported True without a
          // readable schedule behind it fails.
          CXMLParameters check = everything(path);
          check.setVerifyOnly(true);
          EXPECT_TRUE(control->ImportXML(check));
        }
        return saved;
      },
      [&] { return boxes(); }, [&] { return prompt_.lastMessage().text; });
}

// A disk that filled up while the schedule was saved said "could not be written: Unknown error".
// The box names the file and the full disk, and the old file stays as it was with nothing left
// beside it. Needs a small file system of its own (root with the right to mount).
TEST_F(ScheduleFileTest, AFullDiskAtASaveSaysSoAndKeepsTheOldFile) {
  fillSchedule(*control);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The subjects added below come to 200 * 200 = 40000 characters, well over the 16 * 1024 = 16384
  // asked for here.
  if (!mountSmallVolume(folder.path(), 16 * 1024)) GTEST_SKIP() << "no small file system of our own";
  // Declared after folder, so it runs first when the test ends, also on a failed ASSERT: the
  // volume must be unmounted before QTemporaryDir can remove its directory.
  const auto unmount = qScopeGuard([&] { unmountSmallVolume(folder.path()); });
  const QString path = folder.filePath(QStringLiteral("week.qsf"));
  writeAll(path, "the old file");
  // Many times larger than the disk.
  for (int i = 0; i < 200; ++i)
    control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Studio", 9 / 24.0, 30, QString(200, QLatin1Char('x')));
  CXMLParameters options = everything(path);
  options.setOverwrite(true);
  EXPECT_FALSE(control->ExportXML(options));
  ASSERT_EQ(boxes(), 1);
  const QString text = prompt_.lastMessage().text;
  EXPECT_TRUE(text.contains(path)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("the disk is full"))) << text.toStdString();
  EXPECT_EQ(readAll(path), "the old file");
  // Hidden entries are listed too, so a temporary file with a leading dot would not go unnoticed.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("week.qsf")});
}

TEST_F(ScheduleFileTest, BusyPointerShowsForTheCallAndIsGoneAfterIt) {
  // Stays an arrow if no override cursor is set when the event arrives, and the check for the wait
  // cursor then fails.
  Qt::CursorShape during = Qt::ArrowCursor;
  QObject::connect(control.get(), &Schedule::XMLExportStart, [&] {
    if (QGuiApplication::overrideCursor()) during = QGuiApplication::overrideCursor()->shape();
  });
  CXMLParameters options;
  ASSERT_TRUE(control->ExportXML(options));
  EXPECT_EQ(during, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // A file name together with a text is refused, and so is neither of the two, with the same error
  // number. A missing file has a number of its own.
  CXMLParameters both = everything(dir.filePath("x.qsf"));
  both.setXMLString(options.XMLString());
  EXPECT_EQ(raisedNumber([&] { control->ImportXML(both); }), mv::MvError::kBase + 453);
  EXPECT_EQ(raisedNumber([&] { control->ImportXML(CXMLParameters()); }), mv::MvError::kBase + 453);
  EXPECT_EQ(raisedNumber([&] { control->ImportXML(everything(dir.filePath("missing.qsf"))); }),
            mv::MvError::kFileNotFound);
  // These calls ended by throwing, so cursor and redraw must be restored on that way out as well
  // as on a normal return.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(control->AutoRedraw());
}

TEST_F(ScheduleFileTest, StringImportReadsInMemoryAndRaisesDoneOnce) {
  fillSchedule(*control);
  CXMLParameters out = everything();
  ASSERT_TRUE(control->ExportXML(out));
  // The system's temp folder is one of this test's own while the import runs.
  ASSERT_TRUE(QDir(dir.path()).mkdir("temp"));
  // Remembered apart from the value, because an unset variable and one set to nothing both read as
  // an empty array, and the guard has to restore the right one of the two.
  const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(dir.filePath("temp")));
  const auto restoreTemp = qScopeGuard([&] { hadTemp ? qputenv("TMPDIR", oldTemp) : qunsetenv("TMPDIR"); });
  // Proves that Qt follows the changed variable. Otherwise the check for an empty folder further
  // down would look at the wrong place and pass. The canonical path is used since the temporary
  // directory may lie behind a symbolic link.
  ASSERT_EQ(QDir::tempPath(), QDir(dir.filePath("temp")).canonicalPath());

  Schedule fresh{mv::PropertyBag()};
  XmlEventLog log(fresh);
  CXMLParameters in = everything();
  in.setXMLString(out.XMLString());
  ASSERT_TRUE(fresh.ImportXML(in));
  // An import from text raises no ImportStart, unlike one from a file.
  EXPECT_EQ(log.events, QStringList({"ImportDone"}));
  // Had the import gone through a temporary file and left it behind, the file would be listed
  // here.
  EXPECT_TRUE(QDir::temp().isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  EXPECT_EQ(fresh.Rooms()->Item(3)->Name(), QString::fromUtf8("Größe Saal"));
  EXPECT_EQ(fresh.ScheduleItems()->Item(1)->DisplayText(), QString::fromUtf8("Series 0 · 日本語"));
  // The options belong to the caller, and the import must not leave a file name or a nested mark
  // in them.
  EXPECT_TRUE(in.FileName().isEmpty());
  EXPECT_FALSE(in.IsNested());
}

// The import lets each appointment's part of the document go once it is read: what is read after
// it (definitions, document properties) and what it carries (extra-field values, matched by name
// when the item joins) must still arrive.
TEST_F(ScheduleFileTest, ImportedAppointmentsKeepTheirExtraFieldValuesAndTheDocumentProperties) {
  fillSchedule(*control);
  CScheduleCol& items = *control->ScheduleItems();
  items.setTitle(QStringLiteral("Spring bookings"));
  items.ExtraFields()->Add(QStringLiteral("Budget"), sdtNumber);
  items.ExtraFields()->Add(QStringLiteral("Phone"), sdtText);
  // The items were made before the two fields were defined, yet each one used here answers to the
  // new names.
  items.Item(1)->ExtraFields()->Item(QStringLiteral("Budget"))->setValue(1250);
  items.Item(1)->ExtraFields()->Item(QStringLiteral("Phone"))->setValue(QStringLiteral("555 0101"));
  items.Item(2)->ExtraFields()->Item(QStringLiteral("Phone"))->setValue(QStringLiteral("555 0202"));
  CXMLParameters out = everything();
  ASSERT_TRUE(control->ExportXML(out));

  // In the second round the fields already exist in reverse order. Matching by position would put
  // the phone number into Budget, and defining them anew would raise the count above 2.
  for (const bool predefined : {false, true}) {
    SCOPED_TRACE(predefined ? "fields defined in the other order" : "no fields defined");
    Schedule fresh{mv::PropertyBag()};
    if (predefined) {
      fresh.ScheduleItems()->ExtraFields()->Add(QStringLiteral("Phone"), sdtText);
      fresh.ScheduleItems()->ExtraFields()->Add(QStringLiteral("Budget"), sdtNumber);
    }
    CXMLParameters in = everything();
    in.setXMLString(out.XMLString());
    ASSERT_TRUE(fresh.ImportXML(in));
    CScheduleCol& read = *fresh.ScheduleItems();
    ASSERT_EQ(read.Count(), items.Count());
    EXPECT_EQ(read.Title(), QStringLiteral("Spring bookings"));
    ASSERT_EQ(read.ExtraFields()->Count(), 2);
    // Compared as text, so the check doesn't depend on the type the value has after being read.
    EXPECT_EQ(read.Item(1)->ExtraFields()->Item(QStringLiteral("Budget"))->Value().toString(), QStringLiteral("1250"));
    EXPECT_EQ(read.Item(1)->ExtraFields()->Item(QStringLiteral("Phone"))->Value().toString(), QStringLiteral("555 0101"));
    EXPECT_EQ(read.Item(2)->ExtraFields()->Item(QStringLiteral("Phone"))->Value().toString(), QStringLiteral("555 0202"));
    // The last item has the right GUID only if the list arrived complete and in order with its
    // identities kept.
    EXPECT_EQ(read.Item(items.Count())->GUID(), items.Item(items.Count())->GUID());
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleFileTest, VerifyOnlyReadsNothingAndTellsASavedScheduleFromOthers) {
  fillSchedule(*control);
  const QString saved = dir.filePath("saved.qsf");
  CXMLParameters out = everything(saved);
  ASSERT_TRUE(control->ExportXML(out));
  const QString other = dir.filePath("other.xml");
  writeAll(other, "<?xml version=\"1.0\"?><MvTask><Task/></MvTask>");
  const QString broken = dir.filePath("broken.qsf");
  // Breaks off inside an open element, so the root name is right but the document is not well
  // formed. The other file is the reverse: well formed with a foreign root.
  writeAll(broken, "<MvSchedule><ScheduleItems>");

  Schedule fresh{mv::PropertyBag()};
  XmlEventLog log(fresh);
  CXMLParameters verify = everything(saved);
  verify.setVerifyOnly(true);
  EXPECT_TRUE(fresh.ImportXML(verify));
  EXPECT_EQ(fresh.ScheduleItems()->Count(), 0);
  EXPECT_EQ(fresh.Rooms()->Count(), 0);
  // The saved file holds the view mode with rooms on top, so the plain one here shows that
  // verifying applied no property either.
  EXPECT_EQ(fresh.ViewMode(), vmcNormalDayTopTimeLeft);
  // Both files go through a verify and a full import, which makes the four ImportStart entries
  // without a Done in the list below.
  for (const QString& path : {other, broken}) {
    verify.setFileName(path);
    EXPECT_FALSE(fresh.ImportXML(verify));
    EXPECT_FALSE(fresh.ImportXML(everything(path)));
  }
  // A document that is none of ours ends without XMLImportDone.
  EXPECT_EQ(log.events,
            QStringList({"ImportStart", "ImportDone", "ImportStart", "ImportStart", "ImportStart", "ImportStart"}));
  EXPECT_TRUE(fresh.AutoRedraw());
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleFileTest, RootInAnotherLetterCaseIsVerifiedButNotRead) {
  fillSchedule(*control);
  CXMLParameters out = everything();
  ASSERT_TRUE(control->ExportXML(out));
  const QString path = dir.filePath("lower.qsf");
  // Two patterns are needed: the end tag has its bracket right after the name, while the start tag
  // is followed by a space and its attributes.
  writeAll(
      path,
      QString(out.XMLString()).replace("MvSchedule>", "mvschedule>").replace("<MvSchedule ", "<mvschedule ").toUtf8());
  Schedule fresh{mv::PropertyBag()};
  XmlEventLog log(fresh);
  CXMLParameters verify = everything(path);
  verify.setVerifyOnly(true);
  EXPECT_TRUE(fresh.ImportXML(verify));
  EXPECT_FALSE(fresh.ImportXML(everything(path)));
  EXPECT_EQ(fresh.ScheduleItems()->Count(), 0);
  // Both calls raise Done, also the import that read nothing, which differs from a file with a
  // foreign root.
  EXPECT_EQ(log.events.count("ImportDone"), 2);
}

TEST_F(ScheduleFileTest, ViewModeThatIsNoWholeNumberFromZeroToNineReadsNothing) {
  fillSchedule(*control);
  CXMLParameters out = everything();
  ASSERT_TRUE(control->ExportXML(out));
  // One row for each way to be wrong: a word, a number above the range, one below it, a fraction
  // and no text at all.
  for (const char* bad : {"True", "12", "-1", "2.5", ""}) {
    Schedule fresh{mv::PropertyBag()};
    XmlEventLog log(fresh);
    const int before = boxes();
    CXMLParameters in = everything();
    // Relies on the filled schedule being saved with ViewMode 2. If that changed, nothing would be
    // replaced, the import would succeed and the check below would fail.
    in.setXMLString(QString(out.XMLString()).replace("ViewMode=\"2\"", QStringLiteral("ViewMode=\"%1\"").arg(bad)));
    EXPECT_FALSE(fresh.ImportXML(in)) << bad;
    EXPECT_EQ(boxes(), before + 1) << bad;
    EXPECT_EQ(fresh.ScheduleItems()->Count(), 0) << bad;
    EXPECT_EQ(fresh.Rooms()->Count(), 0) << bad;
    // The file holds a valid increment of 15 minutes. That the 30 minutes stay shows the bad view
    // mode was found before any other property was applied.
    EXPECT_EQ(fresh.ScheduleIncrement(), sch30Minute) << bad;
    EXPECT_TRUE(fresh.AutoRedraw()) << bad;
    EXPECT_EQ(log.events, QStringList({"ImportDone"})) << bad;
  }
  // The attribute counts only while its switch is on.
  Schedule fresh{mv::PropertyBag()};
  CXMLParameters in = everything();
  // Mode 9 is within the range, so the import succeeds, and the unchanged view is due to the
  // switch and not to a refusal.
  in.setPropertyAll(false);
  in.setXMLString(QString(out.XMLString()).replace("ViewMode=\"2\"", "ViewMode=\"9\""));
  EXPECT_TRUE(fresh.ImportXML(in));
  EXPECT_EQ(fresh.ViewMode(), vmcNormalDayTopTimeLeft);
}

TEST_F(ScheduleFileTest, AutoRedrawComesBackAsItWasHoweverTheImportEnds) {
  control->ScheduleItems()->Add(QString(), day(2002, 4, 1), "Room1", 0.5, 30, "one");
  CXMLParameters out;
  ASSERT_TRUE(control->ExportXML(out));
  bool redrawDuring = true;
  QObject::connect(control.get(), &Schedule::AfterAdd, [&] { redrawDuring = control->AutoRedraw(); });
  // Each round ends one import well and one on a text that breaks off in the root tag. After both,
  // the setting must be the one the host had chosen, off as well as on.
  for (bool redraw : {true, false}) {
    control->setAutoRedraw(redraw);
    CXMLParameters in;
    in.setXMLString(out.XMLString());
    EXPECT_TRUE(control->ImportXML(in));
    in.setXMLString("<MvSchedule");
    EXPECT_FALSE(control->ImportXML(in));
    EXPECT_EQ(control->AutoRedraw(), redraw);
  }
  EXPECT_FALSE(redrawDuring);
}

TEST_F(ScheduleFileTest, OutsideAreasComeBackOnlyWhenTheImportAsksForThem) {
  fillSchedule(*control);
  CXMLParameters out = everything();
  ASSERT_TRUE(control->ExportXML(out));
  for (bool wanted : {false, true}) {
    Schedule fresh{mv::PropertyBag()};
    CXMLParameters in = everything();
    // Comes after everything(), which had switched it on. Only the outside areas may react; the
    // no-drop area arrives in both rounds.
    in.setUseOutsideAreas(wanted);
    in.setXMLString(out.XMLString());
    ASSERT_TRUE(fresh.ImportXML(in));
    EXPECT_EQ(fresh.OutsideAreas()->Count(), wanted ? 1 : 0);
    EXPECT_EQ(fresh.NoDropAreas()->Count(), 1);
  }
}

TEST_F(ScheduleFileTest, FrozenEventsRaiseNoXmlEventAndChangeNoResult) {
  // None of the XML events is on the list of those raised during a freeze, so the log stays empty
  // while both calls still report success.
  control->setEventsFrozen(true);
  XmlEventLog log(*control);
  CXMLParameters out;
  EXPECT_TRUE(control->ExportXML(out));
  CXMLParameters in;
  in.setXMLString(out.XMLString());
  EXPECT_TRUE(control->ImportXML(in));
  EXPECT_TRUE(log.events.isEmpty());
}

// The appointments are parsed a part at a time: a damaged last one must still refuse the whole
// input before anything of it is read or joins, as a damaged document does.
TEST_F(ScheduleFileTest, DamagedLastAppointmentRefusesTheWholeInput) {
  Schedule source{mv::PropertyBag()};
  for (int i = 0; i < 400; ++i)
    source.ScheduleItems()->Add(QString(), day(2003, 1, 1) + i % 300, "Room1", (8 + i % 9) / 24.0, 30,
                                QStringLiteral("Generated %1").arg(i));
  CXMLParameters out = everything();
  ASSERT_TRUE(source.ExportXML(out));
  QString text = out.XMLString();
  // The damage goes into the last of 400 appointments, so a reader that let items join as it
  // parsed would already have added the others.
  const qsizetype last = text.lastIndexOf(QStringLiteral("</Appointment>"));
  ASSERT_GT(last, 0);
  // 14 is the length of the end tag being replaced. The shorter name no longer matches its start
  // tag, which makes the document malformed.
  text.replace(last, 14, QStringLiteral("</Appointmen>"));
  const QString path = dir.filePath("damaged.qsf");
  writeAll(path, text.toUtf8());
  fillSchedule(*control);
  // Cleared after the filling, which leaves the flag free to show even a change that was undone
  // again.
  control->ScheduleItems()->setIsDirty(false);
  const qint32 count = control->ScheduleItems()->Count();
  XmlEventLog log(*control);
  EXPECT_FALSE(control->ImportXML(everything(path)));
  CXMLParameters fromText = everything();
  // The same damaged text is tried as a string as well, since file and string imports raise
  // different events.
  fromText.setXMLString(text);
  EXPECT_FALSE(control->ImportXML(fromText));
  // A file that is no readable document ends without XMLImportDone; a text always raises it.
  EXPECT_EQ(log.events, QStringList({"ImportStart", "ImportDone"}));
  EXPECT_EQ(control->ScheduleItems()->Count(), count);
  EXPECT_EQ(control->Rooms()->Count(), 3);
  EXPECT_EQ(control->ViewMode(), vmcNormalDayRoomTopTimeLeft);
  EXPECT_FALSE(control->ScheduleItems()->IsDirty());
  EXPECT_EQ(boxes(), 0);
}

// A clock whose every reading of the ticks is 600 ms after the one before: a progress dialog that
// waits half a second shows at its first step, and no test waits.
class SteppingClock : public mv::Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)).addMSecs(ticks_); }
  // Reading moves the clock on, which is why the counter is mutable in a const method. now()
  // follows without moving it: after two readings it stands 1200 ms past nine.
  qint64 tickCount() const override { return ticks_ += 600; }

 private:
  mutable qint64 ticks_ = 0;
};

// Host events of appointments and files, in the order raised.
struct ItemEventLog {
  explicit ItemEventLog(Schedule& s) {
    QObject::connect(&s, &Schedule::XMLImportStart, [this] { events << "ImportStart"; });
    QObject::connect(&s, &Schedule::XMLImportDone, [this] { events << "ImportDone"; });
    // The room is logged because no index exists before the add. The two later events carry the
    // position, counted from 1.
    QObject::connect(&s, &Schedule::BeforeAdd, [this](double, const QString& room, double, qint32, bool&) {
      events << "BeforeAdd " + room;
    });
    QObject::connect(&s, &Schedule::ValidateAdd, [this](qint32 i) { events << QStringLiteral("ValidateAdd %1").arg(i); });
    QObject::connect(&s, &Schedule::AfterAdd, [this](qint32 i) { events << QStringLiteral("AfterAdd %1").arg(i); });
  }
  QStringList events;
};

class LongImports : public ScheduleFileTest {
 protected:
  // Exactly kMinItems appointments show no dialog, as the test of short loads checks. One read
  // step more passes that limit and leaves work to do when Cancel is pressed at the first step.
  static constexpr int kItems = ImportProgress::kMinItems + ScheduleItemsXml::kReadStep;

  // A saved schedule of more appointments than a load shows progress for, with rooms and settings
  // other than those of fillSchedule.
  QString generatedFile() {
    Schedule source{mv::PropertyBag()};
    source.Rooms()->Clear();
    source.Rooms()->Add("Annex");
    source.Rooms()->Add("Loft");
    source.setViewMode(vmcNormalDayTopTimeLeft);
    source.setScheduleIncrement(sch30Minute);
    for (int i = 0; i < kItems; ++i)
      source.ScheduleItems()->Add(QString(), day(2003, 1, 1) + i % 300, i % 2 ? "Annex" : "Loft", (8 + i % 9) / 24.0,
                                  30, QStringLiteral("Generated %1").arg(i));
    const QString path = dir.filePath("long.qsf");
    CXMLParameters out = everything(path);
    // An EXPECT and not an ASSERT, because ASSERT can't be used in a function that returns a
    // value.
    EXPECT_TRUE(source.ExportXML(out));
    return path;
  }

  // Everything a cancelled load must leave as it was.
  struct State {
    QStringList items, rooms, categories;
    qint32 viewMode, increment;
    bool dirty;
    // Defaulted, so a field added to the struct takes part in the comparison without further work;
    // state() still has to fill it.
    bool operator==(const State&) const = default;
  };
  State state() {
    State s;
    // GUID and text together tell a kept item from one replaced by another with the same text, and
    // the list order covers a reordering.
    for (const auto& item : *control->ScheduleItems()) s.items << item->GUID() + item->DisplayText();
    for (qint32 i = 1; i <= control->Rooms()->Count(); ++i) s.rooms << control->Rooms()->Item(i)->Name();
    for (qint32 i = 1; i <= control->Categories()->Count(); ++i) s.categories << control->Categories()->Item(i)->Name();
    s.viewMode = control->ViewMode();
    s.increment = control->ScheduleIncrement();
    s.dirty = control->ScheduleItems()->IsDirty();
    return s;
  }

  SteppingClock clock;
  // Holds the address of clock, so it must be declared after it: members are destroyed in reverse
  // order, and the clock has to outlive its scope.
  mv::ScopedClock clockScope{&clock};
};

TEST_F(LongImports, CancelAtTheFirstProgressStepLeavesTheScheduleAsItWas) {
  const QString path = generatedFile();
  fillSchedule(*control);
  ItemEventLog log(*control);
  // Runs with the flag clear and set, because a cancelled load may neither mark the schedule as
  // changed nor wipe a mark it had.
  for (const bool dirty : {false, true}) {
    SCOPED_TRACE(dirty);
    log.events.clear();
    control->ScheduleItems()->setIsDirty(dirty);
    const State before = state();
    int cancelledAt = -1;
    QTimer presser;
    // ImportXML blocks the test, so the press has to come from inside. A timer with interval 0
    // fires whenever the load lets the event loop run.
    presser.setInterval(0);
    QObject::connect(&presser, &QTimer::timeout, [&] {
      auto* dialog = control->findChild<QProgressDialog*>("ImportProgress");
      if (!dialog) return;
      // Stopped before the snapshot and the click, either of which may process events and would
      // otherwise run this lambda a second time.
      presser.stop();
      cancelledAt = dialog->value();
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // Cancel under the plain pointer
      mv::writeSnapshots(*dialog, "import-progress");
      QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    presser.start();
    EXPECT_FALSE(control->ImportXML(everything(path)));
    // The value would still be -1 if no dialog had come up. One read step means the dialog was
    // there at the first chance to cancel.
    EXPECT_EQ(cancelledAt, ScheduleItemsXml::kReadStep);
    // No add event is logged, so no appointment had begun to join when the load was given up. Done
    // is raised all the same.
    EXPECT_EQ(log.events, QStringList({"ImportStart", "ImportDone"}));
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(control->findChild<QProgressDialog*>("ImportProgress"), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(control->AutoRedraw());
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(LongImports, CompletedLoadRaisesEveryAddEventInFileOrder) {
  const QString path = generatedFile();
  // An item already present shifts the positions, so the events must report the place in the whole
  // collection and not the place in the file.
  control->ScheduleItems()->Add(QString(), day(2002, 1, 1), "Room1", 0.5, 30, "Already here");
  int shown = 0;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (control->findChild<QProgressDialog*>("ImportProgress")) ++shown;
  });
  watcher.start();
  ItemEventLog log(*control);
  ASSERT_TRUE(control->ImportXML(everything(path)));
  EXPECT_GT(shown, 0);
  QStringList expected{"ImportStart"};
  for (int i = 0; i < kItems; ++i) {
    // The first item of the file, i = 0, gets index 2: one for the item already there and one
    // because positions count from 1. Even numbers were saved in "Loft", odd ones in "Annex".
    expected << (i % 2 ? QStringLiteral("BeforeAdd Annex") : QStringLiteral("BeforeAdd Loft"))
             << QStringLiteral("ValidateAdd %1").arg(i + 2) << QStringLiteral("AfterAdd %1").arg(i + 2);
  }
  expected << "ImportDone";
  EXPECT_EQ(log.events, expected);
  EXPECT_EQ(control->ScheduleItems()->Item(kItems + 1)->DisplayText(), QStringLiteral("Generated %1").arg(kItems - 1));
  EXPECT_EQ(control->ViewMode(), vmcNormalDayTopTimeLeft);
  EXPECT_EQ(control->findChild<QProgressDialog*>("ImportProgress"), nullptr);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(LongImports, ShortLoadsShowNoProgress) {
  Schedule source{mv::PropertyBag()};
  // Exactly the limit and not one more. The stepping clock makes the time seem long enough, so
  // only the number of items can keep the dialog away.
  for (int i = 0; i < ImportProgress::kMinItems; ++i)
    source.ScheduleItems()->Add(QString(), day(2003, 1, 1) + i % 300, "Room1", (8 + i % 9) / 24.0, 30, "Few");
  CXMLParameters out;
  ASSERT_TRUE(source.ExportXML(out));
  bool shown = false;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    shown = shown || control->findChild<QProgressDialog*>("ImportProgress");
  });
  watcher.start();
  CXMLParameters in = everything();
  in.setXMLString(out.XMLString());
  ASSERT_TRUE(control->ImportXML(in));
  // Gives the watcher one more turn after the import, so a dialog that came up late or was left
  // open is still seen.
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_EQ(control->ScheduleItems()->Count(), ImportProgress::kMinItems);
}

class DroppedScheduleFiles : public ScheduleFileTest {
 protected:
  // A saved schedule of one appointment with that text.
  QString savedSchedule(const QString& name, const QString& text) {
    Schedule source;
    source.ScheduleItems()->Add(QString(), day(2002, 4, 1), "Room1", 0.5, 30, text);
    const QString path = dir.filePath(name);
    CXMLParameters out = everything(path);
    EXPECT_TRUE(source.ExportXML(out));
    return path;
  }
};

TEST_F(DroppedScheduleFiles, FirstFailingFileEndsTheDropAndLaterOnesAreNotRead) {
  const QString first = savedSchedule("first.qsf", "first");
  const QString invalid = dir.filePath("second.qsf");
  writeAll(invalid, "not xml at all");
  const QString third = savedSchedule("third.qsf", "third");
  QMimeData data;
  // The bad file stands between two good ones, so the result tells stopping at it from skipping
  // it: skipping would import two items.
  QList<QUrl> urls{QUrl::fromLocalFile(first), QUrl::fromLocalFile(invalid), QUrl::fromLocalFile(third)};
  data.setUrls(urls);
  // The second argument of IsScheduleFile decides what happens: false only checks the files, as
  // during a drag, and true also imports them.
  ScheduleFile file(context());
  control->ScheduleItems()->Clear();

  // Dropping is refused while AllowDragFromFile is off; checking is not.
  EXPECT_FALSE(file.IsScheduleFile(&data, true));
  EXPECT_EQ(control->ScheduleItems()->Count(), 0);
  data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(third)});
  EXPECT_TRUE(file.IsScheduleFile(&data, false));
  EXPECT_EQ(control->ScheduleItems()->Count(), 0);

  control->setAllowDragFromFile(true);
  XmlEventLog log(*control);
  data.setUrls(urls);
  EXPECT_FALSE(file.IsScheduleFile(&data, true));
  // What was imported before the failure stays; the drop is not rolled back.
  ASSERT_EQ(control->ScheduleItems()->Count(), 1);
  EXPECT_EQ(control->ScheduleItems()->Item(1)->DisplayText(), "first");
  // A drop reads files, yet raises none of the XML events that ImportXML raises for the host.
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(context().state.flags.UserAction);
  // A document type declaration is refused before anything of it is read.
  const QString withDtd = dir.filePath("dtd.qsf");
  // Only the part from the root element on is taken from the good file, which drops its own XML
  // declaration, as a second one would make the document malformed.
  writeAll(withDtd, QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE MvSchedule [<!ENTITY x \"y\">]>\n") +
                        readAll(third).mid(readAll(third).indexOf("<MvSchedule")));
  // The same schedule without the declaration is accepted first, so the refusal that follows is
  // due to the declaration alone.
  data.setUrls({QUrl::fromLocalFile(third)});
  EXPECT_TRUE(file.IsScheduleFile(&data, false));
  data.setUrls({QUrl::fromLocalFile(withDtd)});
  EXPECT_FALSE(file.IsScheduleFile(&data, false));
  QMimeData text;
  text.setText("first.qsf");
  // A file name offered as plain text is no file list and must not be looked up.
  EXPECT_FALSE(file.IsScheduleFile(&text, false));
  EXPECT_EQ(boxes(), 0);
}

TEST_F(DroppedScheduleFiles, CheckWhileDraggingParsesAFileOncePerModificationTime) {
  const QString path = savedSchedule("drag.qsf", "dragged");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  ScheduleFile file(context());
  EXPECT_TRUE(file.IsScheduleFile(&data, false));

  // Same size and time, other bytes: the check of this drag stands.
  const QDateTime modified = QFileInfo(path).lastModified();
  QByteArray bytes = readAll(path);
  // Both names have 10 characters, so the size stays the same while the root element is no longer
  // the expected one.
  bytes.replace("MvSchedule", "NotSchedu1");
  writeAll(path, bytes);
  QFile touched(path);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touched.setFileTime(modified, QFileDevice::FileModificationTime));
  touched.close();
  EXPECT_TRUE(file.IsScheduleFile(&data, false));

  // A newer file is checked again.
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touched.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
  touched.close();
  // The newer time makes the stored answer void, and the foreign root written above is now found.
  EXPECT_FALSE(file.IsScheduleFile(&data, false));
}

// A file list as another program offers it in a drag: its bytes as they are, read on request
// (QMimeData's own setData would turn every line into a URL first).
class OfferedFileList : public QMimeData {
 public:
  explicit OfferedFileList(QByteArray list) : list_(std::move(list)) {}
  bool hasFormat(const QString& format) const override { return format == u"text/uri-list"; }
  QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

 protected:
  // Hands the raw list out on request. It must agree with hasFormat and formats, through which a
  // reader learns what is on offer; for another format it gives an invalid QVariant.
  QVariant retrieveData(const QString& format, QMetaType) const override {
    return hasFormat(format) ? QVariant(list_) : QVariant();
  }

 private:
  QByteArray list_;
};

// Each hostile list is answered without blocking or reading a file whole on the drag-over, and a
// drop reads a file at most once.
TEST_F(DroppedScheduleFiles, HostileFileListsAreAnsweredAtOnceAndImportAtMostOnce) {
  const QString good = savedSchedule("good.qsf", "good");
  const QString fifo = dir.filePath("fifo.qsf");
  // Opening a named pipe for reading waits until someone writes to it, so code that simply opens
  // the dropped path would hang the test here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Sparse: 250 MB on paper, nothing on the disk.
  const QString huge = dir.filePath("huge.qsf");
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(qint64(250) * 1024 * 1024));
  }
  QTemporaryDir outside;
  const QString target = outside.filePath("outside.qsf");
  // The target is a copy of a valid schedule, so the refusal of the link can't come from the
  // contents.
  ASSERT_TRUE(QFile::copy(good, target));
  const QString link = dir.filePath("link.qsf");
  ASSERT_TRUE(QFile::link(target, link));
  // Lines of a text/uri-list end in carriage return and line feed, which lets the row below repeat
  // this one as it is.
  const QByteArray goodLine = QUrl::fromLocalFile(good).toEncoded() + "\r\n";
  QByteArray millionFiles;
  for (int i = 0; i < 1000000; ++i) millionFiles += "file:///nowhere/" + QByteArray::number(i) + ".qsf\r\n";

  struct Case {
    const char* name;
    QByteArray list;
    bool accepted;
    int imported;
  };
  // The last two columns may differ: in the row with a good file before a fifo the list as a whole
  // is refused, yet the drop has imported the good file by the time it meets the pipe. The same
  // file named 20000 times is imported once.
  const Case cases[] = {
      {"fifo", QUrl::fromLocalFile(fifo).toEncoded(), false, 0},
      {"device", QUrl::fromLocalFile("/dev/zero").toEncoded(), false, 0},
      {"250 MB file", QUrl::fromLocalFile(huge).toEncoded(), false, 0},
      {"1M-line list", millionFiles, false, 0},
      {"one file 20000 times", goodLine.repeated(20000), true, 1},
      {"link to a file outside", QUrl::fromLocalFile(link).toEncoded(), false, 0},
      {"good file then a fifo", goodLine + QUrl::fromLocalFile(fifo).toEncoded(), false, 1},
  };
  control->setAllowDragFromFile(true);
  // One object serves all the rows, so an answer kept from one list must not leak into the next.
  // The items are cleared in each round to count only its own imports.
  ScheduleFile file(context());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control->ScheduleItems()->Clear();
    const OfferedFileList data(c.list);
    EXPECT_EQ(file.IsScheduleFile(&data, false), c.accepted);
    EXPECT_EQ(file.IsScheduleFile(&data, true), c.accepted);
    EXPECT_EQ(control->ScheduleItems()->Count(), c.imported);
  }
  EXPECT_EQ(boxes(), 0);
}

// A list of exactly the most files a drag may carry is read; one more refuses the whole drag.
TEST_F(DroppedScheduleFiles, AListOfMoreFilesThanTheCapIsRefusedWhole) {
  const QString good = savedSchedule("cap.qsf", "cap");
  QList<QUrl> urls{QUrl::fromLocalFile(good)};
  // The question mark becomes part of the file name, since fromLocalFile takes it as a path.
  // Starting at 1 leaves room for the real file, which brings the list to exactly kMaxFiles; the
  // added names need not exist to be counted.
  for (qsizetype i = 1; i < DroppedFiles::kMaxFiles; ++i) urls << QUrl::fromLocalFile(good + "?" + QString::number(i));
  QMimeData data;
  data.setUrls(urls);
  ASSERT_TRUE(DroppedFiles::localFiles(&data).has_value());
  EXPECT_EQ(DroppedFiles::localFiles(&data)->size(), DroppedFiles::kMaxFiles);
  urls << QUrl::fromLocalFile(good + "-more");
  data.setUrls(urls);
  // The answer is no list at all and not one cut to the limit, so a caller can't go on with a part
  // of the drag.
  EXPECT_FALSE(DroppedFiles::localFiles(&data).has_value());
}

// The drag-over test recognises the document element from the start of the file alone.
TEST(DroppedFilePeek, FindsTheDocumentElementFromTheStartOfTheFile) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray text;
    QString root;
  };
  // An empty or text-only element ahead of the root is passed over for the first one with a child;
  // an empty one counts if nothing follows. Several rows never close their root, so a full parse
  // would fail on them. The UTF-16 row takes 32 bytes, 16 characters of two bytes each, and the
  // last row pushes the root behind a comment of more than 8192 bytes.
  const Case cases[] = {
      {"declaration and comment", "<?xml version=\"1.0\"?>\n<!-- c -->\n<MvSchedule v=\"a>b\"><X/></MvSchedule>", "MvSchedule"},
      {"settings element first", "<Properties ViewMode=\"1\"/><MvSchedule><X/>", "MvSchedule"},
      {"text-only element first", "<Note>text</Note><MvSchedule>\n  <ScheduleItems>", "MvSchedule"},
      {"only an empty element", "<MvSchedule/>", "MvSchedule"},
      {"document type", "<!DOCTYPE MvSchedule><MvSchedule><X/></MvSchedule>", QString()},
      {"no xml", "not xml at all", QString()},
      {"utf-16", QByteArray("\xFF\xFE", 2) + QByteArray::fromRawData(reinterpret_cast<const char*>(u"<MvSchedule><X/>"), 32), "MvSchedule"},
      {"root past the first bytes", QByteArray("<!--") + QByteArray(8192, 'x') + "--><MvSchedule><X/>", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's name is also the file name, which gives each row a file of its own.
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    writeAll(path, c.text);
    EXPECT_EQ(DroppedFiles::peekRootElement(path), c.root);
  }
}

}  // namespace
