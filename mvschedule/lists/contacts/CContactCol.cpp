/*
 * Holds contacts in a sorted store and, beside it, a hash from unique key to contact; the two must
 * change together. Positions count from 1, and 0 stands for "not found". Contacts enter through
 * AddObject, and single ones leave through RemoveAt; Add, Remove and a contact's own re-sorting
 * build on these two and differ in the signals around them. Handlers run in the middle of these
 * operations and may change the list, so the code checks the list again after some signals.
 */
#include "mvschedule/lists/contacts/CContactCol.h"

#include <QScopeGuard>

#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ListPosition.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

CContactCol::CContactCol(QObject* parent)
    : QObject(parent), extraFields_(std::make_unique<CScheduleExtraFieldDefCol>()) {
  // These two connections keep each contact's extra values parallel to the definitions: the value
  // at a position belongs to the definition at that position.
  connect(extraFields_.get(), &CScheduleExtraFieldDefCol::AfterAdd, this, &CContactCol::definitionAdded);
  connect(extraFields_.get(), &CScheduleExtraFieldDefCol::AfterRemove, this, &CContactCol::definitionRemoved);
}

CContactCol::~CContactCol() {
  // Callers may still share a contact after the collection is gone, so its plain back pointer has
  // to be cleared here.
  for (const ElementPtr& contact : store_.takeAll()) contact->setParent(nullptr);
}

bool CContactCol::IsDirty() const {
  bool dirty = false;
  store_.forEach([&](const ElementPtr& c) { dirty = dirty || c->IsDirty(); });
  return dirty;
}

void CContactCol::setIsDirty(bool value) {
  store_.forEach([&](const ElementPtr& c) { c->setIsDirty(value); });
}

// Key means a position here: with 3 contacts, 1 and 3 exist, 0 and 4 do not. Unique keys are
// looked up with GetUniqueIndex.
bool CContactCol::Exists(const QVariant& Key) const {
  if (const auto number = mv::model::numericValue(Key)) return *number >= 1 && *number <= Count();
  return false;
}

bool CContactCol::Exists(const CContactEl* contact) const { return store_.indexOf(contact) > 0; }

std::vector<CContactCol::ElementPtr> CContactCol::Contacts() const {
  std::vector<ElementPtr> all;
  all.reserve(std::size_t(Count()));
  store_.forEach([&](const ElementPtr& c) { all.push_back(c); });
  return all;
}

CContactCol::ElementPtr CContactCol::Item(qint32 Index) const {
  return mv::model::reportWithKey("CContactCol", "Item", "Index: ", Index, ElementPtr(), [&] {
    ListPosition::check(Index, std::size_t(Count()));
    return store_.at(Index);
  });
}

// Equal names are counted too. With "adams", "baker", "baker" held, "Baker" gives 3, and AddObject
// inserts at 4, behind its equals.
qint32 CContactCol::GetInsertIndex(const QString& name) const { return store_.countNotAfter(name.toLower()); }

CContactCol::ElementPtr CContactCol::AddObject(ElementPtr contact) {
  return mv::reportErrors("CContactCol", "AddObject", ElementPtr(), [&] {
    // The order matters: Index() needs both the parent and a place in the store, so the parent is
    // set first and ValidateAdd is raised last.
    contact->setParent(this);
    SetupExtraFields(contact->ExtraFields(), extraFields_.get());
    const qint32 n = GetInsertIndex(contact->Name());
    store_.insert(n + 1, contact);
    contact->uniqueKey_ = claimKey(contact.get(), contact->uniqueKey_);
    emit ValidateAdd(contact->Index());
    return contact;
  });
}

CContactCol::ElementPtr CContactCol::RemoveAt(qint32 position) {
  ListPosition::check(position, std::size_t(Count()));
  ElementPtr contact = store_.takeAt(position);
  // The hash holds plain pointers, so the entry must go with the contact. The parent stays set
  // because ReAdd puts the contact straight back.
  dropKey(contact.get());
  return contact;
}

// Must run while the contact still carries its old key, since dropKey finds the entry by it; the
// caller then stores the returned key. If A holds 7 and B asks for 7, A keeps it and B gets a
// random free one.
qint32 CContactCol::claimKey(CContactEl* contact, qint32 wanted) {
  dropKey(contact);
  qint32 key = wanted;
  // A key another contact here holds already is drawn again.
  for (auto it = keys_.constFind(key); it != keys_.constEnd() && it.value() != contact; it = keys_.constFind(key))
    key = Globals::GetRandomNumber();
  keys_.insert(key, contact);
  return key;
}

void CContactCol::dropKey(const CContactEl* contact) {
  auto it = keys_.find(contact->uniqueKey_);
  // A contact joining the list may carry a key that another contact holds; comparing the pointer
  // keeps that other entry in place.
  if (it != keys_.end() && it.value() == contact) keys_.erase(it);
}

CContactCol::ElementPtr CContactCol::Add(const QString& sFirstName, const QString& sMiddleName,
                                         const QString& sLastName) {
  return mv::reportErrors("CContactCol", "Add", ElementPtr(), [&]() -> ElementPtr {
    bool cancel = false;
    emit BeforeAdd(cancel);
    if (cancel) return nullptr;
    auto contact = CContactEl::create();
    // The contact has no parent yet, so setting the names only updates its sort key and nothing is
    // re-sorted.
    contact->setNameFirst(sFirstName);
    contact->setNameMiddle(sMiddleName);
    contact->setNameLast(sLastName);
    if (!AddObject(contact)) return nullptr;
    newIndex_ = contact->Index();
    // AddObject has already raised ValidateAdd once; during that first signal NewIndex() still
    // gave its previous value.
    emit ValidateAdd(newIndex_);
    emit AfterAdd(newIndex_);
    return contact;
  });
}

void CContactCol::Remove(qint32 Index, const QString& Prompt) {
  mv::model::reportWithKey("CContactCol", "Remove", "Index: ", Index, false, [&] {
    ListPosition::check(Index, std::size_t(Count()));
    // This shared pointer keeps the contact alive through the handlers and lets the code recognise
    // it afterwards.
    const ElementPtr contact = store_.at(Index);
    QString prompt = Prompt;
    bool cancel = false;
    emit BeforeDelete(Index, prompt, cancel);
    if (cancel) return false;
    // A prompt of spaces alone asks nothing, and the contact is removed without a question.
    prompt = prompt.trimmed();
    if (!prompt.isEmpty() &&
        mv::MsgBox(prompt, mv::pbYesNo | mv::piQuestion | mv::pdDefaultButton2, ResText(301)) != mv::prYes)
      return false;
    emit ValidateDelete(Index);
    // A handler that moved or removed the contact leaves it where it is now.
    if (Index > Count() || store_.at(Index) != contact) return false;
    contact->setParent(nullptr);
    RemoveAt(Index);
    newIndex_ = 0;
    emit AfterDelete(Index);
    return true;
  });
}

void CContactCol::Clear() {
  mv::reportErrors("CContactCol", "Clear", [&] {
    const qint32 count = Count();
    if (isTerminating_) {
      // On termination the contacts let go of their parent and extra data, and no delete signals
      // are raised for them.
      for (const ElementPtr& contact : store_.takeAll()) contact->Release();
      keys_.clear();
      suppressEvents_ = false;
      emit GoRefresh(0);
      return;
    }
    suppressEvents_ = true;
    clearing_ = true;
    const auto cleared = qScopeGuard([this] { clearing_ = false; });
    // Nothing is offered that could keep a contact: each leaves with its ValidateDelete and
    // AfterDelete, and its Parent is cleared.
    for (qint32 i = 0; i < count && Count() > 0; ++i) {
      emit ValidateDelete(1);
      // A ValidateDelete handler may have emptied the list itself.
      if (Count() == 0) break;
      RemoveAt(1)->setParent(nullptr);
      newIndex_ = 0;
      emit AfterDelete(1);
    }
    for (const ElementPtr& contact : store_.takeAll()) contact->setParent(nullptr);
    keys_.clear();
    suppressEvents_ = false;
    emit GoRefresh(0);
  });
}

qint32 CContactCol::GetUniqueIndex(qint32 uniqueKey) const {
  const auto it = keys_.constFind(uniqueKey);
  return it == keys_.constEnd() ? 0 : store_.indexOf(it.value());
}

// With "adams" and "clark" held, "b" gives 2 and "d" gives 0.
qint32 CContactCol::GetFirstByLetter(const QString& text) const {
  const QString wanted = text.toLower();
  for (qint32 i = 1; i <= Count(); ++i)
    if (QString::localeAwareCompare(store_.at(i)->Name().toLower(), wanted) >= 0) return i;
  return 0;
}

qint32 CContactCol::GetFirstInColumn(qint32 column) const {
  // Columns grow with the position, so the first card of a column is found by halving.
  qint32 lo = 1, hi = Count();
  // For columns 1, 1, 2, 3 and a search for 2, mid 2 moves lo to 3, mid 3 moves hi to 3, and the
  // answer is 3. An empty list skips the loop and gives 0.
  while (lo < hi) {
    const qint32 mid = lo + (hi - lo) / 2;
    if (store_.at(mid)->Column < column) lo = mid + 1;
    else hi = mid;
  }
  return lo <= Count() && store_.at(lo)->Column == column ? lo : 0;
}

qint32 CContactCol::GetMaxCol() const { return Count() == 0 ? 0 : store_.at(Count())->Column; }

qint32 CContactCol::HeaderExpandBoxClick(qint32 x, qint32 y) const {
  for (qint32 i = 1; i <= Count(); ++i) {
    const CContactEl& c = *store_.at(i);
    // The bounds are inclusive, so a box of zero width would still catch a click on its edge; the
    // last condition rules that out.
    if (x >= c.ExpandBoxLeft && x <= c.ExpandBoxRight && y >= c.ExpandBoxTop && y <= c.ExpandBoxBottom &&
        c.ExpandBoxRight > c.ExpandBoxLeft)
      return i;
  }
  return 0;
}

void CContactCol::RaiseGoRefresh(qint32 position) {
  if (!suppressEvents_) emit GoRefresh(position);
}

void CContactCol::GoAfterEdit(qint32 position) {
  if (!suppressEvents_) emit AfterEdit(position);
}

QObject* CContactCol::Parent() {
  QObject* parent = nullptr;
  // A listener fills in the pointer during the emit, so it must be connected directly. With no
  // listener the result is null.
  if (!suppressEvents_ && !isTerminating_) emit GetParent(parent);
  return parent;
}

void CContactCol::definitionAdded(const std::shared_ptr<CScheduleExtraFieldDefEl>& definition) {
  mv::reportErrors("CContactCol", "ExtraFields_AfterAdd", [&] {
    store_.forEach([&](const ElementPtr& c) {
      c->ExtraFields()->Add(EmptyExtraFieldValue(definition->DataType()), definition->DataType());
      c->setIsDirty(true);
    });
    RaiseGoRefresh(0);
  });
}

void CContactCol::definitionRemoved(qint32 index) {
  mv::reportErrors("CContactCol", "ExtraFields_AfterRemove", [&] {
    store_.forEach([&](const ElementPtr& c) {
      // A contact with fewer values than the removed position has nothing to drop.
      if (c->ExtraFields()->Count() >= index) c->ExtraFields()->Remove(index);
      c->setIsDirty(true);
    });
    RaiseGoRefresh(0);
  });
}
