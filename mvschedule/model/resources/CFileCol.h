#pragma once

#include <QObject>
#include <memory>

#include "mvschedule/model/resources/CFileEl.h"
#include "mvschedule/model/common/ElementList.h"

class XmlElement;

// The files attached to an appointment, by position; names are not tested, duplicates allowed.
class CFileCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CFileEl>;

  explicit CFileCol(QObject* parent = nullptr);
  ~CFileCol() override;

  // Appends a file; NewIndex = Count.
  ElementPtr Add(const QString& sFileName);
  void Clear();
  qint32 Count() const;
  // The file at a position; a bad one shows the box and gives nullptr.
  ElementPtr Item(qint32 Index) const;
  // Removes the file at a position (a bad one shows the box); NewIndex 0.
  void Remove(qint32 Index);
  // Position of the last file added; 0 at creation and after a removal.
  qint32 NewIndex() const { return newIndex_; }

  // Library only: names the element "AppointentFiles" (spelled so) with one "File" per file.
  void SaveToFile(XmlElement element) const;
  // Library only: appends a file per child named "file" (not cleared first). True, or False
  // after a failure.
  bool LoadFromFile(const XmlElement& element);

  using const_iterator = mv::detail::ElementList<CFileEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  mv::detail::ElementList<CFileEl> list_{false};
  qint32 newIndex_ = 0;
};
