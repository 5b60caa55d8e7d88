/*
 * Lays a text box over an appointment and carries one of its texts into the box and back. start
 * binds the box to an item after asking the host; save or cancel ends that binding. The hide watch
 * and the collection's AfterDelete both lead to the view's commit, which is expected to come back
 * to save.
 */
#include "mvschedule/grid/interaction/ItemTextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/EditedText.h"
#include "platform/HideWatch.h"

namespace {

QString read(const CScheduleEl& item, ItemText text) {
  switch (text) {
    case ItemText::Subject:
      return item.Subject();
    case ItemText::Notes:
      return item.Notes();
    case ItemText::DisplayText:
      break;
  }
  return item.DisplayText();
}

void write(CScheduleEl& item, ItemText text, const QString& value) {
  switch (text) {
    case ItemText::Subject:
      return item.setSubject(value);
    case ItemText::Notes:
      return item.setNotes(value);
    case ItemText::DisplayText:
      break;
  }
  item.setDisplayText(value);
}

}  // namespace

template <class Box>
ItemTextBox<Box>::ItemTextBox(View view)
    : view_(std::move(view)), watch_(std::make_unique<mv::HideWatch>([this] {
        if (view_.commit) view_.commit();
      })) {}

// Defined here because the header only declares HideWatch, and unique_ptr needs the full type to
// delete it.
template <class Box>
ItemTextBox<Box>::~ItemTextBox() = default;

template <class Box>
void ItemTextBox<Box>::setBox(Box* box) {
  box_ = box;
  watch_->watch(box_);
}

template <class Box>
bool ItemTextBox<Box>::isOpen() const {
  // isHidden() stays false when just an ancestor was hidden, so save still works when the watch
  // reports a hidden view.
  return box_ && !box_->isHidden();
}

template <class Box>
bool ItemTextBox<Box>::editable(const CScheduleEl& item) const {
  const CScheduleCol* items = view_.items();
  return items && item.Parent() == items && item.Index() != 0 && !item.ReadOnly() && !item.BlackOut();
}

template <class Box>
std::shared_ptr<CScheduleEl> ItemTextBox<Box>::item() const {
  std::shared_ptr<CScheduleEl> item = item_.lock();
  return item && editable(*item) ? item : nullptr;
}

template <class Box>
bool ItemTextBox<Box>::start(std::shared_ptr<CScheduleEl> item, ItemText text, const std::function<bool()>& place) {
  item_.reset();
  const auto stillEditable = [&] { return editable(*item) && view_.selected() == item; };
  if (!box_ || !item || !stillEditable()) return false;
  bool cancel = false;
  view_.before(item->Index(), cancel);
  if (cancel || !stillEditable() || !place()) return false;
  mv::loadText(box_, read(*item, text));
  item_ = item;
  text_ = text;
  QObject::disconnect(left_);
  // With the watch as context object the connection ends when it is destroyed. AfterDelete may
  // concern another item, hence the check that the bound one is no longer editable.
  left_ = QObject::connect(item->Parent(), &CScheduleCol::AfterDelete, watch_.get(), [this] {
    if (isOpen() && !this->item() && view_.commit) view_.commit();
  });
  return true;
}

template <class Box>
void ItemTextBox<Box>::save() {
  if (!isOpen()) return;
  // Unbound before hiding, but held locally for the rest of the save.
  const std::shared_ptr<CScheduleEl> item = item_.lock();
  item_.reset();
  // Hidden first, so the focus it loses meanwhile commits nothing twice.
  box_->hide();
  if (view_.closed) view_.closed();
  if (!item || !editable(*item)) return;
  QString text = mv::textToStore(box_, read(*item, text_));
  bool cancel = false;
  // The host may change the text through the reference; what it leaves there is stored.
  view_.after(item->Index(), text, cancel);
  if (!cancel) write(*item, text_, text);
}

template <class Box>
void ItemTextBox<Box>::cancel() {
  item_.reset();
  if (box_) box_->hide();
}

template class ItemTextBox<QLineEdit>;
template class ItemTextBox<QPlainTextEdit>;
