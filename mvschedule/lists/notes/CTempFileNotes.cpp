// The note kind of the drag temp files.
#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/TempFileContent.h"

namespace {

// Carries one note through the shared temp-file routines: saved is borrowed for writing and must
// be set before SaveToFile, loaded receives the note that was read.
class NoteContent : public TempFileContent {
 public:
  const CNoteEl* saved = nullptr;
  std::shared_ptr<CNoteEl> loaded;

  void SaveToFile(XmlElement root) const override { saved->SaveToFile(root); }
  bool LoadFromFile(XmlElement root) override {
    if (root.Name().compare(QLatin1String("Note"), Qt::CaseInsensitive) != 0) return false;
    auto note = std::make_shared<CNoteEl>();
    if (!note->LoadFromFile(root)) return false;
    // Set only after the whole note has read, so a failed read leaves loaded empty.
    loaded = std::move(note);
    return true;
  }
};

}  // namespace

void CTempFile::SaveNoteTempFile(const CNoteEl& note) {
  NoteContent content;
  // Borrowing the address is enough, as content ends with this call.
  content.saved = &note;
  SaveContentTempFile("SaveNoteTempFile", content);
}

std::shared_ptr<CNoteEl> CTempFile::LoadNoteTempFile() {
  NoteContent content;
  if (!LoadContentTempFile("LoadNoteTempFile", content)) return nullptr;
  return content.loaded;
}
