#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <optional>

#include "mvschedule/grid/surface/html/CHTMLExport.h"
#include "mvschedule/grid/surface/html/CHTMLParameters.h"
#include "mvschedule/grid/surface/html/HtmlGridTable.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/ControlFactory.h"
#include "platform/testing/OutputNames.h"

namespace {

QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QStringList filesIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files);
  names.sort();
  return names;
}

// The HTML events in the order the host saw them, while the log lives.
struct HtmlEventLog {
  explicit HtmlEventLog(Schedule& s) {
    QObject::connect(&s, &Schedule::HTMLStart, &context, [this] { events << "Start"; });
    QObject::connect(&s, &Schedule::HTMLPercentDone, &context, [this](qint32 p) { events << QString::number(p); });
    QObject::connect(&s, &Schedule::HTMLDone, &context, [this] { events << "Done"; });
  }
  QObject context;
  QStringList events;
};

const QString kHostile = QStringLiteral("<script>alert(\"x\")</script> & co");

class HtmlExportTest : public ScheduleFixture {
 protected:
  HtmlExportTest() {
    control->setConflictCheck(true);
    control->setMaxDate(day(2002, 3, 6));
    control->setMinDate(day(2002, 3, 4));
  }

  // A 45-minute standup on the first day in Room1 and a hostile 30-minute item on the second in Room2.
  void addItems() {
    CScheduleCol& items = *control->ScheduleItems();
    standup = items.Add("Standup", day(2002, 3, 4), "Room1", 9.0 / 24, 45, "Standup");
    hostile = items.Add("Hostile", day(2002, 3, 5), "Room2", 10.0 / 24, 30, kHostile);
    hostile->setSubject(kHostile);
  }

  std::unique_ptr<CHTMLParameters> parameters(const QString& fileName, bool frames, bool overwrite = false) {
    auto p = std::make_unique<CHTMLParameters>();
    p->setFileName(fileName);
    p->setUseFrames(frames);
    p->setOverwrite(overwrite);
    p->setPageTitle(QStringLiteral("Week <b>10</b>"));
    p->setHTMLHeader(QStringLiteral("<p id=\"host-header\">"));
    p->setHTMLFooter(QStringLiteral("<p id=\"host-footer\">"));
    return p;
  }

  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

  QTemporaryDir dir;
  std::shared_ptr<CScheduleEl> standup;
  std::shared_ptr<CScheduleEl> hostile;
};

TEST(HtmlParameters, DefaultsAndCreationByName) {
  std::unique_ptr<QObject> made(mv::ControlFactory::instance().create(QStringLiteral("Dozevovid.CHTMLParameters")));
  auto* p = qobject_cast<CHTMLParameters*>(made.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->DetailWindowBackColor(), 0xFFFFCCu);
  EXPECT_EQ(p->DetailWindowForeColor(), 0u);
  EXPECT_TRUE(p->UseFrames());
  EXPECT_FALSE(p->TableOnly());
  EXPECT_FALSE(p->Overwrite());
  EXPECT_TRUE(p->FileName().isEmpty());
  EXPECT_TRUE(p->setProperty("PageTitle", QStringLiteral("Plan")));
  EXPECT_EQ(p->PageTitle(), QStringLiteral("Plan"));
}

TEST(HtmlHelpers, TextAndColourConversions) {
  EXPECT_EQ(CHTMLExport::ReplaceLineBreaks(QStringLiteral("a\r\nb\rc\nd\n\re")),
            QStringLiteral("a<br>b<br>c<br>d<br><br>e"));
  EXPECT_EQ(CHTMLExport::FormatHTML(QStringLiteral("<a href=\"x\">&'</a>")),
            QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;'&lt;/a&gt;"));
  EXPECT_EQ(CHTMLExport::GetHTMLColor(0xFFFFCC), QStringLiteral("CCFFFF"));
  EXPECT_EQ(CHTMLExport::GetHTMLColor(0x0000FF), QStringLiteral("FF0000"));
  EXPECT_THROW(CHTMLExport::GetHTMLColor(0x80000005), mv::MvError);
  EXPECT_EQ(CHTMLExport::GetFileNameFromDate(day(2005, 3, 5)), QStringLiteral("2005-03-05.htm"));
  const QImage badge = CHTMLExport::FooterPicture();
  EXPECT_EQ(badge.size(), QSize(136, 15));
}

// The main paths: one page and a frame set in views with time down, time across and the views
// that have no export.
TEST_F(HtmlExportTest, ExportsEachGridViewAsPageOrFrameSet) {
  addItems();
  const QString standupKey = QString::number(standup->UniqueKey());
  struct Case {
    ViewModeConstants view;
    bool frames;
    const char* span;  // the standup's cell
  };
  const Case cases[] = {
      {ViewModeConstants(0), false, "rowspan=\"2\""}, {ViewModeConstants(0), true, "rowspan=\"2\""},
      {ViewModeConstants(1), true, "rowspan=\"2\""},  {ViewModeConstants(2), false, "rowspan=\"2\""},
      {ViewModeConstants(3), false, "colspan=\"2\""}, {ViewModeConstants(3), true, "colspan=\"2\""},
      {ViewModeConstants(4), false, "colspan=\"2\""}, {ViewModeConstants(5), true, "colspan=\"2\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << (c.frames ? " frames" : " page"));
    control->setViewMode(c.view);
    const QString target = path(QStringLiteral("out%1").arg(n++) + (c.frames ? QString() : QStringLiteral(".htm")));
    HtmlEventLog log(*control);
    auto p = parameters(target, c.frames, true);
    ASSERT_TRUE(control->ExportHTML(*p));

    const QString main = c.frames ? QDir(target).filePath("main.htm") : target;
    const QString html = readText(main);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<a name='%1'").arg(standupKey)));
    EXPECT_TRUE(html.contains(QString::fromLatin1(c.span) + " height=")) << c.span;
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co"));
    EXPECT_FALSE(html.contains("<script>alert"));
    EXPECT_TRUE(html.contains("<p id=\"host-header\">"));
    EXPECT_TRUE(html.contains("<p id=\"host-footer\">"));
    EXPECT_EQ(html.contains(QStringLiteral("href='details.htm#%1'").arg(standupKey)), c.frames);
    // The title is the control's text: escaped, and only on a single page.
    EXPECT_EQ(html.contains("Week &lt;b&gt;10&lt;/b&gt;"), !c.frames);
    EXPECT_FALSE(html.contains("<b>10</b>"));
    EXPECT_EQ(html.count("<tr>"), html.count("</tr>"));

    ASSERT_GE(log.events.size(), 4);
    EXPECT_EQ(log.events.first(), "Start");
    EXPECT_EQ(log.events[1], "5");
    EXPECT_EQ(log.events[2], "10");
    EXPECT_EQ(log.events[log.events.size() - 2], "100");
    EXPECT_EQ(log.events.last(), "Done");
    if (c.frames) {
      EXPECT_EQ(filesIn(target), (QStringList{"bottom.htm", "details.htm", "index.htm", "madewith.bmp", "main.htm",
                                              "top.htm"}));
      EXPECT_TRUE(readText(QDir(target).filePath("top.htm")).contains("Week &lt;b&gt;10&lt;/b&gt;"));
    }
  }
}

TEST_F(HtmlExportTest, ViewsWithoutExportWriteNothing) {
  addItems();
  HtmlEventLog log(*control);
  const QString target = path("page.htm");
  for (int view : {6, 7}) {
    control->setViewMode(ViewModeConstants(view));
    auto p = parameters(target, false);
    EXPECT_FALSE(control->ExportHTML(*p));
  }
  EXPECT_EQ(boxes(), 0);
  control->setViewMode(ViewModeConstants(8));
  auto p = parameters(target, false);
  EXPECT_FALSE(control->ExportHTML(*p));
  ASSERT_EQ(boxes(), 1);
  EXPECT_EQ(prompt_.lastMessage().text, "Printing for month mode is not currently implemented!");
  // View 9 hands the export to its planner (its pages are tested with the planner); a planner
  // without pages of its own, as this recording one, writes nothing and raises no event.
  control->setViewMode(ViewModeConstants(9));
  EXPECT_FALSE(control->ExportHTML(*p));
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(HtmlExportTest, RefusesConflictsAndMissingRoomsBeforeWriting) {
  const QString target = path("page.htm");
  auto p = parameters(target, false);
  control->setViewMode(ViewModeConstants(4));
  control->Rooms()->Clear();
  EXPECT_EQ(raisedNumber([&] { control->ExportHTML(*p); }), qint32(0x800401A6));
  control->setViewMode(ViewModeConstants(3));
  EXPECT_TRUE(control->ExportHTML(*p));

  control->setConflictCheck(false);
  p->setOverwrite(true);
  EXPECT_TRUE(control->ExportHTML(*p));  // no appointments: nothing to be in conflict
  control->ScheduleItems()->Add("One", day(2002, 3, 4), "", 9.0 / 24, 30, "One");
  EXPECT_EQ(raisedNumber([&] { control->ExportHTML(*p); }), qint32(0x800401A1));
  control->setConflictCheck(true);
  control->ScheduleItems()->Add("Two", day(2002, 3, 4), "", 9.5 / 24, 30, "Two");
  EXPECT_TRUE(control->ExportHTML(*p));
  control->ScheduleItems()->Add("Three", day(2002, 3, 4), "", 9.25 / 24, 30, "Three");
  EXPECT_EQ(raisedNumber([&] { control->ExportHTML(*p); }), qint32(0x800401A1));
}

TEST_F(HtmlExportTest, OverwriteDecidesWhetherExistingFilesAreReplaced) {
  addItems();
  struct Case {
    const char* name;
    bool frames;
    bool overwrite;
    bool existing;  // an old main page is there
    bool result;
    QStringList files;
  };
  const QStringList frameSet{"bottom.htm", "details.htm", "index.htm", "madewith.bmp", "main.htm", "top.htm"};
  const Case cases[] = {
      {"page kept", false, false, true, false, {}},
      {"page replaced", false, true, true, true, {}},
      {"new folder without overwrite", true, false, false, true, {"main.htm"}},
      {"new folder with overwrite", true, true, false, true, frameSet},
      {"main page of a folder replaced", true, false, true, true, {"main.htm"}},
      {"folder replaced", true, true, true, true, frameSet},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = path(QStringLiteral("case%1").arg(n++));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString main = c.frames ? QDir(folder).filePath("main.htm") : QDir(folder).filePath("page.htm");
    if (c.existing) writeText(main, "old");
    HtmlEventLog log(*control);
    auto p = parameters(c.frames ? folder + "\\" : main, c.frames, c.overwrite);
    EXPECT_EQ(control->ExportHTML(*p), c.result);
    EXPECT_EQ(readText(main) == "old", c.existing && !c.result);
    EXPECT_EQ(log.events.isEmpty(), !c.result);
    if (c.frames) {
      EXPECT_EQ(filesIn(folder), c.files);
    }
  }
}

TEST_F(HtmlExportTest, FrozenEventsWriteTheSamePagesSilently) {
  addItems();
  HtmlEventLog log(*control);
  auto p = parameters(path("a.htm"), false);
  ASSERT_TRUE(control->ExportHTML(*p));
  const int raised = log.events.size();
  control->setEventsFrozen(true);
  p->setFileName(path("b.htm"));
  ASSERT_TRUE(control->ExportHTML(*p));
  EXPECT_EQ(log.events.size(), raised);
  EXPECT_EQ(readText(path("a.htm")), readText(path("b.htm")));
}

TEST_F(HtmlExportTest, AnExportStartedFromAnEventHandlerIsRefused) {
  addItems();
  std::optional<bool> nested;
  QObject::connect(control.get(), &Schedule::HTMLStart, [&] {
    auto inner = parameters(path("inner.htm"), false);
    nested = control->ExportHTML(*inner);
  });
  auto p = parameters(path("outer.htm"), false);
  EXPECT_TRUE(control->ExportHTML(*p));
  EXPECT_EQ(nested, std::optional<bool>(false));
  EXPECT_FALSE(QFileInfo::exists(path("inner.htm")));
  // The flag is down again afterwards.
  p->setFileName(path("again.htm"));
  EXPECT_TRUE(control->ExportHTML(*p));
}

TEST_F(HtmlExportTest, TableOnlyWritesTheTableAlone) {
  addItems();
  auto p = parameters(path("table.htm"), false);
  p->setTableOnly(true);
  ASSERT_TRUE(control->ExportHTML(*p));
  const QString html = readText(path("table.htm"));
  EXPECT_TRUE(html.startsWith("<table border=\"1\""));
  EXPECT_TRUE(html.endsWith("</table>\r\n"));
  EXPECT_FALSE(html.contains("host-header"));
}

TEST_F(HtmlExportTest, DetailsPageGroupsByRoomOrDateAndEscapesLabels) {
  addItems();
  control->setTextDisplay(ttdcSubject);
  control->ScheduleItems()->Add("Nowhere", day(2002, 3, 6), "Attic", 11.0 / 24, 30, "Nowhere");
  const QString key = QString::number(hostile->UniqueKey());

  control->setViewMode(ViewModeConstants(1));
  auto p = parameters(path("rooms"), true, true);
  ASSERT_TRUE(control->ExportHTML(*p));
  QString details = readText(path("rooms/details.htm"));
  EXPECT_TRUE(details.contains("bgcolor=\"#CCFFFF\" fgcolor=\"#000000\""));
  EXPECT_LT(details.indexOf("----- Room1 -----"), details.indexOf("----- Room2 -----"));
  EXPECT_TRUE(details.contains(QStringLiteral("<a name='%1'><font face=\"Arial\" size=\"2\"><strong>"
                                              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co</strong>")
                                   .arg(key)));
  EXPECT_FALSE(details.contains("<script>alert"));
  EXPECT_TRUE(details.contains("&nbsp;10:00 AM - 10:30 AM</font>"));
  // A room the list lacks belongs to no room group.
  EXPECT_FALSE(details.contains("Nowhere"));
  // The empty subject of the standup falls back to the singular noun.
  EXPECT_TRUE(details.contains("<strong>&lt;Appointment&gt;</strong>"));

  control->setViewMode(ViewModeConstants(2));
  p->setFileName(path("dates"));
  ASSERT_TRUE(control->ExportHTML(*p));
  details = readText(path("dates/details.htm"));
  EXPECT_EQ(details.count("----- "), 3);  // three start dates
  EXPECT_TRUE(details.contains("10:00 AM - 10:30 AM&nbsp;(Room2)"));
}

// Slots by whole increments from the first slot: a start a little before it lands in it, one a
// whole increment before is left out, and a span never runs past the last slot of the day.
TEST_F(HtmlExportTest, PlacesAppointmentsByWholeSlotsAndKeepsSpansInsideTheDay) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(4);
  CScheduleCol& items = *control->ScheduleItems();
  auto early = items.Add("Early", day(2002, 3, 4), "", (8 * 60 - 10) / 1440.0, 30, "Early");
  auto tooEarly = items.Add("TooEarly", day(2002, 3, 5), "", (8 * 60 - 40) / 1440.0, 30, "TooEarly");
  auto late = items.Add("Late", day(2002, 3, 6), "", (11 * 60 + 30) / 1440.0, 120, "Late");
  control->setViewMode(ViewModeConstants(0));
  auto p = parameters(path("slots.htm"), false);
  p->setTableOnly(true);
  ASSERT_TRUE(control->ExportHTML(*p));
  const QString html = readText(path("slots.htm"));
  const QStringList rows = html.split("  <tr>");
  // Header row, then 8 slots of 30 minutes.
  ASSERT_EQ(rows.size(), 1 + 1 + 8);
  EXPECT_TRUE(rows[2].contains("8:00 am"));
  EXPECT_TRUE(rows[2].contains(QStringLiteral("<a name='%1'").arg(early->UniqueKey())));
  EXPECT_FALSE(html.contains(QStringLiteral("<a name='%1'").arg(tooEarly->UniqueKey())));
  EXPECT_TRUE(rows[9].contains(QStringLiteral("rowspan=\"1\" height=")));
  EXPECT_TRUE(rows[9].contains(QStringLiteral("<a name='%1'").arg(late->UniqueKey())));
  // Every slot row holds one cell per day: a time cell and three body cells.
  for (int r = 2; r < rows.size(); ++r) EXPECT_EQ(rows[r].count("<td"), 1 + 3) << r;
}

// Two appointments can meet in one column only where the overlap groups do not tell them apart
// (the room views put every date in one column): one that starts under another's span lengthens
// that span, and the table keeps one cell per slot and column.
TEST(HtmlGridTable, AppointmentStartingUnderAnotherSpanKeepsTheTableWellFormed) {
  HtmlSnapshot s;
  s.viewMode = 1;
  s.dayLength = 2;
  s.scheduleIncrement = 30;
  s.minDate = s.maxDate = day(2002, 3, 4);
  s.firstSlotMinutes = 8 * 60;
  s.rowHeight = 20;
  s.columnWidth = 60;
  s.rooms = QStringList{"Room1", "Room2"};
  const auto item = [](qint32 key, qint32 start, qint32 length) {
    HtmlItem i;
    i.key = key;
    i.startDate = day(2002, 3, 4);
    i.startMinutes = start;
    i.length = length;
    i.displayText = QString::number(key);
    i.roomIndex = 1;
    return i;
  };
  s.items = {item(101, 8 * 60 + 30, 60), item(102, 9 * 60, 60), item(103, 8 * 60 + 30, 30)};
  QString html;
  HtmlGridTable(s, false).write([&](const QString& text) { html += text; }, [](qint32) {});
  const QStringList rows = html.split("  <tr>");
  ASSERT_EQ(rows.size(), 1 + 1 + 4);
  // The later start in the same cell shows its own data; the span covers all three.
  EXPECT_TRUE(rows[3].contains("rowspan=\"3\" height=\"20\"><font"));
  EXPECT_TRUE(rows[3].contains("<a name='103'"));
  EXPECT_FALSE(html.contains("<a name='102'"));
  const int cells[] = {3, 3, 2, 2};  // the time cell, Room1 unless covered, Room2
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(rows[2 + slot].count("<td"), cells[slot]) << slot;
}

TEST_F(HtmlExportTest, RoomNamesAreEscapedInHeadersAndDetails) {
  const QString hall = QStringLiteral("<i>Hall</i> & \"Co\"");
  control->Rooms()->Add(hall);
  control->ScheduleItems()->Add("InHall", day(2002, 3, 4), hall, 9.0 / 24, 30, "InHall");
  control->setViewMode(ViewModeConstants(2));
  auto p = parameters(path("set"), true, true);
  ASSERT_TRUE(control->ExportHTML(*p));
  for (const char* file : {"set/main.htm", "set/details.htm"}) {
    const QString html = readText(path(file));
    EXPECT_TRUE(html.contains("&lt;i&gt;Hall&lt;/i&gt; &amp; &quot;Co&quot;")) << file;
    EXPECT_FALSE(html.contains("<i>Hall")) << file;
  }
}

// The frame set's main page belongs to the export: a second export into the same folder replaces
// it even without Overwrite, and leaves the other existing files alone.
TEST_F(HtmlExportTest, AFrameSetReExportReplacesItsOwnMainPageWithoutOverwrite) {
  addItems();
  const QString folder = path("again");
  auto p = parameters(folder, true, false);
  ASSERT_TRUE(control->ExportHTML(*p));
  writeText(QDir(folder).filePath("top.htm"), "host's own");
  control->ScheduleItems()->Add("Later", day(2002, 3, 6), "Room1", 14.0 / 24, 30, "Added later");
  ASSERT_TRUE(control->ExportHTML(*p));
  EXPECT_TRUE(readText(QDir(folder).filePath("main.htm")).contains("Added later"));
  EXPECT_EQ(readText(QDir(folder).filePath("top.htm")), "host's own");
  EXPECT_EQ(boxes(), 0);
}

// Links planted under the export's own file names, to files outside and dangling, with and
// without Overwrite: nothing outside the folder is created or changed.
TEST_F(HtmlExportTest, PlantedLinksNeverLeadTheExportOutOfItsFolder) {
  addItems();
  const QStringList names{"index.htm", "top.htm", "main.htm", "bottom.htm", "details.htm", "madewith.bmp"};
  struct Case {
    const char* name;
    bool frames;
    bool overwrite;
    bool dangling;
  };
  const Case cases[] = {
      {"frames, links to files", true, false, false}, {"frames, dangling links", true, false, true},
      {"frames overwriting, links to files", true, true, false}, {"frames overwriting, dangling links", true, true, true},
      {"page, link to a file", false, false, false},  {"page, dangling link", false, false, true},
      {"page overwriting, link to a file", false, true, false}, {"page overwriting, dangling link", false, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir outside;
    const QString folder = path(QStringLiteral("planted%1").arg(n++));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : c.frames ? names : QStringList{"page.htm"}) {
      const QString target = QDir(outside.path()).filePath(name);
      if (!c.dangling) writeText(target, "outside");
      ASSERT_TRUE(QFile::link(target, QDir(folder).filePath(name)));
    }
    const QStringList before = filesIn(outside.path());
    const int boxesBefore = boxes();
    HtmlEventLog log(*control);
    auto p = parameters(c.frames ? folder : QDir(folder).filePath("page.htm"), c.frames, c.overwrite);
    EXPECT_FALSE(control->ExportHTML(*p));
    EXPECT_EQ(filesIn(outside.path()), before);
    for (const QString& name : before) EXPECT_EQ(readText(QDir(outside.path()).filePath(name)), "outside") << qPrintable(name);
    EXPECT_TRUE(log.events.isEmpty());
    // Refusing to write a link says why.
    EXPECT_EQ(boxes() - boxesBefore, 1);
  }
}

// A pipe, a device node or a folder under the single page's name, or under a page of a frame set,
// made the export return False without a word. Every row of the output table is refused naming the
// file and why, and left as it is, or written with the mode the table says; the frame set's other
// pages stand beside its row's file, so only that one is new. Only a full disk is found out while
// the page is written; every other refusal comes before any event. A frame set's pages each say
// so on a full disk, so that row is the single page's.
TEST_F(HtmlExportTest, AnExportRefusesWhatIsNoPlainFileNamingTheFileAndWhy) {
  addItems();
  const auto exported = [&](const QString& fileName, bool frames) {
    HtmlEventLog log(*control);
    auto p = parameters(fileName, frames, true);
    const bool written = control->ExportHTML(*p);
    if (!fileName.contains(QStringLiteral("full disk"))) {
      EXPECT_EQ(log.events.isEmpty(), !written);
    }
    return written;
  };
  {
    SCOPED_TRACE("single page");
    const OutputNames names;
    names.check([&](const QString& path) { return exported(path, false); }, [&] { return boxes(); },
                [&] { return prompt_.lastMessage().text; });
  }
  SCOPED_TRACE("frame set");
  const QStringList others{"bottom.htm", "details.htm", "index.htm", "madewith.bmp", "main.htm"};
  OutputNames names(mv::files::Permissions::Kept, QStringLiteral("top.htm"), [&](const QString& folder) {
    for (const QString& name : others) writeText(QDir(folder).filePath(name), "old");
  });
  std::erase_if(names.cases, [](const OutputNames::Case& c) { return c.label == QStringLiteral("a full disk"); });
  names.check([&](const QString& path) { return exported(QFileInfo(path).path(), true); }, [&] { return boxes(); },
              [&] { return prompt_.lastMessage().text; });
}

TEST_F(HtmlExportTest, PagesDeclareTheirEncodingAndDetailsBreakLines) {
  addItems();
  standup->setDisplayText(QStringLiteral("Größe\r\nzweite Zeile"));
  auto p = parameters(path("utf8"), true, true);
  ASSERT_TRUE(control->ExportHTML(*p));
  for (const char* name : {"index.htm", "top.htm", "main.htm", "bottom.htm", "details.htm"})
    EXPECT_TRUE(readText(QDir(path("utf8")).filePath(name)).contains("<head>\r\n<meta charset=\"utf-8\">\r\n")) << name;
  const QString details = readText(QDir(path("utf8")).filePath("details.htm"));
  EXPECT_TRUE(details.contains(QStringLiteral("<strong>Größe<br>zweite Zeile</strong>")));
}

}  // namespace
