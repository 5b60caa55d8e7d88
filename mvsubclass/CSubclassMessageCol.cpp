/*
 * Keeps an ordered list of message elements and a set of their numbers in step, so Exists answers
 * from the set without walking the list. Add and Remove change both before they emit Refresh, so a
 * slot sees the finished state. Positions are 1-based and checked before use.
 */
#include "mvsubclass/CSubclassMessageCol.h"

#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace mv {
namespace {

constexpr char kModule[] = "CSubclassMessageCol";

void checkPosition(int index, qsizetype count) {
  if (index < 1 || index > count) throw MvError(MvError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

}  // namespace

CSubclassMessageCol::CSubclassMessageCol(QObject* parent) : QObject(parent) {}

CSubclassMessageCol::Element CSubclassMessageCol::Add(int lMessage) {
  return reportErrors(kModule, "Add", Element{}, [&] {
    if (index_.contains(lMessage)) return Element{};
    auto element = std::make_shared<CSubclassMessageEl>(lMessage);
    items_.append(element);
    index_.insert(lMessage);
    newIndex_ = static_cast<int>(items_.size());
    emit Refresh();
    return element;
  });
}

void CSubclassMessageCol::Clear() {
  reportErrors(kModule, "Clear", [&] {
    // Position 1 is removed each time because the rest move down: with three elements, three calls
    // empty the list.
    for (qsizetype n = items_.size(); n > 0; --n) Remove(1);
  });
}

int CSubclassMessageCol::Count() const { return static_cast<int>(items_.size()); }

bool CSubclassMessageCol::Exists(int lMessage) const { return index_.contains(lMessage); }

CSubclassMessageCol::Element CSubclassMessageCol::Item(int Index) const {
  return reportErrors(kModule, "Item", Element{}, [&] {
    checkPosition(Index, items_.size());
    return items_.at(Index - 1);
  });
}

void CSubclassMessageCol::Remove(int Index) {
  reportErrors(kModule, "Remove", [&] {
    checkPosition(Index, items_.size());
    // The number is read from the element, so this must come before removeAt.
    index_.remove(items_.at(Index - 1)->Message());
    items_.removeAt(Index - 1);
    newIndex_ = 0;
    emit Refresh();
  });
}

}  // namespace mv
