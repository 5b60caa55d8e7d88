/*
 * Keeps an ordered list of categories with positions starting at 1, and tells listeners when it
 * changes. Additions from code and from a file both go through Add, so the cap, the name check and
 * CatAdded apply to both; removals meet in removeAt. Bad names and a full collection throw to the
 * caller of Add, whereas a bad key in Remove or setIndex ends in reportErrors. A category reports
 * its own changes by emitting GoRefresh on this object, which SuppressEvents does not hold back.
 */
#include "mvschedule/model/resources/CCategoryCol.h"

#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlChars.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"
#include "platform/ErrorBoxBatch.h"
#include "platform/MvError.h"

namespace {
constexpr const char* kModule = "CCategoryCol";
}

CCategoryCol::CCategoryCol(QObject* parent) : QObject(parent), name_(LoadResString(309)) {}

CCategoryCol::~CCategoryCol() {
  // An exception must not leave a destructor, so failures while emptying the list are swallowed.
  mv::ignoreErrors([&] { categories_.list.takeAll(); });
}

CCategoryCol::ElementPtr CCategoryCol::FindByID(qint32 Key) const {
  return categories_.findBy(Key, &CCategoryEl::Id, kModule, "FindByID");
}

CCategoryCol::ElementPtr CCategoryCol::FindByItemData(qint32 Key) const {
  return categories_.findBy(Key, &CCategoryEl::ItemData, kModule, "FindByItemData");
}

bool CCategoryCol::IsDirty() const {
  // The collection needs a flag of its own because a removal or a move leaves no category behind
  // to carry the change.
  if (isDirty_) return true;
  for (const ElementPtr& category : categories_.list) {
    if (category->IsDirty()) return true;
  }
  return false;
}

void CCategoryCol::setIsDirty(bool dirty) {
  isDirty_ = dirty;
  if (dirty) return;
  // IsDirty also asks the categories, so clearing the collection's flag alone could still leave it
  // reporting true.
  for (const ElementPtr& category : categories_.list) category->setIsDirty(false);
}

void CCategoryCol::setName(const QString& name) {
  if (name_ == name) return;
  // Saved as it is, in the property bag and in every item's category groups: what no file keeps
  // is refused here, where the name comes in.
  if (const std::optional<mv::xml::UnsavableCharacter> c = mv::xml::firstCharacterNoTextKeeps(name))
    throw mv::MvError::plain(
        QStringLiteral("The name can not hold the character %1.").arg(mv::xml::characterCode(c->character)));
  name_ = name;
  slotNameChanged();
  emit GoRefresh();
}

mv::MvError CCategoryCol::maxCountError() {
  return mv::MvError::plain(QStringLiteral("The maximum number of categories is %1!").arg(kMaxCategoryCount));
}

CCategoryCol::ElementPtr CCategoryCol::Add(const QString& sName, quint32 lColor) {
  // Tested before the name, so a full collection reports the cap even when the name is bad too.
  if (Count() >= kMaxCategoryCount) throw maxCountError();
  const QString name = mv::detail::checkedResourceName(sName);
  auto category = std::make_shared<CCategoryEl>();
  // With the parent set first, setName and setColor already emit GoRefresh here, before the
  // category is in the list; a listener then still sees the old Count.
  category->setParent(this);
  category->setName(name);
  category->setColor(lColor);
  category->setIsDirty(true);
  categories_.list.append(category);
  isDirty_ = true;
  if (!suppressEvents_) emit CatAdded();
  // Set after CatAdded, so a handler of that signal still reads the previous NewIndex.
  newIndex_ = Count();
  return category;
}

CCategoryCol::ElementPtr CCategoryCol::AddObject(ElementPtr category, qint32 position) {
  // Tested before setParent, so a refused category keeps the parent it has.
  if (category->slotHeld()) throw mv::detail::heldElsewhere();
  category->setParent(this);
  categories_.place(category, position);
  return category;
}

void CCategoryCol::Clear() {
  if (!suppressEvents_) {
    // A CatRemoved handler may change the list. Counting down from the initial Count keeps a
    // handler that adds categories from prolonging the loop, and testing Count again stops it
    // early when a handler removed some. Whatever is left goes with takeAll.
    for (qint32 n = Count(); n > 0 && Count() > 0; --n) removeAt(1);
  }
  categories_.list.takeAll();
}

qint32 CCategoryCol::Count() const { return categories_.count(); }

bool CCategoryCol::Exists(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Exists", false, [&] { return categories_.index(Key) > 0; });
}

CCategoryCol::ElementPtr CCategoryCol::Item(const QVariant& Key) const {
  return categories_.item(Key, kModule, nullptr);
}

qint32 CCategoryCol::Index(const QVariant& Key) const {
  return mv::reportErrors(kModule, "Index [Get]", 0, [&] { return categories_.index(Key); });
}

void CCategoryCol::setIndex(const QVariant& Key, qint32 value) {
  mv::reportErrors(kModule, "Index [Let]", [&] {
    if (categories_.moveTo(Key, value)) {
      isDirty_ = true;
      emit GoRefresh();
    }
  });
}

CCategoryCol::ElementPtr CCategoryCol::Rename(const QVariant& Key, const QString& NewName) {
  // Both name checks stand outside reportErrors so that their errors reach the caller, and before
  // the test for 0, so an unsavable name raises even when the key names no category.
  const qint32 position = categories_.renamePosition(Key, NewName);
  mv::detail::checkSavableName(NewName);
  if (position == 0) return nullptr;
  return mv::reportErrors(kModule, "Rename", ElementPtr(), [&] {
    ElementPtr category = categories_.list.at(position);
    category->setName(NewName);
    return category;
  });
}

void CCategoryCol::Remove(const QVariant& Key) {
  mv::reportErrors(kModule, "Remove", [&] {
    const qint32 position = categories_.removalPosition(Key);
    if (!categories_.list.contains(position)) throw mv::model::subscriptOutOfRange();
    removeAt(position);
  });
}

// Expects a valid position. The parent is cleared because others may still share the category, and
// its later changes must not refresh a collection it has left.
void CCategoryCol::removeAt(qint32 position) {
  categories_.list.takeAt(position)->setParent(nullptr);
  isDirty_ = true;
  if (!suppressEvents_) emit CatRemoved();
  newIndex_ = 0;
}

void CCategoryCol::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("ScheduleCategories"));
    for (const ElementPtr& category : categories_.list) category->SaveToFile(element.Children().Add(QString()));
  });
}

bool CCategoryCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    // A category without "Name" keeps a random name, without "Color" colour 0. Past the cap, the
    // first category not read is reported with a count of the others.
    mv::ErrorBoxBatch batch;
    for (const XmlElement& child : children) {
      try {
        // Add refuses an empty name, so the new category needs a placeholder until the child's own
        // name replaces it.
        Add(Globals::RandomString(40), 0)->LoadFromFile(child);
      } catch (const std::exception& e) {
        // Caught inside the loop, so a child that Add refuses does not keep the following ones
        // from being tried.
        const auto [number, description] = mv::describeException(e);
        mv::showErrorBox(number, description, QString::fromLatin1(kModule), QStringLiteral("LoadFromFile"));
      }
    }
    return true;
  });
}
