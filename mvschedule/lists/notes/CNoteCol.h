#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>
#include <memory>

#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/xml/XmlList.h"

class CScheduleExtraFieldDefCol;
class CScheduleExtraFieldDefEl;
class CXMLNoteParameters;
class XmlElement;

// The ordered notes of a notes list, positions 1..Count. Every change is reported to the owning
// control through the signals; the typed extra-field values of every note follow the definitions
// in ExtraFields. UniqueKey values are unique within the collection: a note whose key another note
// holds is given a new random key when it is added. Module name in error reports: "CNoteCol".
class CNoteCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CNoteEl>;
  // Notes and definitions one file may bring; more are refused before anything is read.
  static constexpr qint32 kMaxNotesPerFile = 100000;
  static constexpr qint32 kMaxDefinitionsPerFile = 1000;

  explicit CNoteCol(QObject* parent = nullptr);
  ~CNoteCol() override;

  // The typed field definitions shared by all notes.
  CScheduleExtraFieldDefCol* ExtraFields() const { return extraFields_; }
  // Set when a definition is added or removed; let False also clears every note's flag.
  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool dirty);
  // BeforeAdd (may cancel: nullptr), a new note with the text, ValidateAdd and AfterAdd.
  ElementPtr Add(const QString& sText);
  // Removes every note through Remove; notes whose removal the host cancelled go all the same,
  // without further events, and lose their Parent.
  void Clear();
  qint32 Count() const;
  // A number: 1 <= k <= Count. Any other key: False (no search by text).
  bool Exists(const QVariant& Key) const;
  // The very note held here.
  bool Exists(const CNoteEl* note) const;
  // A number is a position; any other key the first note of that text without regard to case. A
  // bad key is shown in the box and gives nullptr.
  ElementPtr Item(const QVariant& Key) const;
  // BeforeDelete (may cancel), ValidateDelete, then the removal and AfterDelete, unless the host
  // moved the note away during the events. A bad position is shown in the box.
  void Remove(qint32 Index);
  // Position of the last note added; 0 after a removal.
  qint32 NewIndex() const { return newIndex_; }

  using const_iterator = mv::detail::ElementList<CNoteEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

  // Library only: appends a note without event (Parent, extra-field values, key drawn again when
  // another note holds it). A note held by a collection is refused with error 5.
  ElementPtr AddObject(ElementPtr note);
  // Library only: position of the note with the key; 0 when none.
  qint32 GetUniqueIndex(qint32 key) const;
  // Library only: raise GoRefresh / AfterEdit unless SuppressEvents.
  void RaiseGoRefresh(qint32 Index);
  void GoAfterEdit(qint32 Index);
  // Library only: the owning control (GetParent).
  QObject* Parent();
  // Library only: while True GoRefresh and AfterEdit are not raised.
  bool SuppressEvents() const { return suppressEvents_; }
  void setSuppressEvents(bool value) { suppressEvents_ = value; }
  // Library only: the "Notes" element: "ExtraFields" (always), then every note, or only the note
  // whose UniqueKey the options' ItemKey names when it is set.
  void SaveToFile(XmlElement element, const CXMLNoteParameters& options) const;
  // Library only: reads the children of a "Notes" element: "Note" children are added (plain import
  // without events; with ItemKey set each is offered through BeforeDragFromFile and
  // AfterDragFromFile); "ExtraFields" merges definitions by name. More notes or definitions than
  // the limits above are refused with a clear error before any is read. True, or False after a
  // failure shown in the box. Notes added are appended to `added` when given.
  bool LoadFromFile(const XmlList<XmlElement>& children, const CXMLNoteParameters& options,
                    QList<ElementPtr>* added = nullptr);

  // Library only: kept up to date by the notes held here.
  void rekey(const CNoteEl* note, qint32 oldKey, qint32 newKey);
  qsizetype positionOf(const CNoteEl* note) const { return list_.positionOf(note); }

 signals:
  void BeforeAdd(bool& Cancel);
  void BeforeDelete(qint32 Index, bool& Cancel);
  void AfterAdd(qint32 NewIndex);
  void AfterDelete(qint32 LastIndex);
  void BeforeDragFromFile(const std::shared_ptr<CNoteEl>& Note, bool& Cancel);
  void AfterDragFromFile(const std::shared_ptr<CNoteEl>& Note);
  void ValidateAdd(qint32 Index);
  void ValidateDelete(qint32 Index);
  void GetParent(QObject*& MyParent);
  void GoRefresh(qint32 Index);
  void AfterEdit(qint32 Index);
  // Library only: Clear has ended and the store is empty, also of the notes whose removal the
  // host cancelled (those went without events).
  void Cleared();

 private:
  void onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition);
  void onDefinitionRemoved(qint32 index);
  void dropKey(const CNoteEl* note);

  mv::detail::ElementList<CNoteEl> list_{false};
  QHash<qint32, const CNoteEl*> keys_;
  CScheduleExtraFieldDefCol* extraFields_;
  qint32 newIndex_ = 0;
  bool isDirty_ = false;
  bool suppressEvents_ = false;
};
