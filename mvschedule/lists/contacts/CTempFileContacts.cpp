// The contact kind of the drag temp files.
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/TempFileContent.h"

namespace {

// Carries one contact through the shared temp-file routines: saved is borrowed and must be set
// before SaveToFile runs, while loaded receives what LoadFromFile read.
class ContactContent : public TempFileContent {
 public:
  const CContactEl* saved = nullptr;
  std::shared_ptr<CContactEl> loaded;

  void SaveToFile(XmlElement root) const override { saved->SaveToFile(root); }
  bool LoadFromFile(XmlElement root) override {
    // The root name, compared without regard to case, tells a contact from other content.
    if (root.Name().compare(QLatin1String("Contact"), Qt::CaseInsensitive) != 0) return false;
    auto contact = CContactEl::create();
    if (!contact->LoadFromFile(root)) return false;
    // Handed over after a complete read only, so a failed one leaves loaded null.
    loaded = std::move(contact);
    return true;
  }
};

}  // namespace

void CTempFile::SaveContactTempFile(const CContactEl& contact) {
  ContactContent content;
  content.saved = &contact;
  SaveContentTempFile("SaveContactTempFile", content);
}

std::shared_ptr<CContactEl> CTempFile::LoadContactTempFile() {
  ContactContent content;
  if (!LoadContentTempFile("LoadContactTempFile", content)) return nullptr;
  return content.loaded;
}
