/*
 * Keeps the files of an appointment in order, with positions starting at 1. Item and Remove test
 * the position first and pass a bad one to reportErrors. Saving and loading leave the content of
 * an entry to CFileEl.
 */
#include "mvschedule/model/resources/CFileCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CFileCol";
}

CFileCol::CFileCol(QObject* parent) : QObject(parent) {}

CFileCol::~CFileCol() = default;

CFileCol::ElementPtr CFileCol::Add(const QString& sFileName) {
  auto file = std::make_shared<CFileEl>();
  file->setFileName(sFileName);
  list_.append(file);
  // The file was appended last, so the new size is its position: 3 when two were there before.
  newIndex_ = static_cast<qint32>(list_.size());
  return file;
}

void CFileCol::Clear() {
  while (list_.size() > 0) list_.takeAt(1);
  list_.takeAll();
}

qint32 CFileCol::Count() const { return static_cast<qint32>(list_.size()); }

CFileCol::ElementPtr CFileCol::Item(qint32 Index) const {
  return mv::reportErrors(kModule, "Item", ElementPtr(), [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    return list_.at(Index);
  });
}

void CFileCol::Remove(qint32 Index) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    list_.takeAt(Index);
    newIndex_ = 0;
  });
}

void CFileCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("AppointentFiles"));
    for (const ElementPtr& file : list_) file->SaveToFile(element.Children().Add(QString()));
  });
}

bool CFileCol::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      if (child.Name().toLower() != u"file") continue;
      // Starts with an empty name that the child fills in. A child without a file name still
      // becomes an entry, so files saved with an empty name keep their positions.
      Add(QString())->LoadFromFile(child);
    }
    return true;
  });
}
