#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class CScheduleCol;
class CScheduleEl;
class QLineEdit;
class QPlainTextEdit;
namespace mv {
class HideWatch;
}

// The text of an appointment a box edits.
enum class ItemText { DisplayText, Subject, Notes };

// The rules every box that edits an appointment's text in place keeps, whichever view lays it over
// the item (the grid, the month view, the day planner) and whichever text it edits:
// - A start asks the host (its Before event) and binds the box to the item; the item must be in
//   the view's collection, not read-only, not blacked out and the selected one, before the question
//   and again after it, since the host may remove, lock, reload or unselect it in its handler.
// - The box takes the text whole, whatever its length.
// - A save hides the box, then hands the host (its After event) what the box holds, or the item's
//   text as it stands when the user left the box alone (a box cannot always show a text as stored),
//   and stores it unless the host cancels: an untouched box changes nothing.
// - The box belongs to the item it was opened for: the text goes there whatever the selection is
//   meanwhile, and nowhere once that item left the collection, was made read-only or blacked out.
// - An open box closes, storing nothing, the moment its item leaves the collection (the host removed
//   it, cleared or reloaded the collection): no box stays open over an item that is gone.
// - An open box is saved the moment its view stops showing it: the view, a page of the host's it
//   stands on or the host's window hidden (a host may reload its items then), as when the view
//   lets go of its items, is resized or destroyed. A window the system minimises is no such end.
// The view keeps what differs: where the box goes, its delay, its keys and its colours.
template <class Box>
class ItemTextBox {
 public:
  // What the box needs of its view.
  struct View {
    // The collection the view edits; none while it has none.
    std::function<const CScheduleCol*()> items;
    // The item the view has selected now.
    std::function<std::shared_ptr<CScheduleEl>()> selected;
    std::function<void(qint32 index, bool& cancel)> before;
    std::function<void(qint32 index, QString& text, bool& cancel)> after;
    // Optional: right after a save hid the box, before the host hears of the text.
    std::function<void()> closed;
    // How the view saves its open box, reporting what fails (its SaveDisplayText), for a box its
    // view stops showing or whose item left; without one such a box is left as it is.
    std::function<void()> commit;
  };

  explicit ItemTextBox(View view);
  ~ItemTextBox();

  // The box, once it exists; without one nothing starts.
  void setBox(Box* box);
  Box* box() const { return box_; }
  // The box is shown.
  bool isOpen() const;

  // The item is in the collection, not read-only and not blacked out.
  bool editable(const CScheduleEl& item) const;
  // The item the box is bound to, as long as it may still be edited; none otherwise.
  std::shared_ptr<CScheduleEl> item() const;
  // Forgets the item without saving (a start called off, a box closed with Esc).
  void unbind() { item_.reset(); }

  // Asks the host whether the item's text may be edited, then has the view place the box (place
  // answers False when the item has no room for one) and fills it. False, with the box bound to
  // nothing, when the item may not be edited, the host refused or took the item away meanwhile.
  // The item is held through the question: the host's handler may reset what the caller read it from.
  bool start(std::shared_ptr<CScheduleEl> item, ItemText text, const std::function<bool()>& place);
  // Ends an open box and stores its text as said above; nothing for a box that is not open.
  void save();
  // Closes the box without saving.
  void cancel();

 private:
  View view_;
  Box* box_ = nullptr;
  // Calls the view's commit when the box is hidden along with an ancestor, or its item leaves.
  std::unique_ptr<mv::HideWatch> watch_;
  QMetaObject::Connection left_;
  std::weak_ptr<CScheduleEl> item_;
  ItemText text_ = ItemText::DisplayText;
};

extern template class ItemTextBox<QLineEdit>;
extern template class ItemTextBox<QPlainTextEdit>;
