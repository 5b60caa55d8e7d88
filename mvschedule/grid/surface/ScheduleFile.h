#pragma once

class CXMLParameters;
class QMimeData;
class ScheduleContext;

// The saved schedule file: the control's rooms, categories, providers, areas and appointments as
// one XML document (root "MvSchedule"), written and read by ExportXML and ImportXML, and the test
// of dropped files. See Schedule::ExportXML and Schedule::ImportXML for the host's side.
class ScheduleFile {
 public:
  explicit ScheduleFile(ScheduleContext& context);

  bool ExportXML(CXMLParameters& options);
  bool ImportXML(const CXMLParameters& options);
  // Files dragged over (load False) or dropped on (load True) the control: True when the data
  // lists files and every one is a saved schedule, or, with load, has been read into the control
  // (only while AllowDragFromFile is True). The first file that fails ends the test; files read
  // before it stay read. Only regular files count (no link, device or FIFO), a file listed twice
  // counts once, and a list of more than DroppedFiles::kMaxFiles files is refused. While a drag
  // moves only the start of each file is read, once per path, modification time and size; a drop
  // forgets those checks and reads the files whole.
  bool IsScheduleFile(const QMimeData* data, bool load);

 private:
  ScheduleContext& d_;
};
