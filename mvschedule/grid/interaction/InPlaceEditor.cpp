/*
 * Lays an edit box over the selected item's text and hands the result back to the item.
 * StartEditBox binds the item in text_ and starts a timer; onTimer tests the conditions again and
 * only then shows the box. Losing the focus or a double-click in the box leads to SaveDisplayText,
 * while cancel drops what was typed. The bound item is kept in text_ alone, so item, isOpen and
 * callOff read one state. attach has to run before a box can open, since it gives text_ its widget
 * and installs the event filters.
 */
#include "mvschedule/grid/interaction/InPlaceEditor.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "platform/ClockTimer.h"
#include "platform/ColorRef.h"
#include "platform/ControlSupport.h"

namespace {

// Kept free at both ends of the item, so the box starts 18 further right and loses 36 of its
// width.
constexpr qint32 kActivityIconRoom = 18;

}  // namespace

// The callbacks look up the collection and the selection at each call, so text_ keeps no copy that
// could go stale. Its commit goes through SaveDisplayText to get the error reporting there.
InPlaceEditor::InPlaceEditor(ScheduleContext& context)
    : d_(context),
      text_({.items = [this] { return d_.items.get(); },
             .selected = [this] { return d_.state.selection.SelectedItem.lock(); },
             .before = [this](qint32 index, bool& cancel) { d_.events.raise<&Schedule::BeforeEditText>(index, cancel); },
             .after =
                 [this](qint32 index, QString& text, bool& cancel) {
                   d_.events.raise<&Schedule::AfterEditText>(index, text, cancel);
                 },
             .closed = {},
             .commit = [this] { SaveDisplayText(); }}) {}

void InPlaceEditor::attach() {
  if (d_.inPlaceEdit) QObject::connect(d_.inPlaceEdit, &mv::ClockTimer::timeout, &d_.q, [this] { onTimer(); });
  text_.setBox(d_.txtBox);
  if (!d_.txtBox) return;
  d_.txtBox->installEventFilter(this);
  // Qt delivers mouse events of a text edit to its viewport but focus events to the widget itself,
  // so both need the filter.
  d_.txtBox->viewport()->installEventFilter(this);
}

// Shown by us, also while the surface under it is hidden by a view switch or a print.
bool InPlaceEditor::isOpen() const { return text_.isOpen(); }

std::shared_ptr<CScheduleEl> InPlaceEditor::item() const { return text_.item(); }

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (!d_.txtBox) return false;
  if (watched == d_.txtBox && event->type() == QEvent::FocusOut) {
    // Another window taking the activation, or the box's own context menu, is no leaving.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) SaveDisplayText();
    return false;
  }
  if (watched == d_.txtBox->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    doubleClicked(*static_cast<QMouseEvent*>(event));
    // The event is consumed: the box would otherwise go on to select a word after its text was
    // already saved.
    return true;
  }
  return false;
}

// Works out the geometry from the item's first box and sets it only when there is room. With time
// running down, no bar and a timed item, a box of 100 to 200 across and 50 to 90 down gives margin
// 1, top 55, width 97 and height 30.
bool InPlaceEditor::place(CScheduleEl& item) {
  const auto box = item.Coordinates().FirstObject();
  if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return false;
  Schedule& q = d_.q;
  const bool across = isTimeTopView(d_.viewMode());
  const bool band = item.IsEvent() || item.IsActivity();
  qint32 margin = 5;
  qint32 top = box->Top() + 1;
  if (!across) {
    const bool providers = q.SelTab() == 2;
    const bool bar = providers ? d_.providers && d_.providers->Exists(item.Provider())
                               : d_.categories && d_.categories->Exists(item.Category());
    if (bar)
      margin = providers ? q.ProviderBarWidth() : q.CategoryBarWidth();
    else
      margin = band ? 2 : 1;
    top = box->Top() + 5;
  }
  const qint32 icon = item.IsActivity() && !item.IsEvent() ? kActivityIconRoom : 0;
  // With time along the top the margin is taken off three times, so a box 100 wide leaves 84 at
  // margin 5.
  const qint32 width = box->Right() - box->Left() - 2 * margin - 2 * icon - 1 - (across ? margin : 0);
  if (width < kMinimumSize) return false;
  qint32 height = box->Bottom() - box->Top() - (across ? 2 : 10);
  // An item reaching below the screen gets a box cut at the lower edge; if too little is left, the
  // test below refuses it.
  height = std::min(height, d_.state.layout.ScreenHeight - top);
  // Events and activities get the fixed height whatever the item's own height or the cut above
  // gave.
  if (band) height = kMinimumSize;
  if (height < kMinimumSize) return false;
  d_.txtBox->setGeometry(box->Left() + margin + icon, top, width, height);
  d_.txtBox->setFont(d_.font(FontRole::Font));
  return true;
}

void InPlaceEditor::callOff() {
  // An open box keeps its binding, or the text being typed would lose its item.
  if (isOpen()) return;
  if (d_.inPlaceEdit) d_.inPlaceEdit->stop();
  text_.unbind();
}

void InPlaceEditor::StartEditBox() {
  // A resize still marked as under way ends here, whatever else happens.
  const auto endResize = qScopeGuard([&] {
    // This runs after the body, which therefore still sees IsResizing and refuses the start; the
    // next call finds it cleared.
    if (!d_.state.resize.IsResizing) return;
    d_.state.resize.IsResizing = false;
    d_.state.resize.Item.reset();
    d_.tips().HideToolTip();
  });
  mv::reportErrors("Schedule", "StartEditBox", [&] {
    Schedule& q = d_.q;
    if (!d_.txtBox || isOpen()) return;
    // A new start, refused or not, replaces one still waiting.
    callOff();
    if (!q.AllowInPlaceEdit() || !q.AllowEdit() || d_.state.resize.IsResizing) return;
    const std::shared_ptr<CScheduleEl> item = d_.state.selection.SelectedItem.lock();
    const ItemText text = q.TextDisplay() == ttdcSubject ? ItemText::Subject : ItemText::DisplayText;
    if (text_.start(item, text, [&] { return place(*item); })) d_.inPlaceEdit->start();
  });
}

void InPlaceEditor::onTimer() {
  mv::reportErrors("Schedule", "Timer4_Timer", [&] {
    // Stopped before any test, so one start shows the box at most once.
    d_.inPlaceEdit->stop();
    const std::shared_ptr<CScheduleEl> item = this->item();
    // The host may have locked the item since the click (in ScheduleItemClick, say).
    if (!d_.q.AllowInPlaceEdit() || !d_.q.AllowEdit() || d_.state.mouse.ItemDoubleClicked || !item) {
      text_.unbind();
      return;
    }
    d_.q.setSelectedItem(item);
    QPalette palette = d_.txtBox->palette();
    palette.setColor(QPalette::Base, mv::ColorRef::toQColor(item->BackColor(), palette));
    palette.setColor(QPalette::Text, mv::ColorRef::toQColor(d_.q.ForeColor(), palette));
    d_.txtBox->setPalette(palette);
    d_.txtBox->show();
    d_.txtBox->raise();
    mv::ignoreErrors([&] { d_.txtBox->setFocus(Qt::OtherFocusReason); });
  });
}

void InPlaceEditor::SaveDisplayText() {
  mv::reportErrors("Schedule", "SaveDisplayText", [&] { text_.save(); });
}

void InPlaceEditor::doubleClicked(const QMouseEvent& event) {
  // Fetched before the save, so the double-click has its item even if the save ends the binding.
  const std::shared_ptr<CScheduleEl> item = this->item();
  // What was typed reaches the item before its editor shows it.
  SaveDisplayText();
  // Index 0 means the item is no longer in the collection, which a handler of AfterEditText can
  // bring about.
  if (!item || item->Index() == 0) return;
  d_.mouse().doubleClickItem(item->Index(), mv::controls::buttonCode(event.button()),
                             mv::controls::shiftCode(event.modifiers()));
}

void InPlaceEditor::cancel() {
  // The edit is dropped before the focus moves, because a focus-out reaching eventFilter calls
  // SaveDisplayText and would save a text still bound.
  text_.cancel();
  if (d_.picScreen) mv::ignoreErrors([&] { d_.picScreen->setFocus(); });
}
