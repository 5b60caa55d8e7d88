// The task kind of the drag temp files.
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/TempFileContent.h"
#include "platform/MvError.h"

namespace {

class TaskContent : public TempFileContent {
 public:
  // Borrowed from the caller of SaveTaskTempFile, which must set it before the content is written,
  // since SaveToFile dereferences it; a load leaves it null.
  const CTaskEl* saved = nullptr;
  std::shared_ptr<CTaskEl> loaded;
  bool createCells = true;

  void SaveToFile(XmlElement root) const override { saved->SaveToFile(root, true); }
  bool LoadFromFile(XmlElement root) override {
    if (root.Name().compare(QLatin1String("Task"), Qt::CaseInsensitive) != 0)
      throw mv::MvError::plain(QStringLiteral("The file holds no task."));
    auto task = CTaskEl::create();
    // A half-read task is not handed on; its reader showed why.
    if (!task->LoadFromFile(root, createCells)) return false;
    // Set only after a complete read, so a failed load leaves the pointer empty.
    loaded = std::move(task);
    return true;
  }
};

}  // namespace

void CTempFile::SaveTaskTempFile(const CTaskEl& task) {
  TaskContent content;
  // A plain pointer is enough because the content lives only inside this call, while the caller's
  // task is still there.
  content.saved = &task;
  SaveContentTempFile("SaveTaskTempFile", content);
}

std::shared_ptr<CTaskEl> CTempFile::LoadTaskTempFile(bool createCells) {
  TaskContent content;
  content.createCells = createCells;
  if (!LoadContentTempFile("LoadTaskTempFile", content)) return nullptr;
  return content.loaded;
}
