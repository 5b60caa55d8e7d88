/*
 * Holds the name of one attached file and moves it to and from XML; an empty name is left out and
 * stays empty when loaded into a new object.
 */
#include "mvschedule/model/resources/CFileEl.h"

#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CFileEl";
}

void CFileEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("File"));
    if (!fileName_.isEmpty()) element.Children().Add(QStringLiteral("FileName"), fileName_);
  });
}

bool CFileEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      // If several children match, the last one wins.
      if (child.Name().toLower() == u"filename") setFileName(child.Text());
    }
    return true;
  });
}
