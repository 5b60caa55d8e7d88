// The saved schedule file: the frame around the collections' own elements (the document-level
// "Properties", the comment, the root and its version), the import's checks and events, and the
// dropped-file test.
#include "mvschedule/grid/surface/ScheduleFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <numeric>
#include <optional>
#include <vector>

#include "mvschedule/grid/surface/ImportProgress.h"
#include "mvschedule/grid/surface/DroppedFiles.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/ScheduleItemsXml.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/xml/XmlSplitDoc.h"
#include "platform/BusyPointer.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {

const QString kRootName = QStringLiteral("MvSchedule");
// What the dropped-file test puts in ItemKey: any text selects the dropped-file reading.
const QString kDroppedItemKey = QStringLiteral("<Something>");

bool named(const QString& name, const char* expected) {
  return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// AutoRedraw off while the collections fill, so they do not repaint one addition at a time; the
// remembered value comes back however the import ends, and turning it on repaints once.
class RedrawPause {
 public:
  explicit RedrawPause(Schedule& control) : control_(control), remembered_(control.AutoRedraw()) {}
  ~RedrawPause() { restore(); }
  void pause() {
    paused_ = true;
    control_.setAutoRedraw(false);
  }
  void restore() {
    if (!paused_) return;
    paused_ = false;
    mv::reportErrors("Schedule", "ImportXML", [&] { control_.setAutoRedraw(remembered_); });
  }

 private:
  Schedule& control_;
  bool remembered_;
  bool paused_ = false;
};

// The settings a "Properties" element carries, checked in full before any of them is applied.
struct SavedProperties {
  std::optional<ViewModeConstants> viewMode;
  std::optional<qint32> scheduleIncrement;
};

SavedProperties savedProperties(const XmlDoc& doc, const CXMLParameters& options) {
  SavedProperties saved;
  for (const XmlElement& element : doc.DocumentElements()) {
    if (!named(element.Name(), "properties")) continue;
    for (const XmlAttribute& attribute : element.Attributes()) {
      const QString text = attribute.Text().trimmed();
      if (named(attribute.Name(), "viewmode") && options.PropertyViewMode()) {
        bool ok = false;
        const qint32 mode = text.toInt(&ok);
        if (!ok || mode < vmcNormalDayTopTimeLeft || mode > vmcList)
          throw mv::MvError(
              mv::MvError::kInvalidPropertyValue,
              QStringLiteral("The view mode \"%1\" of the saved schedule is not a whole number from 0 to 9.")
                  .arg(attribute.Text()));
        saved.viewMode = static_cast<ViewModeConstants>(mode);
      } else if (named(attribute.Name(), "scheduleincrement") && options.PropertyScheduleIncrement()) {
        bool ok = false;
        const double minutes = text.toDouble(&ok);
        if (ok) saved.scheduleIncrement = mv::roundToInt(minutes);
      }
    }
  }
  return saved;
}

}  // namespace

ScheduleFile::ScheduleFile(ScheduleContext& context) : d_(context) {}

bool ScheduleFile::ExportXML(CXMLParameters& options) {
  ScheduleContext& d = d_;
  Schedule& q = d.q;
  mv::BusyPointer busy(true);
  const bool events = !options.IsNested();
  if (events) d.events.raise<&Schedule::XMLExportStart>();
  const bool written = mv::reportErrors("Schedule", "ExportXML", false, [&] {
    // The document is saved atomically, so an allowed replacement keeps the old file until the
    // new one is complete.
    if (!options.FileName().isEmpty() && QFileInfo::exists(options.FileName()) && !options.Overwrite()) return false;
    XmlDoc doc;
    if (options.PropertyViewMode() || options.PropertyScheduleIncrement()) {
      XmlElement properties = doc.DocumentElements().Add(QStringLiteral("Properties"), QString());
      if (options.PropertyViewMode())
        properties.Attributes().Add(QStringLiteral("ViewMode"), QString::number(q.ViewMode()));
      if (options.PropertyScheduleIncrement())
        properties.Attributes().Add(QStringLiteral("ScheduleIncrement"), QString::number(q.ScheduleIncrement()));
    }
    doc.Comments().Add(QStringLiteral(" This is a MvSchedule saved schedule. "), true);
    XmlElement root = doc.RootElement();
    root.setName(kRootName);
    root.Attributes().Add(QStringLiteral("version"), Globals::GetVersionNumber());
    XmlList<XmlElement> children = root.Children();
    if (options.UseRooms()) d.rooms->SaveToFile(children.Add(QString()));
    if (options.UseCategories()) d.categories->SaveToFile(children.Add(QString()));
    if (options.UseProviders()) d.providers->SaveToFile(children.Add(QString()));
    if (options.UseNoDropAreas()) d.noDropAreas->SaveToFile(children.Add(QString()));
    if (options.UseOutsideAreas()) d.outsideAreas->SaveToFile(children.Add(QString()), QStringLiteral("OutsideAreas"));
    d.items->SaveToFile(children.Add(QString()), options);
    if (options.FileName().isEmpty())
      options.setXMLString(doc.XML());
    else
      doc.Save(options.FileName(), options.Overwrite());
    return true;
  });
  busy.restore();
  if (events) d.events.raise<&Schedule::XMLExportDone>();
  return written;
}

bool ScheduleFile::ImportXML(const CXMLParameters& options) {
  ScheduleContext& d = d_;
  Schedule& q = d.q;
  // A dropped file: no pointer, no checks, no events, AutoRedraw left alone, appointments only.
  const bool dropped = !options.ItemKey().isEmpty();
  const bool fromText = !dropped && options.FileName().isEmpty();
  mv::BusyPointer busy(!dropped);
  if (!dropped) {
    if (!options.IsNested() && options.FileName().isEmpty() == options.XMLString().isEmpty()) throw ResError(453);
    if (!options.FileName().isEmpty() && !QFileInfo(options.FileName()).isFile())
      throw mv::MvError(mv::MvError::kFileNotFound, QStringLiteral("File not found"));
  }
  RedrawPause redraw(q);
  const bool events = !dropped && !options.IsNested();
  if (!dropped) {
    redraw.pause();
    if (events && !fromText) d.events.raise<&Schedule::XMLImportStart>();
  }
  // A document that is none of ours ends the import without XMLImportDone, unless it came as text.
  bool foreign = false;
  const bool result = mv::reportErrors("Schedule", "ImportXML", false, [&] {
    // The appointments stay text until they are read, so the whole tree never exists at once.
    XmlSplitDoc split = ScheduleItemsXml::SplitDoc();
    try {
      // A text is parsed where it is, so nothing of it passes through a file or a code page.
      split.Load(options.FileName(), fromText ? options.XMLString() : QString());
    } catch (const mv::MvError&) {
      foreign = true;
      return false;
    }
    const XmlDoc& doc = split.Doc();
    const XmlElement root = doc.RootElement();
    foreign = !named(root.Name(), "MvSchedule");
    if (options.VerifyOnly()) return !foreign;
    // A root named in another letter case passes the check but is not read.
    if (foreign || root.Name() != kRootName) return false;

    // Every setting is checked before any is applied: a bad one reads nothing at all.
    // Assigned, not chosen by ?: between two values: GCC 12 at -O3 takes the copy of an empty
    // optional for a read of an uninitialised one (-Wmaybe-uninitialized).
    SavedProperties saved;
    if (!dropped) saved = savedProperties(doc, options);
    // The appointments are read first, into items of no collection: until they are all read the
    // user may call the load off, and the control is still exactly as it was.
    std::vector<std::unique_ptr<ScheduleItemsXml::ReadItems>> readItems;
    std::vector<qint32> counts;
    for (const XmlElement& child : root.Children())
      if (named(child.Name(), "scheduleitems"))
        counts.push_back(ScheduleItemsXml::CountItemElements(child.Children(), split.GroupOf(child)));
    ImportProgress progress(&q, busy, std::accumulate(counts.begin(), counts.end(), 0), !dropped);
    qint32 before = 0;
    for (const XmlElement& child : root.Children()) {
      if (!named(child.Name(), "scheduleitems")) continue;
      // The document is this import's own: what was read of it is let go as the read goes on.
      auto read = ScheduleItemsXml::ReadFromFile(
          child.Children(), options, [&](qint32 done, qint32) { return progress.step(before + done); }, true, &split,
          split.GroupOf(child));
      if (!read) return false;
      before += counts[readItems.size()];
      readItems.push_back(std::move(read));
    }
    progress.beyondCancel();
    if (saved.viewMode) q.setViewMode(*saved.viewMode);
    if (saved.scheduleIncrement)
      q.setScheduleIncrement(static_cast<ScheduleIncrementConstants>(*saved.scheduleIncrement));
    // Each reader adds to what its collection holds; a reader that fails (in the box) makes the
    // result False, and the others still read.
    bool read = true;
    std::size_t nextRead = 0;
    for (const XmlElement& child : root.Children()) {
      const QString name = child.Name();
      if (named(name, "scheduleitems")) {
        read &= ScheduleItemsXml::AddFromFile(*d.items, options, *readItems[nextRead++]);
      } else if (dropped) {
        continue;
      } else if (CRoomCol::IsRoomsElementName(name)) {
        if (options.UseRooms()) read &= d.rooms->LoadFromFile(child.Children());
      } else if (named(name, "schedulecategories")) {
        if (options.UseCategories()) read &= d.categories->LoadFromFile(child.Children());
      } else if (named(name, "scheduleproviders")) {
        if (options.UseProviders()) read &= d.providers->LoadFromFile(child.Children());
      } else if (named(name, "nodropareas")) {
        if (options.UseNoDropAreas()) read &= d.noDropAreas->LoadFromFile(child.Children());
      } else if (named(name, "outsideareas")) {
        if (options.UseOutsideAreas()) read &= d.outsideAreas->LoadFromFile(child.Children());
      }
    }
    return read;
  });
  busy.restore();
  if (dropped) return result;
  redraw.restore();
  if (events && (fromText || !foreign)) d.events.raise<&Schedule::XMLImportDone>();
  return result;
}

bool ScheduleFile::IsScheduleFile(const QMimeData* data, bool load) {
  ScheduleContext& d = d_;
  if (!data || !data->hasUrls()) return false;
  if (load && !d.q.AllowDragFromFile()) return false;
  auto& checked = d.state.droppedFiles.checked;
  // Only the files of this drag are kept; the drop ends the drag.
  QHash<QString, ScheduleState::DroppedFiles::Check> kept;
  // The additions of a drop repaint even with AutoRedraw off.
  const auto restoreUserAction = qScopeGuard([&d, was = d.state.flags.UserAction] { d.state.flags.UserAction = was; });
  if (load) d.state.flags.UserAction = true;
  const bool allPassed = [&] {
    const std::optional<QStringList> paths = DroppedFiles::localFiles(data);
    if (!paths) return false;
    CXMLParameters options;
    options.setItemKey(kDroppedItemKey);
    options.setEmployGMT(false);
    options.setVerifyOnly(!load);
    for (const QString& path : *paths) {
      // Only regular files are opened: a FIFO or a device would block or never end.
      const std::optional<DroppedFiles::RegularFile> file = DroppedFiles::regularFile(path);
      if (!file) return false;
      options.setFileName(path);
      if (load) {
        // A file that does not start as a saved schedule is not read whole.
        if (!named(DroppedFiles::peekRootElement(path), "MvSchedule") || !ImportXML(options)) return false;
        continue;
      }
      // While the drag moves, only the start of a file is looked at; the drop reads it whole.
      auto it = checked.constFind(path);
      bool isSchedule;
      if (it != checked.constEnd() && it->modified == file->modified && it->size == file->size) {
        isSchedule = it->isSchedule;
      } else {
        isSchedule = named(DroppedFiles::peekRootElement(path), "MvSchedule");
      }
      kept.insert(path, {file->modified, file->size, isSchedule});
      if (!isSchedule) return false;
    }
    return true;
  }();
  checked = load ? QHash<QString, ScheduleState::DroppedFiles::Check>() : kept;
  return allPassed;
}

bool Schedule::ExportXML(CXMLParameters& oXMLParameters) { return ScheduleFile(*d_).ExportXML(oXMLParameters); }

bool Schedule::ImportXML(const CXMLParameters& oXMLParameters) { return ScheduleFile(*d_).ImportXML(oXMLParameters); }
