/*
 * Builds, configures and takes down the Schedule control, whose working state lives in one
 * ScheduleContext that the relays, controllers and property bag work on. The constructor makes the
 * child widgets, hosted views, timers and collections, connects them, and then takes settings from
 * a property bag or from the design defaults. The public methods are thin and reach through the
 * context to the collections, the in-place editor or the hosted view shown. Terminate goes the
 * other way in a fixed order: it stores open text while the items still exist, then empties the
 * collections and cuts their connections.
 */
#include "mvschedule/grid/surface/Schedule.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "mvschedule/grid/interaction/AlarmClock.h"
#include "mvschedule/grid/interaction/CollectionRelays.h"
#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/interaction/KeyboardController.h"
#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/interaction/DropTarget.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/surface/HostedViewRelay.h"
#include "mvschedule/grid/surface/ImageList.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/grid/surface/SchedulePropertyBag.h"
#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/Printers.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/common/CIdNameCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "platform/ClockTimer.h"
#include "platform/DrawingGlobals.h"

namespace {

// The container's ambient font: the one the control's window would use.
QFont ambientFont(const QWidget& widget) { return widget.font(); }

// The timer comes back stopped, with its interval in milliseconds, and belongs to the owner as its
// Qt parent.
mv::ClockTimer* makeTimer(QObject* owner, const char* name, int interval) {
  auto* timer = new mv::ClockTimer(owner);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(interval);
  return timer;
}

}  // namespace

// Only traits such as italic or underline survive from the template, as family and size are
// replaced. A false bold keeps the template's own weight rather than clearing it. Without a
// template the result is Qt's default font, and bold and size are ignored.
QFont CloneFont(const QFont* templateFont, bool bold, qint32 size) {
  if (!templateFont) return QFont();
  QFont font(*templateFont);
  font.setFamily(QStringLiteral("Arial"));
  // Sizes below 1 mean the standard 10 points, so a call with size 0 gives Arial 10 and one with
  // 12 gives Arial 12.
  font.setPointSize(size < 1 ? 10 : size);
  if (bold) font.setBold(true);
  return font;
}

Schedule::Schedule(QWidget* parent) : Schedule(parent, nullptr) {}

Schedule::Schedule(const mv::PropertyBag& bag, QWidget* parent) : Schedule(parent, &bag) {}

// Both public constructors end here; a null bag marks a new control rather than a stored one. The
// order matters: widgets, views and collections must exist before the relays and controllers
// attach to them, and the settings come last.
Schedule::Schedule(QWidget* parent, const mv::PropertyBag* bag)
    : QWidget(parent), d_(std::make_unique<ScheduleContext>(*this)) {
  ScheduleContext& d = *d_;
  setObjectName(QStringLiteral("Schedule"));
  setFocusPolicy(Qt::StrongFocus);

  // Creation: every step runs even when an earlier one failed.
  mv::ignoreErrors([&] {
    // These raw pointers need no delete, as Qt parents own the widgets. The splitter, tip label
    // and edit box are children of the canvas and use its coordinates, while the scroll bars are
    // children of the control and lie beside it.
    d.picScreen = new ScheduleCanvas(this);
    auto* splitter = new QWidget(d.picScreen);
    splitter->setObjectName(QStringLiteral("picScroll"));
    splitter->setAutoFillBackground(true);
    QPalette black = splitter->palette();
    black.setColor(QPalette::Window, Qt::black);
    splitter->setPalette(black);
    splitter->setCursor(Qt::SplitHCursor);
    splitter->hide();
    d.picScroll = splitter;
    d.lblToolTip = new QLabel(d.picScreen);
    d.lblToolTip->setObjectName(QStringLiteral("lblToolTip"));
    d.lblToolTip->setFrameShape(QFrame::Box);
    d.lblToolTip->setTextFormat(Qt::PlainText);
    d.lblToolTip->setBackgroundRole(QPalette::ToolTipBase);
    d.lblToolTip->setForegroundRole(QPalette::ToolTipText);
    d.lblToolTip->setAutoFillBackground(true);
    d.lblToolTip->hide();
    d.txtBox = new QPlainTextEdit(d.picScreen);
    d.txtBox->setObjectName(QStringLiteral("txtBox"));
    d.txtBox->setFrameShape(QFrame::NoFrame);
    d.txtBox->hide();
    d.hScroll = new QScrollBar(Qt::Horizontal, this);
    d.hScroll->setObjectName(QStringLiteral("HScroll"));
    d.vScroll = new QScrollBar(Qt::Vertical, this);
    d.vScroll->setObjectName(QStringLiteral("VScroll"));
  });
  // The factory is read once for each control, so installing another later changes only controls
  // made after that. Each view has its own guard, so a month view that fails to build does not
  // cost the control its day planner.
  const HostedViewFactory& views = HostedViewFactory::current();
  mv::ignoreErrors([&] {
    if (views.month) d.month = views.month(this);
    if (d.month) d.month->widget()->hide();
  });
  mv::ignoreErrors([&] {
    if (views.dayPlanner) d.dayPlanner = views.dayPlanner(this);
    if (d.dayPlanner) {
      d.dayPlanner->widget()->hide();
      d.dayPlanner->setSetting("HeaderTitleLeftText", QStringLiteral("Appts/Events"));
      d.dayPlanner->setSetting("HeaderSubTitleText", QStringLiteral("Holiday Text"));
      d.dayPlanner->setSetting("ConflictWarn", false);
    }
  });
  d.holdToDrag = makeTimer(this, "Timer1", 200);
  d.dragOutline = makeTimer(this, "tmrDrag", 200);
  d.scrollTip = makeTimer(this, "Timer3", 1000);
  d.inPlaceEdit = makeTimer(this, "Timer4", 300);
  d.armAddDrag = makeTimer(this, "Timer5", 300);
  d.dialogsOnTop = makeTimer(this, "Timer6", 250);
  d.resizeScroll = makeTimer(this, "tmrResize", 200);
  d.itemStart = makeTimer(this, "tmrItemStart", 60000);
  // Of the eight timers this is the only one started here, ticking once a minute; the others are
  // merely prepared.
  d.itemStart->start();

  // Stays false while the parts are put together, which keeps Refresh from storing edit text for a
  // control that has no settings yet.
  d.state.flags.PropertiesLoaded = false;
  mv::ignoreErrors([&] { d.tempFile = std::make_unique<CTempFile>(); });
  mv::ignoreErrors([&] { d.searchStrings = std::make_unique<CIdNameCol>(); });
  mv::ignoreErrors([&] { d.printers = std::make_unique<CPrinterCol>(); });
  mv::ignoreErrors([&] { d.items = std::make_unique<CScheduleCol>(); });
  mv::ignoreErrors([&] {
    d.categories = std::make_unique<CCategoryCol>();
    d.categories->setName(ResText(309));
  });
  mv::ignoreErrors([&] {
    d.rooms = std::make_unique<CRoomCol>();
    // The items hold a plain pointer to the rooms, which the context owns. The items collection
    // therefore has to be made before this step, or the two would never be linked.
    if (d.items) d.items->setRooms(d.rooms.get());
  });
  mv::ignoreErrors([&] {
    d.providers = std::make_unique<CProviderCol>();
    d.providers->setName(ResText(344));
  });
  mv::ignoreErrors([&] { d.lines = std::make_unique<CScheduleLineCol>(); });
  mv::ignoreErrors([&] {
    d.noDropAreas = std::make_unique<CScheduleAreaCol>();
    d.noDropAreas->setDefaultColor(0x0000FF);
  });
  mv::ignoreErrors([&] {
    d.outsideAreas = std::make_unique<CScheduleAreaCol>();
    d.outsideAreas->setDefaultColor(0x00FF00);
  });
  mv::ignoreErrors([&] { d.eventPass = std::make_unique<CEventPass>(); });
  // The relays connect whatever the context holds at this moment, so a collection or view created
  // after these two lines would raise its events unheard.
  mv::ignoreErrors([&] { CollectionRelays(d).connectAll(); });
  mv::ignoreErrors([&] { HostedViewRelay(d).connectAll(); });
  mv::ignoreErrors([&] { d.scrolling().attach(); });
  mv::ignoreErrors([&] { d.mouse().attach(); });
  mv::ignoreErrors([&] { d.inPlaceEditor().attach(); });
  mv::ignoreErrors([&] { d.keyboard().attach(); });
  mv::ignoreErrors([&] { d.alarms().attach(); });
  mv::ignoreErrors([&] { d.dragSource().attach(); });
  mv::ignoreErrors([&] { d.dropTarget().attach(); });
  mv::ignoreErrors([&] { Globals::CheckUnicode(); });
  d.cache.SetDirty();
  d.fonts[static_cast<int>(FontRole::Font)].baseSize = 8;
  d.state.flags.FontsReady = true;
  mv::ignoreErrors([&] { setAllowMonthMoreAppointments(true); });
  mv::ignoreErrors([&] {
    // Copies the setting into the collection, which keeps its own flag, so the two agree from the
    // start.
    if (d.items) d.items->setConflictCheck(d.settings.ConflictCheck);
  });
  mv::ignoreErrors([&] { d.setupViewMode(); });
  mv::ignoreErrors([&] { Globals::ToggleRTLMode(d.picScreen, d.settings.RightToLeft); });

  if (bag)
    SchedulePropertyBag(d).read(*bag);
  else
    applyDesignDefaults();
}

// The defaults of a control just placed on a form.
void Schedule::applyDesignDefaults() {
  // Set ahead of the guarded blocks so that the control counts as loaded even when one of the
  // defaults below fails.
  ScheduleContext& d = *d_;
  d.state.flags.PropertiesLoaded = true;
  d.report("UserControl_InitProperties", "", [&] {
    d.rooms->Add(ResText(307) + QLatin1Char('1'));
    d.rooms->Add(ResText(307) + QLatin1Char('2'));
    setColumnWidth(d.minColumnWidth());
    setColumnWidth(60);
    d.settings.MinDate = kDefaultMinDate;
    d.settings.MaxDate = kDefaultMaxDate;
    // The two dates were written straight into the settings, so the month view has to be given the
    // range separately.
    if (d.month) d.month->SetMinMaxDate(d.settings.MinDate, d.settings.MaxDate);
    setViewMode(vmcNormalDayTopTimeLeft);
    // Has to follow setViewMode, so that a new control starts with no earlier mode whatever that
    // call recorded.
    d.state.layout.PreviousViewMode = 0;
    setAllowMonthMoreAppointments(true);
    setConflictCheck(d.settings.ConflictCheck);
  });
  const QFont ambient = ambientFont(*this);
  // Each font has its own guard, so one failure leaves the other two in place. Size 0 makes the
  // first and third Arial 10, while the time font becomes bold Arial 12.
  mv::ignoreErrors([&] { d.setFont(FontRole::Font, CloneFont(&ambient, false, 0)); });
  mv::ignoreErrors([&] { d.setFont(FontRole::TimeFont, CloneFont(&ambient, true, 12)); });
  mv::ignoreErrors([&] { d.setFont(FontRole::DayRoomFont, CloneFont(&ambient, false, 0)); });
  d.report("UserControl_InitProperties", "", [&] {
    d.state.flags.FontsReady = true;
    LoadPrinters(*d.printers);
    d.cache.SetDirty();
    d.setupFont();
    // Takes the base sizes from the fonts now in use, replacing the 8 the constructor gave the
    // Font role. This comes before the zoom is set again, so that the zoom meets the new sizes.
    for (int role = 0; role < kFontRoleCount; ++role)
      d.fonts[role].baseSize = static_cast<qint32>(d.font(static_cast<FontRole>(role)).pointSize());
    setZoom(Zoom());
    d.setupViewMode();
    Globals::ToggleRTLMode(d.picScreen, d.settings.RightToLeft);
    d.setupFont();
    d.refresh();
  });
}

Schedule::~Schedule() { Terminate(); }

void Schedule::Terminate() {
  ScheduleContext& d = *d_;
  // Terminating stops a call that comes back in while the steps below run; Terminated makes a
  // later call do nothing, such as the destructor's after an explicit one.
  if (d.state.flags.Terminating || d.state.flags.Terminated) return;
  d.state.flags.Terminating = true;
  // Timers stop first so that no tick finds the control half emptied.
  for (int i = 0; i < ScheduleContext::kTimerCount; ++i)
    if (mv::ClockTimer* timer = d.timers()[i]) timer->stop();
  mv::ignoreErrors([&] {
    for (FontSlot& slot : d.fonts) slot.font.reset();
  });
  d.state.flags.RefreshSuspended = true;
  // Only lets go of the list; the object itself is not deleted here.
  mv::ignoreErrors([&] { d.imageList.clear(); });
  mv::ignoreErrors([&] { d.tips().detach(); });
  // Must run before the items are cleared further down, while the item being edited is still there
  // to take the typed text.
  mv::ignoreErrors([&] { d.inPlaceEditor().SaveDisplayText(); });
  // The view shown lets go of the collections before they are emptied, storing an open box first.
  mv::ignoreErrors([&] {
    if (HostedView* view = d.currentHostedView()) view->setCollections(nullptr, nullptr, nullptr);
  });
  mv::ignoreErrors([&] { CloseAllPropertyWindows(); });
  mv::ignoreErrors([&] { CloseAllFindWindows(); });
  // The selection is dropped before the items are emptied, so it does not keep pointing at an item
  // that has left the collection.
  mv::ignoreErrors([&] { setSelectedItem(nullptr); });
  mv::ignoreErrors([&] {
    if (!d.categories) return;
    d.categories->setSuppressEvents(true);
    d.categories->Clear();
    d.categories->setSuppressEvents(false);
  });
  mv::ignoreErrors([&] {
    if (!d.items) return;
    // Conflict checking is off while the items go, since checking a collection that is being
    // emptied is wasted work. The old value is put back afterwards, so the property still reads as
    // the host left it.
    const bool check = d.items->ConflictCheck();
    d.items->setConflictCheck(false);
    d.items->setSuppressEvents(true);
    d.items->Clear();
    d.items->setCategories(nullptr);
    d.items->setSuppressEvents(false);
    d.items->setConflictCheck(check);
  });
  mv::ignoreErrors([&] {
    if (!d.providers) return;
    d.providers->setSuppressEvents(true);
    d.providers->Clear();
    d.providers->setSuppressEvents(false);
  });
  mv::ignoreErrors([&] {
    if (!d.rooms) return;
    d.rooms->setSuppressEvents(true);
    d.rooms->Clear();
    d.rooms->setSuppressEvents(false);
  });
  for (auto* areas : {d.noDropAreas.get(), d.outsideAreas.get()})
    mv::ignoreErrors([&] {
      if (areas) areas->Clear();
    });
  mv::ignoreErrors([&] {
    if (d.lines) d.lines->Clear();
  });
  mv::ignoreErrors([&] {
    if (d.printers) d.printers->Clear();
  });
  mv::ignoreErrors([&] { d.dragSource().release(); });
  // Nothing the collections still raise may reach the control from here on.
  for (QObject* collection : std::initializer_list<QObject*>{d.items.get(), d.rooms.get(), d.categories.get(),
                                                             d.providers.get(), d.lines.get(), d.noDropAreas.get(),
                                                             d.outsideAreas.get(), d.eventPass.get()})
    if (collection) QObject::disconnect(collection, nullptr, this, nullptr);
  d.state.flags.RefreshSuspended = false;
  d.state.flags.Terminating = false;
  // Never reset, so the control cannot be brought back to use; the collection objects stay
  // allocated but empty until the context is destroyed.
  d.state.flags.Terminated = true;
}

void Schedule::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d_->layoutChildren();
}

void Schedule::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  d_->layoutChildren();
}

void Schedule::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The ambient properties of a Qt widget: its palette and font.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) d_->layoutChildren();
}

// ---- Object model and utilities ----

CScheduleCol* Schedule::ScheduleItems() const { return d_->items.get(); }
// Like ScheduleItems, these getters lend a pointer that the context goes on owning. It is null
// when creating that collection failed in the constructor, so a caller should be ready for that.
CRoomCol* Schedule::Rooms() const { return d_->rooms.get(); }
CCategoryCol* Schedule::Categories() const { return d_->categories.get(); }
CProviderCol* Schedule::Providers() const { return d_->providers.get(); }
CScheduleLineCol* Schedule::ScheduleLines() const { return d_->lines.get(); }
CScheduleAreaCol* Schedule::NoDropAreas() const { return d_->noDropAreas.get(); }
CScheduleAreaCol* Schedule::OutsideAreas() const { return d_->outsideAreas.get(); }

CPrinterCol* Schedule::SchedulePrinters() const { return d_->printers.get(); }

std::unique_ptr<CPrinterParameter> Schedule::GetPrinterParameter(const QString& sPrinterDeviceName, qint32 lCopies,
                                                                 qint32 lOrientation, qint32 lPaperBin,
                                                                 qint32 lPaperSize, qint32 lPrintQuality) {
  return MakePrinterParameter(sPrinterDeviceName, lCopies, lOrientation, lPaperBin, lPaperSize, lPrintQuality);
}

CConflictCol* Schedule::Conflicts() const {
  return d_->items ? d_->items->Conflicts() : nullptr;
}

// One changed collection among items, categories and rooms is enough. Providers, lines and areas
// are not asked, so changes to them do not show here.
bool Schedule::IsDirty() const {
  return d_->report("IsDirty", "[Get]", false, [&] {
    return (d_->items && d_->items->IsDirty()) || (d_->categories && d_->categories->IsDirty()) ||
           (d_->rooms && d_->rooms->IsDirty());
  });
}

// The host can only clear the mark: true is ignored without a notification, and false resets the
// same three collections that the getter asks.
void Schedule::setIsDirty(bool value) {
  if (value) return;
  d_->report("IsDirty", "[Let]", [&] {
    if (d_->items) d_->items->setIsDirty(false);
    if (d_->categories) d_->categories->setIsDirty(false);
    if (d_->rooms) d_->rooms->setIsDirty(false);
  });
  d_->notify("IsDirty");
}

QByteArray Schedule::CreateByteArray(const QString& sText) const {
  return d_->report("CreateByteArray", "", QByteArray(), [&] { return Globals::CreateByteArrayInternal(sText); });
}

void Schedule::AboutBox() {
  d_->report("AboutBox", "", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

qint32 Schedule::ResolveRoom(const QString& room) const {
  return d_->report("ResolveRoom", "", qint32{0}, [&] {
    // Without a rooms collection the answer is 0.
    return d_->rooms ? d_->roomPositions.of(*d_->rooms, room) : qint32{0};
  });
}

mv::ImageList* Schedule::ImageList() const { return d_->imageList.data(); }
QObject* Schedule::imageListObject() const { return d_->imageList.data(); }

void Schedule::setImageList(QObject* value) {
  if (!value) {
    d_->imageList.clear();
    d_->refresh();
    return;
  }
  auto* list = qobject_cast<mv::ImageList*>(value);
  // Thrown before anything is stored, so after a wrong object the previous image list is still in
  // use.
  if (!list) throw mv::MvError::plain(QStringLiteral("This is not an ImageList object!"));
  d_->imageList = list;
  d_->refresh();
}

void Schedule::Refresh() {
  // The host's repaint of the grid takes what was typed in the edit box first, as the box would
  // otherwise lie over a picture that no longer shows its item.
  const ScheduleState::Flags& flags = d_->state.flags;
  // With AutoRedraw off and no user action under way this is false: the typed text then stays in
  // its box, though refresh is still called below.
  const bool paints = !flags.RefreshSuspended && flags.PropertiesLoaded && (d_->settings.AutoRedraw || flags.UserAction);
  // Only modes below the month view use the control's own edit box; modes 8 and 9 have boxes of
  // their own, which this call leaves open.
  if (paints && ViewMode() < vmcMonth && d_->inPlaceEditor().isOpen())
    mv::reportErrors("Schedule", "Refresh", [&] { d_->inPlaceEditor().SaveDisplayText(); });
  d_->refresh();
}

void Schedule::SaveDisplayText() {
  d_->report("SaveDisplayText", "", [&] {
    d_->inPlaceEditor().SaveDisplayText();
    // There is a hosted view only while the month view or day planner is shown. The control's own
    // box is stored first, so one call covers whichever box is open.
    if (HostedView* view = d_->currentHostedView()) view->storeOpenBox();
  });
}

// The counterpart of the constructor that takes a bag: what is written here is what
// SchedulePropertyBag reads there. The result is that of the write.
bool Schedule::WriteProperties(mv::PropertyBag& bag) const { return SchedulePropertyBag(*d_).write(bag); }
