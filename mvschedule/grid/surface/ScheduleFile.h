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
  // before it stay read. Checks made while a drag moves are kept per path, modification time and
  // size, so a file is parsed once per drag; a drop forgets them.
  bool IsScheduleFile(const QMimeData* data, bool load);

 private:
  ScheduleContext& d_;
};
