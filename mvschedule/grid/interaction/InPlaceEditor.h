#pragma once

#include <QObject>
#include <memory>

class CScheduleEl;
class ScheduleContext;

// The edit box (txtBox) laid over the selected item's text: prepared by F2 or a click on an item
// (StartEditBox), shown 300 ms later (Timer4) unless the click became a double-click, and committed
// by leaving it, by Enter with Shift, Ctrl or Alt, by a press on the grid or a change of the
// selection (SaveDisplayText). It edits DisplayText, or Subject with TextDisplay ttdcSubject. The
// box belongs to the item it was opened for: the text goes to that item even when the selection
// has moved meanwhile, and nowhere when that item has left the collection. Esc closes it without
// saving. No box opens over an item too narrow or too low (under 13 pixels) for one.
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
  // The box is shown.
  bool isOpen() const;
  // The item the box edits (or will, once Timer4 fires); none when none is bound.
  std::shared_ptr<CScheduleEl> item() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onTimer();
  // Places the box over the item's first box; False when the item has no room for one.
  bool place(CScheduleEl& item);

  ScheduleContext& d_;
};
