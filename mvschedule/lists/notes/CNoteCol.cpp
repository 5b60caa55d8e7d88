/*
 * Keeps the notes in two structures that must agree: list_ holds the order and the 1-based
 * positions, keys_ leads from a UniqueKey to its note. Add and LoadFromFile both bring notes in
 * through AddObject, Remove and Clear take them out, and rekey follows a key that changes while
 * its note is held. Definitions added to or removed from extraFields_ are carried over to the
 * values of the held notes. The owner is reached through signals, by which it can cancel, follow
 * or redraw.
 */
#include "mvschedule/lists/notes/CNoteCol.h"

#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/xml/CXMLNoteParameters.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kModule = "CNoteCol";

bool named(const QString& name, const char* expected) {
  return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Only numbers are positions: a text, even one of digits, is never taken for one.
std::optional<qint32> positionKey(const QVariant& key) {
  // The stored type decides, not whether the value converts: a QVariant holding the text "3" would
  // convert to 3 and hide a note of that text from Item.
  switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
      return mv::model::toLong(key);
    default:
      return std::nullopt;
  }
}

// With 100001 notes the text reads "The file holds 100001 notes; at most 100000 are read."
mv::MvError tooMany(const char* what, qint64 count, qint64 limit) {
  return mv::MvError::plain(QStringLiteral("The file holds %1 %2; at most %3 are read.")
                                .arg(count)
                                .arg(QLatin1String(what))
                                .arg(limit));
}

}  // namespace

CNoteCol::CNoteCol(QObject* parent) : QObject(parent), extraFields_(new CScheduleExtraFieldDefCol(this)) {
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterAdd, this, &CNoteCol::onDefinitionAdded);
  connect(extraFields_, &CScheduleExtraFieldDefCol::AfterRemove, this, &CNoteCol::onDefinitionRemoved);
}

CNoteCol::~CNoteCol() {
  mv::ignoreErrors([&] {
    // extraFields_ is a child object, deleted only in the QObject base destructor when list_ and
    // keys_ are already gone, so its signals are cut off first.
    disconnect(extraFields_, nullptr, this, nullptr);
    for (const ElementPtr& note : list_.takeAll()) note->setParent(nullptr);
  });
  emit Cleared();
}

void CNoteCol::setIsDirty(bool dirty) {
  mv::reportErrors(kModule, "IsDirty [Let]", [&] {
    // True touches the collection's own flag only. A note edited through its setters marks itself
    // and not the collection, so whoever looks for text edits must ask the notes too.
    if (!dirty) {
      mv::reportErrors(kModule, "ClearDirty", [&] {
        for (const ElementPtr& note : list_) note->setIsDirty(false);
      });
    }
    isDirty_ = dirty;
  });
}

CNoteCol::ElementPtr CNoteCol::Add(const QString& sText) {
  return mv::reportErrors(kModule, "Add", ElementPtr(), [&] {
    bool cancel = false;
    emit BeforeAdd(cancel);
    if (cancel) return ElementPtr();
    auto note = std::make_shared<CNoteEl>();
    note->setParent(this);
    note->setText(sText);
    AddObject(note);
    newIndex_ = Count();
    emit ValidateAdd(newIndex_);
    emit AfterAdd(newIndex_);
    return note;
  });
}

CNoteCol::ElementPtr CNoteCol::AddObject(ElementPtr note) {
  return mv::reportErrors(kModule, "AddObject", ElementPtr(), [&] {
    if (!note) return ElementPtr();
    // Refused before setParent, so the note keeps the Parent it has.
    if (note->slotHeld()) throw mv::detail::heldElsewhere();
    note->setParent(this);
    SetupExtraFields(note->ExtraFields(), extraFields_);
    // A second note of one key would make drops and single-note exports pick the wrong one.
    while (keys_.contains(note->UniqueKey())) note->setUniqueKey(Globals::GetRandomNumber());
    // The key is settled before the note enters list_: until then setUniqueKey finds it at
    // position 0 and leaves keys_ alone, and the insert below records just the final key.
    list_.append(note);
    keys_.insert(note->UniqueKey(), note.get());
    return note;
  });
}

void CNoteCol::dropKey(const CNoteEl* note) {
  auto it = keys_.find(note->UniqueKey());
  // The entry goes only if it points to this very note; another note's entry under the same key
  // stays.
  if (it != keys_.end() && it.value() == note) keys_.erase(it);
}

void CNoteCol::rekey(const CNoteEl* note, qint32 oldKey, qint32 newKey) {
  auto it = keys_.find(oldKey);
  if (it != keys_.end() && it.value() == note) keys_.erase(it);
  // QHash::insert replaces what stands under newKey, so the caller must bring a key that no other
  // held note has.
  keys_.insert(newKey, note);
}

void CNoteCol::Remove(qint32 Index) {
  mv::model::reportWithKey(kModule, "Remove", "Index: ", Index, 0, [&] {
    if (!list_.contains(Index)) throw mv::model::subscriptOutOfRange();
    const ElementPtr note = list_.at(Index);
    bool cancel = false;
    emit BeforeDelete(Index, cancel);
    if (cancel) return 0;
    emit ValidateDelete(Index);
    // The handlers may have changed the list. If one of them removed note 1 while note 3 was being
    // deleted, that note now stands at 2 and position 3 is another note or none, so nothing more
    // is taken out.
    if (!list_.contains(Index) || list_.at(Index) != note) return 0;
    dropKey(note.get());
    list_.takeAt(Index);
    note->setParent(nullptr);
    newIndex_ = 0;
    emit AfterDelete(Index);
    return 0;
  });
}

void CNoteCol::Clear() {
  mv::reportErrors(kModule, "Clear", [&] {
    // A cancelled removal leaves its note at position 1, where the next round asks about it again.
    // Counting n down from the first Count keeps this finite: with 3 notes and a host that cancels
    // each time, Remove runs 3 times and takeAll below empties the list.
    for (qint32 n = Count(); n > 0 && Count() > 0; --n) Remove(1);
    keys_.clear();
    for (const ElementPtr& note : list_.takeAll()) note->setParent(nullptr);
  });
  emit Cleared();
}

qint32 CNoteCol::Count() const { return static_cast<qint32>(list_.size()); }

bool CNoteCol::Exists(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Exists", false, [&] {
    const std::optional<qint32> position = positionKey(Key);
    return position && list_.contains(*position);
  });
}

bool CNoteCol::Exists(const CNoteEl* note) const { return note && list_.positionOf(note) > 0; }

CNoteCol::ElementPtr CNoteCol::Item(const QVariant& Key) const {
  return mv::model::reportWithKey(kModule, "Item", "Index: ", Key, ElementPtr(), [&] {
    if (const std::optional<qint32> position = positionKey(Key)) {
      if (!list_.contains(*position)) throw mv::model::subscriptOutOfRange();
      return list_.at(*position);
    }
    // An invalid QVariant turns into an empty text here and so finds the first note without text.
    const QString text = Key.toString();
    for (const ElementPtr& note : list_) {
      if (note->Text().compare(text, Qt::CaseInsensitive) == 0) return note;
    }
    throw mv::model::subscriptOutOfRange();
  });
}

qint32 CNoteCol::GetUniqueIndex(qint32 key) const {
  return mv::reportErrors(kModule, "GetUniqueIndex", 0, [&] {
    auto it = keys_.constFind(key);
    return it == keys_.constEnd() ? 0 : static_cast<qint32>(list_.positionOf(it.value()));
  });
}

void CNoteCol::RaiseGoRefresh(qint32 Index) {
  mv::reportErrors(kModule, "GoRefresh", [&] {
    if (!suppressEvents_) emit GoRefresh(Index);
  });
}

void CNoteCol::GoAfterEdit(qint32 Index) {
  mv::reportErrors(kModule, "GoAfterEdit", [&] {
    if (!suppressEvents_) emit AfterEdit(Index);
  });
}

QObject* CNoteCol::Parent() {
  return mv::reportErrors(kModule, "Parent", static_cast<QObject*>(nullptr), [&] {
    QObject* owner = nullptr;
    // The owner is written through the reference during the emit, so the slot must be connected
    // directly; with none connected the result stays nullptr.
    emit GetParent(owner);
    return owner;
  });
}

void CNoteCol::onDefinitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterAdd", [&] {
    if (!definition) return;
    AddExtraFieldValueToEach(list_, *definition);
    isDirty_ = true;
    RaiseGoRefresh(0);
  });
}

void CNoteCol::onDefinitionRemoved(qint32 index) {
  mv::reportErrors(kModule, "m_ExtraFields_AfterRemove", [&] {
    RemoveExtraFieldValueFromEach(list_, index);
    isDirty_ = true;
    RaiseGoRefresh(0);
  });
}

void CNoteCol::SaveToFile(XmlElement element, const CXMLNoteParameters& options) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    XmlList<XmlElement> children = element.Children();
    // Definitions are written ahead of the notes because LoadFromFile goes through the children in
    // order, and the values of a note look up their definitions by name.
    extraFields_->SaveToFile(children.Add(QString()));
    element.setName(QStringLiteral("Notes"));
    if (!options.ItemKey().isEmpty()) {
      const qint32 position = GetUniqueIndex(mv::model::readLong(options.ItemKey()));
      // A key that no held note has gives position 0, and the element then holds the definitions
      // alone.
      if (position > 0) list_.at(position)->SaveToFile(children.Add(QString()));
      return;
    }
    for (const ElementPtr& note : list_) note->SaveToFile(children.Add(QString()));
  });
}

bool CNoteCol::LoadFromFile(const XmlList<XmlElement>& children, const CXMLNoteParameters& options,
                            QList<ElementPtr>* added) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    qint64 notes = 0;
    qint64 definitions = 0;
    for (const XmlElement& child : children) {
      if (named(child.Name(), "note")) {
        ++notes;
      } else if (named(child.Name(), "extrafields")) {
        definitions += child.Children().Count();
      }
    }
    // Exactly 100000 notes still pass. The limit counts what this file brings, not what the
    // collection already holds.
    if (notes > kMaxNotesPerFile) throw tooMany("notes", notes, kMaxNotesPerFile);
    if (definitions > kMaxDefinitionsPerFile) throw tooMany("extra-field definitions", definitions, kMaxDefinitionsPerFile);

    const bool dropped = !options.ItemKey().isEmpty();
    bool read = true;
    for (const XmlElement& child : children) {
      if (named(child.Name(), "note")) {
        auto note = std::make_shared<CNoteEl>();
        // The values find their definitions through the collection before the note is in it.
        note->setParent(this);
        // A note that fails to read in full is still offered and added; the failure only turns the
        // result False, and the children after it are read as well.
        read &= note->LoadFromFile(child);
        if (dropped) {
          bool cancel = false;
          emit BeforeDragFromFile(note, cancel);
          if (cancel) {
            note->setParent(nullptr);
            continue;
          }
        }
        // A note that AddObject did not take is neither listed in added nor announced.
        if (!AddObject(note)) continue;
        if (added) added->append(note);
        if (dropped) emit AfterDragFromFile(note);
      } else if (named(child.Name(), "extrafields")) {
        // Definitions are merged by name, so the values of the notes already here stay theirs.
        read &= extraFields_->LoadFromFile(child);
      }
    }
    return read;
  });
}
