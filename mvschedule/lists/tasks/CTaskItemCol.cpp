/*
 * Keeps the text cells of one task in step with its columns and moves them to and from XML. A new
 * text is stored in the cell, which reports its position to the collection, and the collection
 * passes it on to the owning task; SkipUpdate cuts that path at the cell. Cells are shared
 * pointers but point back to the collection with a plain pointer, so taking a cell out of the list
 * also sets that pointer to null.
 */
#include "mvschedule/lists/tasks/CTaskItemCol.h"

#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace {

mv::MvError outOfRange() { return mv::MvError(mv::MvError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range")); }

// SkipUpdate on for a reshape, back to what it was on every way out.
class SkipUpdates {
 public:
  explicit SkipUpdates(CTaskItemCol& cells) : cells_(cells), was_(cells.SkipUpdate()) { cells.setSkipUpdate(true); }
  ~SkipUpdates() { cells_.setSkipUpdate(was_); }

 private:
  CTaskItemCol& cells_;
  bool was_;
};

}  // namespace

void CTaskItemEl::setText(const QString& text) {
  // The old text is not compared, so setting the same text again is reported too.
  text_ = text;
  if (parent_ && !parent_->SkipUpdate()) parent_->GoRefresh(Index());
}

bool CTaskItemEl::SkipUpdate() const { return parent_ && parent_->SkipUpdate(); }

void CTaskItemEl::SaveToFile(XmlElement element) const {
  mv::reportErrors("CTaskItemEl", "SaveToFile", [&] {
    element.setName(QStringLiteral("TaskItem"));
    element.Children().Add(QStringLiteral("Text"), text_);
  });
}

bool CTaskItemEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors("CTaskItemEl", "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      if (child.Name().toLower() == u"text") setText(child.Text());
    }
    return true;
  });
}

CTaskItemCol::~CTaskItemCol() {
  skipUpdate_ = true;
  // A caller may still hold a cell, and its parent pointer must not outlive this collection.
  for (const ElementPtr& cell : list_.takeAll()) cell->setParent(nullptr);
}

CTaskItemCol::ElementPtr CTaskItemCol::Item(qint32 Index) const {
  return mv::reportErrors("CTaskItemCol", "Item", ElementPtr(), [&] {
    if (!list_.contains(Index)) throw outOfRange();
    return list_.at(Index);
  });
}

CTaskItemCol::ElementPtr CTaskItemCol::Add(const QString& text) {
  auto cell = std::make_shared<CTaskItemEl>();
  cell->setParent(this);
  // The text is set before the cell joins the list, so the report names position 0.
  cell->setText(text);
  list_.append(cell);
  newIndex_ = Count();
  return cell;
}

void CTaskItemCol::Remove(qint32 position) {
  mv::reportErrors("CTaskItemCol", "Remove", [&] {
    if (!list_.contains(position)) throw outOfRange();
    list_.takeAt(position)->setParent(nullptr);
    newIndex_ = 0;
  });
}

void CTaskItemCol::Clear() {
  for (const ElementPtr& cell : list_.takeAll()) cell->setParent(nullptr);
  newIndex_ = 0;
}

void CTaskItemCol::ClearText() {
  for (const ElementPtr& cell : list_) cell->setText(QString());
}

void CTaskItemCol::CopyItems(const CTaskItemCol* other) {
  if (!other) return;
  const qint32 count = qMin(other->Count(), Count());
  for (qint32 k = 1; k <= count; ++k) list_.at(k)->setText(other->list_.at(k)->Text());
}

void CTaskItemCol::UpdateSubItems(qint32 columnCount) {
  if (Count() == columnCount) return;
  // Add sets a text and would report each new cell; going from 2 to 5 columns would mean three
  // reports.
  SkipUpdates skip(*this);
  while (Count() < columnCount) Add(QString());
  while (Count() > columnCount) list_.takeAt(list_.size())->setParent(nullptr);
}

void CTaskItemCol::GoRefresh(qint32 position) {
  if (parent_) parent_->cellChanged(position);
}

void CTaskItemCol::SaveToFile(XmlElement element) const {
  mv::reportErrors("CTaskItemCol", "SaveToFile", [&] {
    element.setName(QStringLiteral("TaskItems"));
    XmlList<XmlElement> children = element.Children();
    for (const ElementPtr& cell : list_) cell->SaveToFile(children.Add(QString()));
  });
}

bool CTaskItemCol::LoadFromFile(const XmlList<XmlElement>& children, bool create) {
  return mv::reportErrors("CTaskItemCol", "LoadFromFile", false, [&] {
    qint32 k = 0;
    for (const XmlElement& child : children) {
      ++k;
      if (k > Count()) {
        // Without create, four children against two cells end the loop at the third child, and the
        // result is still True.
        if (!create || k > kMaxCells) break;
        // This covers only the append: it ends with the block, so the text read below is reported
        // again.
        SkipUpdates skip(*this);
        Add(QString());
      }
      list_.at(k)->LoadFromFile(child);
    }
    return true;
  });
}
