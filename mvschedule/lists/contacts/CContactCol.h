#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/contacts/ContactStore.h"

class CScheduleExtraFieldDefCol;
class CScheduleExtraFieldDefEl;
class CXMLContactParameters;
class XmlElement;

// The contacts of a Contacts control, always sorted by their lower-cased Name (equal names in the
// order added). Every change is reported to the owning control through the signals below; the
// extra-field values of every contact follow the definitions in ExtraFields. Module name in error
// reports: "CContactCol"; nothing here raises an error to the host.
class CContactCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CContactEl>;

  explicit CContactCol(QObject* parent = nullptr);
  ~CContactCol() override;

  // True as soon as one contact is dirty; the setter sets every contact's flag.
  bool IsDirty() const;
  void setIsDirty(bool value);
  CScheduleExtraFieldDefCol* ExtraFields() const { return extraFields_.get(); }
  // A numeric key between 1 and Count, or this very contact held here.
  bool Exists(const QVariant& Key) const;
  bool Exists(const CContactEl* contact) const;
  // A new contact with these name parts, at its sorted place: BeforeAdd (cancellable: nullptr),
  // ValidateAdd, ValidateAdd, AfterAdd.
  ElementPtr Add(const QString& sFirstName = QString(), const QString& sMiddleName = QString(),
                 const QString& sLastName = QString());
  // Removes every contact, each with ValidateDelete(1) and AfterDelete(1), then GoRefresh(0).
  void Clear();
  qint32 Count() const { return store_.size(); }
  // The contact at a position from 1; a bad position shows the box and gives nullptr.
  ElementPtr Item(qint32 Index) const;
  // BeforeDelete (the host may change the prompt or cancel), the prompt when not blank ("Delete?",
  // Yes/No, No default), ValidateDelete, AfterDelete.
  void Remove(qint32 Index, const QString& Prompt = QString());
  // Position of the last contact added by Add; 0 after a removal.
  qint32 NewIndex() const { return newIndex_; }
  // The contacts in order.
  std::vector<ElementPtr> Contacts() const;

  // ---- Library only ----
  // Takes the contact in at its sorted place (its Parent set, its extra fields brought in step,
  // a key already held here drawn again) and raises ValidateAdd.
  ElementPtr AddObject(ElementPtr contact);
  // Takes the contact at a position out of the store: no events, Parent untouched.
  ElementPtr RemoveAt(qint32 position);
  // How many contacts stay in front of a new contact of that name.
  qint32 GetInsertIndex(const QString& name) const;
  // Position of the contact with that key; 0 when none.
  qint32 GetUniqueIndex(qint32 uniqueKey) const;
  // Position of the first contact whose Name is equal to or after the text (locale order,
  // without regard to case); 0 when none.
  qint32 GetFirstByLetter(const QString& text) const;
  qint32 GetFirstInColumn(qint32 column) const;
  qint32 GetMaxCol() const;
  // Position of the first contact whose expand box holds the point (bounds included); 0 when none.
  qint32 HeaderExpandBoxClick(qint32 x, qint32 y) const;
  void RaiseGoRefresh(qint32 position);
  void GoAfterEdit(qint32 position);
  QObject* Parent();
  bool SuppressEvents() const { return suppressEvents_; }
  void setSuppressEvents(bool value) { suppressEvents_ = value; }
  bool IsTerminating() const { return isTerminating_; }
  void setIsTerminating(bool value) { isTerminating_ = value; }
  // True while Clear takes the contacts out one by one: every contact held is on its way out.
  bool Clearing() const { return clearing_; }
  // The "Contacts" element: the definitions, then every contact (or the one whose key ItemKey
  // names).
  void SaveToFile(XmlElement element, const CXMLContactParameters& parameters) const;
  // Reads the children of a "Contacts" element: definitions merged by name, contacts appended at
  // their sorted places (dropped files: with BeforeDragFromFile and AfterDragFromFile each).
  bool LoadFromFile(const XmlElement& element, const CXMLContactParameters& parameters);

  // Called by a contact whose key changes while it is held here; returns the key it keeps.
  qint32 claimKey(CContactEl* contact, qint32 wanted);

 signals:
  void BeforeAdd(bool& Cancel);
  void BeforeDelete(qint32 Index, QString& sPrompt, bool& Cancel);
  void AfterAdd(qint32 NewIndex);
  void AfterDelete(qint32 LastIndex);
  void BeforeDragFromFile(std::shared_ptr<CContactEl> Contact, bool& Cancel);
  void AfterDragFromFile(std::shared_ptr<CContactEl> Contact);
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void GetParent(QObject*& MyParent);
  void GoRefresh(qint32 Index);
  void AfterEdit(qint32 Index);

 private:
  friend class CContactEl;
  int positionOf(const CContactEl* contact) const { return store_.indexOf(contact); }
  void definitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition);
  void definitionRemoved(qint32 index);
  void dropKey(const CContactEl* contact);

  ContactStore store_;
  QHash<qint32, CContactEl*> keys_;
  std::unique_ptr<CScheduleExtraFieldDefCol> extraFields_;
  qint32 newIndex_ = 0;
  bool suppressEvents_ = false;
  bool isTerminating_ = false;
  bool clearing_ = false;
};
