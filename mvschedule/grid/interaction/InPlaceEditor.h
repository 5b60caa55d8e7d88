#pragma once

#include <QObject>
#include <memory>

#include "mvschedule/grid/interaction/ItemTextBox.h"

class CScheduleEl;
class QMouseEvent;
class QPlainTextEdit;
class ScheduleContext;

// The edit box (txtBox) laid over the selected item's text: prepared by F2 or a click on an item
// (StartEditBox), shown 300 ms later (Timer4) unless the click became a double-click, and committed
// by leaving it, by Enter with Shift, Ctrl or Alt, by a press on the grid, a change of the
// selection, a view switch or a print (SaveDisplayText). It edits DisplayText, or Subject with
// TextDisplay ttdcSubject, under the rules of ItemTextBox (the item it was opened for, whole
// texts, an untouched box changing nothing). A box still waiting for its delay is called off by a
// refused or new start, another selection or a press on the grid, and does not open on an item
// made read-only or blacked out meanwhile. Esc closes it without saving. No box opens over an item
// too narrow or too low (under 13 pixels) for one. A double-click in the box commits it and acts
// as a double-click on its item.
class InPlaceEditor : public QObject {
 public:
  static constexpr qint32 kMinimumSize = 13;

  explicit InPlaceEditor(ScheduleContext& context);

  // Takes Timer4 and the box's focus and double-click, once the child widgets exist.
  void attach();
  void StartEditBox();
  void SaveDisplayText();
  // Esc in the box: closes it without AfterEditText.
  void cancel();
  // A box still waiting for its delay opens no more; an open box stays.
  void callOff();
  // The box is shown.
  bool isOpen() const;
  // The item the box edits (or will, once Timer4 fires); none when none is bound.
  std::shared_ptr<CScheduleEl> item() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onTimer();
  void doubleClicked(const QMouseEvent& event);
  // Places the box over the item's first box; False when the item has no room for one.
  bool place(CScheduleEl& item);

  ScheduleContext& d_;
  ItemTextBox<QPlainTextEdit> text_;
};
