/*
 * Sets up the contact card control: a drawing surface, a column scroll bar, an inline editor and a
 * resize line, with their state in a Private object. Changes in the contact collection arrive as
 * signals, mark the card layout as out of date and are passed on to the host. Property setters
 * share one helper that stores, repaints and announces, while loading from a property bag fills
 * the fields directly and repaints once. Hit testing and scrolling to a contact rely on the places
 * that the layout gives the cards, so a stale layout is redone first.
 */
#include "mvschedule/lists/contacts/Contacts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactTabCol.h"
#include "mvschedule/lists/contacts/ContactsPrivate.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/ScheduleModule.h"
#include "platform/ColorRef.h"
#include "platform/EditedText.h"
#include "platform/ErrorBox.h"
#include "platform/PropertyBag.h"
#include "platform/VirtualKeys.h"

namespace {

// Stores a property; a repainting one repaints, and the container hears of the change.
template <class T>
void apply(Contacts& q, T& field, const T& value, const char* name, bool repaint, bool notify = true) {
  // Stored before the repaint and the signal, so that both see the new value. There is no test for
  // equality: setting the same value again repaints and notifies too.
  field = value;
  if (repaint) q.Refresh();
  if (notify) emit q.propertyChanged(QString::fromLatin1(name));
}

}  // namespace

// A snapshot taken from the current widget sizes and scroll position. Take a new one after a
// resize or a scroll instead of keeping it.
ContactsGeometry Contacts::Private::geometry() const {
  ContactsGeometry g;
  g.columnWidth = std::max(ColumnWidth, 2);
  g.rowHeight = q.RowHeight();
  g.surfaceWidth = surface->width();
  g.surfaceHeight = surface->height();
  g.allowTabs = AllowTabs;
  // The bar counts from 0 and columns from 1, so a bar value of 3 makes column 4 the first one
  // shown.
  g.firstVisibleColumn = hScroll->value() + 1;
  return g;
}

// Colours are resolved against the palette at the time of the call, which is why changeEvent
// repaints when the palette changes.
QColor Contacts::Private::color(quint32 value) const { return mv::ColorRef::toQColor(value, q.palette()); }

// The order matters: the surface must exist before the editor and the resize line, which are its
// children, and all of them before the collection is connected and the first size is set, because
// those handlers use them.
Contacts::Contacts(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>(*this)) {
  setFocusPolicy(Qt::StrongFocus);
  d_->font = QApplication::font();
  d_->contacts = std::make_unique<CContactCol>();
  d_->categories = std::make_unique<CCategoryCol>();
  d_->categories->setName(ResText(309));
  d_->tempFile = std::make_unique<CTempFile>();
  d_->tabs = std::make_unique<CContactTabCol>();
  d_->relay = std::make_unique<CEventPass>();
  connect(d_->relay.get(), &CEventPass::PropertiesCancelClick, this, &Contacts::DefaultDialogCancelClick);
  // The answer travels back through the reference, so this needs a direct call in the same thread.
  connect(d_->relay.get(), qOverload<bool&>(&CEventPass::IsAlive), this, [](bool& alive) { alive = true; });

  d_->surface = new ContactsSurface(*this);
  d_->surface->setObjectName(QStringLiteral("picScreen"));
  d_->surface->setFocusPolicy(Qt::StrongFocus);
  d_->surface->setAcceptDrops(true);
  // Key presses and releases on the surface are handled in eventFilter of this control.
  d_->surface->installEventFilter(this);
  // Focus given to the control goes on to the surface, where the keys are expected.
  setFocusProxy(d_->surface);

  d_->hScroll = new QScrollBar(Qt::Horizontal, this);
  d_->hScroll->setObjectName(QStringLiteral("hScroll"));
  d_->hScroll->setFocusPolicy(Qt::NoFocus);
  // Nothing can be scrolled yet; the value 0 makes column 1 the first visible one.
  d_->hScroll->setEnabled(false);
  d_->hScroll->setMaximum(0);
  // The editor lies over a card at a fixed spot on the surface, so it is closed before other
  // columns are drawn there. The host hears of the scroll after the repaint.
  connect(d_->hScroll, &QScrollBar::valueChanged, this, [this] {
    hideControls();
    Refresh();
    emit AfterScroll();
  });

  d_->editor = new QLineEdit(d_->surface);
  d_->editor->setObjectName(QStringLiteral("txtEdit"));
  mv::takeAnyLength(d_->editor);
  d_->editor->setFrame(false);
  d_->editor->hide();
  d_->editor->installEventFilter(this);
  // One more way to saveData, beside the Enter key and the loss of focus that eventFilter handles.
  d_->editorHidden = std::make_unique<mv::HideWatch>([this] { saveData(); });
  d_->editorHidden->watch(d_->editor);

  d_->resizeLine = new QWidget(d_->surface);
  d_->resizeLine->setObjectName(QStringLiteral("resizeLine"));
  d_->resizeLine->setAutoFillBackground(true);
  d_->resizeLine->setBackgroundRole(QPalette::WindowText);
  d_->resizeLine->hide();

  d_->dragTimer = new QTimer(this);
  d_->dragTimer->setObjectName(QStringLiteral("Timer1"));
  d_->dragTimer->setInterval(200);
  // Fires once, 200 ms after a start, so one start leads to at most one call of startDrag.
  d_->dragTimer->setSingleShot(true);
  connect(d_->dragTimer, &QTimer::timeout, this, &Contacts::startDrag);

  Globals::CheckUnicode();
  connectCollection();
  resize(400, 300);
}

Contacts::~Contacts() {
  mv::ignoreErrors([&] {
    // Set before anything else, because handlers such as the one for AfterDelete look at it before
    // they repaint or tell the host. Without it a host could be called about a control that is
    // going away.
    d_->ending = true;
    // A drag still waiting for its timer must not begin during the teardown.
    d_->dragTimer->stop();
    d_->contacts->setSuppressEvents(true);
    // Has to come before Clear, as it finds the windows by walking through the contacts in the
    // collection.
    CloseAllPropertyWindows();
    d_->contacts->setIsTerminating(true);
    d_->contacts->Clear();
    d_->contacts->setIsTerminating(false);
    d_->categories->setSuppressEvents(true);
    d_->categories->Clear();
    d_->selected.reset();
  });
}

// Wires the collection to the control. Handlers that change what is shown mark the layout first
// and do so even during destruction; the ending flag then holds back the repaint and the signal to
// the host where it is tested.
void Contacts::connectCollection() {
  CContactCol* col = d_->contacts.get();
  connect(col, &CContactCol::BeforeAdd, this, [this](bool& cancel) {
    if (!d_->ending) emit BeforeAdd(cancel);
  });
  connect(col, &CContactCol::ValidateAdd, this, [this](qint32 index) {
    // Marked before the host is told, so that a HitTest in its handler lays out the cards with the
    // new contact.
    d_->layoutDirty = true;
    if (!d_->ending) emit ValidateAdd(index);
  });
  connect(col, &CContactCol::AfterAdd, this, [this](qint32 index) {
    d_->layoutDirty = true;
    if (d_->ending) return;
    Refresh();
    emit AfterAdd(index);
  });
  connect(col, &CContactCol::AfterEdit, this, [this](qint32 index) {
    d_->layoutDirty = true;
    if (d_->ending) return;
    Refresh();
    emit AfterEdit(index);
  });
  // Prompt and cancel are references, so what the host writes into them goes straight back to the
  // collection. An index out of range is passed on as a null contact.
  connect(col, &CContactCol::BeforeDelete, this, [this](qint32 index, QString& prompt, bool& cancel) {
    if (d_->ending) return;
    const auto contact = index >= 1 && index <= d_->contacts->Count() ? d_->contacts->Item(index) : nullptr;
    emit BeforeDelete(contact, prompt, cancel);
  });
  connect(col, &CContactCol::ValidateDelete, this, [this](qint32 index) {
    // An open editor closes, storing nothing, as soon as a clear begins: its contact is on the way
    // out, and what follows (the host's handlers, the focus each removal gives the surface) would
    // commit the edit into it.
    if (d_->contacts->Clearing()) hideControls();
    // The contact is still in the collection at this point, so its property window can be found
    // and closed before the removal.
    mv::reportErrors("Contacts", "m_Contacts_ValidateDelete", [&] {
      if (index >= 1 && index <= d_->contacts->Count())
        ScheduleModule::IsContactPropertyWindowOpen(d_->contacts->Item(index).get(), false, true);
      emit ValidateDelete(index);
    });
  });
  connect(col, &CContactCol::AfterDelete, this, [this](qint32 lastIndex) {
    d_->layoutDirty = true;
    CContactCol& contacts = *d_->contacts;
    // The selected contact has been removed when its parent is no longer this collection; the
    // shared pointer keeps it alive long enough to ask. The selection then passes to the contact
    // now at the same index, or to the last one: with 4 left, index 5 selects the fourth and index
    // 2 selects the one that moved up to 2.
    if (d_->selected && d_->selected->Parent() != &contacts) {
      hideControls();
      if (contacts.Count() == 0) d_->selected.reset();
      else if (lastIndex > contacts.Count()) d_->selected = contacts.Item(contacts.Count());
      else d_->selected = contacts.Item(lastIndex);
    }
    if (!d_->ending) {
      Refresh();
      emit AfterDelete(lastIndex);
    }
    mv::ignoreErrors([&] { d_->surface->setFocus(); });
  });
  connect(col, &CContactCol::BeforeDragFromFile, this, &Contacts::BeforeDragFromFile);
  connect(col, &CContactCol::AfterDragFromFile, this, &Contacts::AfterDragFromFile);
  connect(col, &CContactCol::GetParent, this, [this](QObject*& parent) { parent = this; });
  // An index from 1 to the count also scrolls to that contact; 0 or any other value asks for a
  // repaint alone.
  connect(col, &CContactCol::GoRefresh, this, [this](qint32 index) {
    d_->layoutDirty = true;
    mv::reportErrors("Contacts", "m_Contacts_GoRefresh", [&] {
      if (index > 0 && index <= d_->contacts->Count()) {
        // The layout comes first so that showItem works with the column the contact has now. With
        // AutoRedraw off this step is left out.
        if (d_->AutoRedraw) layoutCards();
        showItem(*d_->contacts->Item(index));
      }
      Refresh();
    });
  });
}

// ---- Properties ----

bool Contacts::AllowSubItemPrompts() const { return d_->AllowSubItemPrompts; }
void Contacts::setAllowSubItemPrompts(bool v) { apply(*this, d_->AllowSubItemPrompts, v, "AllowSubItemPrompts", true); }
bool Contacts::DisplayExtraFields() const { return d_->DisplayExtraFields; }
void Contacts::setDisplayExtraFields(bool v) {
  // Marked before apply, because the repaint happens inside it and must not use the old card
  // places.
  d_->layoutDirty = true;
  apply(*this, d_->DisplayExtraFields, v, "DisplayExtraFields", true);
}
bool Contacts::AllowExpandHeaders() const { return d_->AllowExpandHeaders; }
void Contacts::setAllowExpandHeaders(bool v) { apply(*this, d_->AllowExpandHeaders, v, "AllowExpandHeaders", true); }
QString Contacts::DefaultNoItemMessage() const { return d_->DefaultNoItemMessage; }
void Contacts::setDefaultNoItemMessage(const QString& v) { apply(*this, d_->DefaultNoItemMessage, v, "DefaultNoItemMessage", true); }
QString Contacts::DefaultAddMessage() const { return d_->DefaultAddMessage; }
void Contacts::setDefaultAddMessage(const QString& v) { apply(*this, d_->DefaultAddMessage, v, "DefaultAddMessage", true); }
bool Contacts::AllowBrowse() const { return d_->AllowBrowse; }
void Contacts::setAllowBrowse(bool v) { apply(*this, d_->AllowBrowse, v, "AllowBrowse", false); }
QString Contacts::TabAllText() const { return d_->TabAllText; }
void Contacts::setTabAllText(const QString& v) { apply(*this, d_->TabAllText, v, "TabAllText", false); }
QString Contacts::TabNumericText() const { return d_->TabNumericText; }
void Contacts::setTabNumericText(const QString& v) { apply(*this, d_->TabNumericText, v, "TabNumericText", false); }
QString Contacts::TabAlphaText() const { return d_->TabAlphaText; }
void Contacts::setTabAlphaText(const QString& v) { apply(*this, d_->TabAlphaText, v, "TabAlphaText", false); }
QString Contacts::DefaultPhoneMask() const { return d_->DefaultPhoneMask; }
void Contacts::setDefaultPhoneMask(const QString& v) { apply(*this, d_->DefaultPhoneMask, v, "DefaultPhoneMask", false); }
bool Contacts::RightToLeft() const { return d_->RightToLeft; }
void Contacts::setRightToLeft(bool v) { apply(*this, d_->RightToLeft, v, "RightToLeft", true); }
bool Contacts::AllowTaskDrops() const { return d_->AllowTaskDrops; }
void Contacts::setAllowTaskDrops(bool v) { apply(*this, d_->AllowTaskDrops, v, "AllowTaskDrops", false); }
bool Contacts::AllowScheduleDrops() const { return d_->AllowScheduleDrops; }
void Contacts::setAllowScheduleDrops(bool v) { apply(*this, d_->AllowScheduleDrops, v, "AllowScheduleDrops", false); }
bool Contacts::AllowOtherDrops() const { return d_->AllowOtherDrops; }
void Contacts::setAllowOtherDrops(bool v) { apply(*this, d_->AllowOtherDrops, v, "AllowOtherDrops", false); }
bool Contacts::DefaultDialogFloater() const { return d_->DefaultDialogFloater; }
void Contacts::setDefaultDialogFloater(bool v) { apply(*this, d_->DefaultDialogFloater, v, "DefaultDialogFloater", false); }
bool Contacts::DefaultDialogModal() const { return d_->DefaultDialogModal; }
// The last argument keeps propertyChanged silent. AllowInterWindowDrop and AllowDelete do the
// same, so a container cannot follow these three through the signal.
void Contacts::setDefaultDialogModal(bool v) { apply(*this, d_->DefaultDialogModal, v, "DefaultDialogModal", false, false); }
bool Contacts::AllowCopy() const { return d_->AllowCopy; }
void Contacts::setAllowCopy(bool v) { apply(*this, d_->AllowCopy, v, "AllowCopy", false); }
bool Contacts::AllowDragToFile() const { return d_->AllowDragToFile; }
void Contacts::setAllowDragToFile(bool v) { apply(*this, d_->AllowDragToFile, v, "AllowDragToFile", false); }
bool Contacts::AllowDragFromFile() const { return d_->AllowDragFromFile; }
void Contacts::setAllowDragFromFile(bool v) { apply(*this, d_->AllowDragFromFile, v, "AllowDragFromFile", false); }
bool Contacts::AllowInterWindowDrop() const { return d_->AllowInterWindowDrop; }
void Contacts::setAllowInterWindowDrop(bool v) {
  apply(*this, d_->AllowInterWindowDrop, v, "AllowInterWindowDrop", false, false);
}
bool Contacts::UseUnicode() const { return d_->UseUnicode; }
void Contacts::setUseUnicode(bool v) {
  Globals::CheckUnicode();
  // Where Unicode is not available the request is dropped and the old value stored again, yet the
  // repaint and the signal still happen. Read the property back to learn what took effect.
  apply(*this, d_->UseUnicode, Globals::UnicodeAvailable() ? v : d_->UseUnicode, "UseUnicode", true);
}
bool Contacts::AllowAdd() const { return d_->AllowAdd; }
void Contacts::setAllowAdd(bool v) { apply(*this, d_->AllowAdd, v, "AllowAdd", false); }
bool Contacts::AllowColumnResizing() const { return d_->AllowColumnResizing; }
void Contacts::setAllowColumnResizing(bool v) { apply(*this, d_->AllowColumnResizing, v, "AllowColumnResizing", false); }
qint32 Contacts::ColumnWidth() const { return d_->ColumnWidth; }
void Contacts::setColumnWidth(qint32 v) {
  // The width decides how the cards fall into columns. A request for 0 is stored as 2, so the
  // value read back can differ from the one set.
  d_->layoutDirty = true;
  apply(*this, d_->ColumnWidth, std::max<qint32>(v, 2), "ColumnWidth", true);
}
bool Contacts::AutoRedraw() const { return d_->AutoRedraw; }
void Contacts::setAutoRedraw(bool v) {
  // Read before apply overwrites the field. Only the change from off to on repaints, which shows
  // in one go what was changed while drawing was off.
  const bool was = d_->AutoRedraw;
  apply(*this, d_->AutoRedraw, v, "AutoRedraw", !was && v);
}
quint32 Contacts::BackColor() const { return d_->BackColor; }
void Contacts::setBackColor(quint32 v) { apply(*this, d_->BackColor, v, "BackColor", true); }
quint32 Contacts::ItemHeaderActiveBackColor() const { return d_->ItemHeaderActiveBackColor; }
void Contacts::setItemHeaderActiveBackColor(quint32 v) {
  apply(*this, d_->ItemHeaderActiveBackColor, v, "ItemHeaderActiveBackColor", true);
}
quint32 Contacts::ItemHeaderActiveForeColor() const { return d_->ItemHeaderActiveForeColor; }
void Contacts::setItemHeaderActiveForeColor(quint32 v) {
  apply(*this, d_->ItemHeaderActiveForeColor, v, "ItemHeaderActiveForeColor", true);
}
quint32 Contacts::ItemHeaderInactiveBackColor() const { return d_->ItemHeaderInactiveBackColor; }
void Contacts::setItemHeaderInactiveBackColor(quint32 v) {
  apply(*this, d_->ItemHeaderInactiveBackColor, v, "ItemHeaderInactiveBackColor", true);
}
quint32 Contacts::ItemHeaderInactiveForeColor() const { return d_->ItemHeaderInactiveForeColor; }
void Contacts::setItemHeaderInactiveForeColor(quint32 v) {
  apply(*this, d_->ItemHeaderInactiveForeColor, v, "ItemHeaderInactiveForeColor", true);
}
quint32 Contacts::ItemBackColor() const { return d_->ItemBackColor; }
void Contacts::setItemBackColor(quint32 v) { apply(*this, d_->ItemBackColor, v, "ItemBackColor", true); }
quint32 Contacts::ItemForeColor() const { return d_->ItemForeColor; }
void Contacts::setItemForeColor(quint32 v) { apply(*this, d_->ItemForeColor, v, "ItemForeColor", true); }
quint32 Contacts::LineColor() const { return d_->LineColor; }
void Contacts::setLineColor(quint32 v) { apply(*this, d_->LineColor, v, "LineColor", true); }
bool Contacts::AllowTabs() const { return d_->AllowTabs; }
void Contacts::setAllowTabs(bool v) {
  // Switching tabs on or off changes the geometry that cards are placed by.
  d_->layoutDirty = true;
  apply(*this, d_->AllowTabs, v, "AllowTabs", true);
}
bool Contacts::AllowEdit() const { return d_->AllowEdit; }
void Contacts::setAllowEdit(bool v) { apply(*this, d_->AllowEdit, v, "AllowEdit", false); }
bool Contacts::AllowDelete() const { return d_->AllowDelete; }
void Contacts::setAllowDelete(bool v) { apply(*this, d_->AllowDelete, v, "AllowDelete", false, false); }
QFont Contacts::Font() const { return d_->font; }
void Contacts::setFont(const QFont& v) {
  // Row height is derived from the font, so the cards must be placed again. The font is kept
  // twice, here for measuring and on the surface, and both copies must change together.
  d_->layoutDirty = true;
  d_->surface->setFont(v);
  apply(*this, d_->font, v, "Font", true);
}

// Gives the value that was set, whereas isEnabled of the widget is also false while a parent is
// disabled.
bool Contacts::Enabled() const { return d_->Enabled; }
void Contacts::setEnabled(bool value) {
  // A handler that sets the property again while a change is under way is ignored, which stops
  // endless recursion.
  if (d_->enabledGuard) return;
  d_->enabledGuard = true;
  mv::reportErrors("Contacts", "Enabled [Let]", [&] {
    if (isEnabled() != value) QWidget::setEnabled(value);
    // The selection is dropped when enabling as well as when disabling, and before the field
    // changes, so handlers of the selection still read the old value.
    setSelectedItem(nullptr);
    d_->Enabled = value;
    Refresh();
    emit propertyChanged(QStringLiteral("Enabled"));
  });
  // Reset outside the reported block, so an error caught there does not leave the property locked.
  d_->enabledGuard = false;
}

// The control owns this collection, the categories and the tabs. Callers must not delete them or
// keep the pointers longer than the control lives.
CContactCol* Contacts::ContactsCollection() const { return d_->contacts.get(); }
CCategoryCol* Contacts::Categories() const { return d_->categories.get(); }
CContactTabCol* Contacts::Tabs() const { return d_->tabs.get(); }
// The caller shares ownership, so the contact stays alive even if it is removed meanwhile. It is
// null when nothing is selected.
std::shared_ptr<CContactEl> Contacts::SelectedItem() const { return d_->selected; }
qint32 Contacts::SubIndex() const { return d_->subIndex; }
const QImage& Contacts::SurfaceImage() const { return d_->image; }

// The font height is rounded to a whole pixel before 4 are added: 15.6 gives 16 and then 20.
qint32 Contacts::RowHeight() const { return qint32(std::nearbyint(QFontMetricsF(d_->font).height())) + 4; }
qint32 Contacts::ClientWidth() const { return d_->geometry().clientWidth(); }
qint32 Contacts::ClientHeight() const { return d_->geometry().clientHeight(); }
qint32 Contacts::VisibleColumnCount() const { return d_->geometry().visibleColumnCount(); }
qint32 Contacts::FirstVisibleColumn() const { return d_->hScroll->value() + 1; }
// Columns out of range end at the nearest one that can be reached: with a bar maximum of 3, column
// 9 becomes column 4. A real change of the value runs the scroll handler, which closes the editor
// and repaints; setting the current column does nothing.
void Contacts::setFirstVisibleColumn(qint32 column) {
  d_->hScroll->setValue(std::clamp(column - 1, d_->hScroll->minimum(), d_->hScroll->maximum()));
}

QByteArray Contacts::CreateByteArray(const QString& sText) const { return Globals::CreateByteArrayInternal(sText); }

void Contacts::AboutBox() {
  mv::reportErrors("Contacts", "AboutBox", [&] {
    // Without a current dialog provider the call does nothing.
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

void Contacts::CloseAllPropertyWindows() {
  mv::reportErrors("Contacts", "CloseAllPropertyWindows", [&] {
    for (const auto& contact : d_->contacts->Contacts())
      ScheduleModule::IsContactPropertyWindowOpen(contact.get(), false, true);
  });
}

// Turns the point into a visible column, then into a column of the whole list, and searches that
// column's cards from the top. Null means that the point is on a column break, outside the card
// columns or between cards.
std::shared_ptr<CContactEl> Contacts::HitTest(qint32 X, qint32 Y) const {
  return mv::reportErrors("Contacts", "HitTest", std::shared_ptr<CContactEl>(), [&]() -> std::shared_ptr<CContactEl> {
    const ContactsGeometry g = d_->geometry();
    if (g.overColumnBreak(X)) return nullptr;
    const qint32 visible = g.cardColumnAt(X, Y);
    if (visible == 0) return nullptr;
    // Column, CardTop and CardHeight are results of the layout, so a stale one is redone even in
    // this const method.
    if (d_->layoutDirty) const_cast<Contacts*>(this)->layoutCards();
    // With column 3 first on screen, a hit in the second visible column is column 3 + 2 - 1 = 4.
    const qint32 column = g.firstVisibleColumn + visible - 1;
    CContactCol& col = *d_->contacts;
    // The cards of a column are neighbours in the collection, so the first contact with another
    // column ends the search. A start index of 0 ends the loop at once.
    for (qint32 i = col.GetFirstInColumn(column); i >= 1 && i <= col.Count(); ++i) {
      const auto contact = col.Item(i);
      if (contact->Column != column) break;
      // Both edges belong to the card: top 20 and height 60 take in 20 to 80. Where two cards
      // share an edge, the earlier contact wins.
      if (Y >= contact->CardTop && Y <= contact->CardTop + contact->CardHeight) return contact;
    }
    return nullptr;
  });
}

qint32 Contacts::itemIndexAt(qint32 x, qint32 y) const {
  const auto contact = HitTest(x, y);
  // Contacts count from 1, which leaves 0 free to mean no contact.
  return contact ? contact->Index() : 0;
}

// ---- Property bag ----

void Contacts::InitProperties() {
  mv::reportErrors("Contacts", "UserControl_InitProperties", [&] {
    const Private defaults(*this);
    d_->font = QApplication::font();
    // Set on the surface as well as in the field, as in setFont; the layout is then marked because
    // the row height follows the font.
    d_->surface->setFont(d_->font);
    d_->layoutDirty = true;
    Refresh();
  });
}

// Fills the fields directly and not through the setters, so that loading does not repaint and send
// propertyChanged for one property after another.
void Contacts::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors("Contacts", "UserControl_ReadProperties", [&] {
    Private& s = *d_;
    // A fresh Private supplies the defaults, so they are kept in one place, its own initial
    // values. A property missing from the bag falls back to them.
    const Private def(*this);
    auto b = [&](const char* name, bool& field, bool fallback) { field = bag.ReadProperty(name, fallback).toBool(); };
    auto t = [&](const char* name, QString& field, const QString& fallback) {
      field = bag.ReadProperty(name, fallback).toString();
    };
    auto c = [&](const char* name, quint32& field, quint32 fallback) { field = bag.ReadProperty(name, fallback).toUInt(); };
    b("AllowSubItemPrompts", s.AllowSubItemPrompts, def.AllowSubItemPrompts);
    b("DisplayExtraFields", s.DisplayExtraFields, def.DisplayExtraFields);
    b("AllowExpandHeaders", s.AllowExpandHeaders, def.AllowExpandHeaders);
    t("DefaultNoItemMessage", s.DefaultNoItemMessage, def.DefaultNoItemMessage);
    t("DefaultAddMessage", s.DefaultAddMessage, def.DefaultAddMessage);
    b("AllowBrowse", s.AllowBrowse, def.AllowBrowse);
    t("TabAllText", s.TabAllText, def.TabAllText);
    t("TabNumericText", s.TabNumericText, def.TabNumericText);
    t("TabAlphaText", s.TabAlphaText, def.TabAlphaText);
    t("DefaultPhoneMask", s.DefaultPhoneMask, def.DefaultPhoneMask);
    b("RightToLeft", s.RightToLeft, def.RightToLeft);
    b("AllowTaskDrops", s.AllowTaskDrops, def.AllowTaskDrops);
    b("AllowScheduleDrops", s.AllowScheduleDrops, def.AllowScheduleDrops);
    b("DefaultDialogFloater", s.DefaultDialogFloater, def.DefaultDialogFloater);
    b("AllowCopy", s.AllowCopy, def.AllowCopy);
    b("DefaultDialogModal", s.DefaultDialogModal, def.DefaultDialogModal);
    b("Enabled", s.Enabled, def.Enabled);
    b("AllowDragToFile", s.AllowDragToFile, def.AllowDragToFile);
    b("AllowDragFromFile", s.AllowDragFromFile, def.AllowDragFromFile);
    b("AllowOtherDrops", s.AllowOtherDrops, def.AllowOtherDrops);
    b("AllowInterWindowDrop", s.AllowInterWindowDrop, def.AllowInterWindowDrop);
    b("UseUnicode", s.UseUnicode, def.UseUnicode);
    b("AllowAdd", s.AllowAdd, def.AllowAdd);
    b("AllowColumnResizing", s.AllowColumnResizing, def.AllowColumnResizing);
    // A stored width below 2 would leave no column pitch to divide by.
    s.ColumnWidth = std::max(bag.ReadProperty("ColumnWidth", def.ColumnWidth).toInt(), 2);
    b("AutoRedraw", s.AutoRedraw, def.AutoRedraw);
    c("BackColor", s.BackColor, def.BackColor);
    b("AllowTabs", s.AllowTabs, def.AllowTabs);
    c("ItemHeaderActiveBackColor", s.ItemHeaderActiveBackColor, def.ItemHeaderActiveBackColor);
    c("ItemHeaderActiveForeColor", s.ItemHeaderActiveForeColor, def.ItemHeaderActiveForeColor);
    c("ItemHeaderInactiveBackColor", s.ItemHeaderInactiveBackColor, def.ItemHeaderInactiveBackColor);
    c("ItemHeaderInactiveForeColor", s.ItemHeaderInactiveForeColor, def.ItemHeaderInactiveForeColor);
    c("ItemBackColor", s.ItemBackColor, def.ItemBackColor);
    c("ItemForeColor", s.ItemForeColor, def.ItemForeColor);
    b("AllowEdit", s.AllowEdit, def.AllowEdit);
    b("AllowDelete", s.AllowDelete, def.AllowDelete);
    c("LineColor", s.LineColor, def.LineColor);
    // The fallback is the application font, the same default that WriteProperties hands over.
    s.font = mv::controls::fontFrom(bag.ReadProperty("Font"), QApplication::font());
    s.surface->setFont(s.font);
    // Calls the widget's method and not the property setter, which would also clear the selection
    // and announce a change.
    if (isEnabled() != s.Enabled) QWidget::setEnabled(s.Enabled);
    s.layoutDirty = true;
  });
  // Placed outside the reported block, so the control is repainted even when reading broke off
  // with some fields already replaced.
  Refresh();
}

// Counterpart of ReadProperties. The names must match there letter for letter, and a new property
// needs a line in both, or its value is lost between saving and loading.
void Contacts::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors("Contacts", "UserControl_WriteProperties", [&] {
    const Private& s = *d_;
    // Private wants a non-const control, hence the cast; the object serves just as a source of
    // defaults.
    const Private def(*const_cast<Contacts*>(this));
    // Takes the value and its default in their own type, so one helper does for flags, texts and
    // numbers.
    auto w = [&](const char* name, const auto& value, const auto& fallback) {
      bag.WriteProperty(name, QVariant::fromValue(value), QVariant::fromValue(fallback));
    };
    w("AllowSubItemPrompts", s.AllowSubItemPrompts, def.AllowSubItemPrompts);
    w("DisplayExtraFields", s.DisplayExtraFields, def.DisplayExtraFields);
    w("AllowExpandHeaders", s.AllowExpandHeaders, def.AllowExpandHeaders);
    w("DefaultNoItemMessage", s.DefaultNoItemMessage, def.DefaultNoItemMessage);
    w("DefaultAddMessage", s.DefaultAddMessage, def.DefaultAddMessage);
    w("AllowBrowse", s.AllowBrowse, def.AllowBrowse);
    w("TabAllText", s.TabAllText, def.TabAllText);
    w("TabNumericText", s.TabNumericText, def.TabNumericText);
    w("TabAlphaText", s.TabAlphaText, def.TabAlphaText);
    w("DefaultPhoneMask", s.DefaultPhoneMask, def.DefaultPhoneMask);
    w("RightToLeft", s.RightToLeft, def.RightToLeft);
    w("AllowTaskDrops", s.AllowTaskDrops, def.AllowTaskDrops);
    w("AllowScheduleDrops", s.AllowScheduleDrops, def.AllowScheduleDrops);
    w("DefaultDialogFloater", s.DefaultDialogFloater, def.DefaultDialogFloater);
    w("AllowCopy", s.AllowCopy, def.AllowCopy);
    w("DefaultDialogModal", s.DefaultDialogModal, def.DefaultDialogModal);
    w("Enabled", s.Enabled, def.Enabled);
    w("AllowDragToFile", s.AllowDragToFile, def.AllowDragToFile);
    w("AllowDragFromFile", s.AllowDragFromFile, def.AllowDragFromFile);
    w("AllowOtherDrops", s.AllowOtherDrops, def.AllowOtherDrops);
    w("AllowInterWindowDrop", s.AllowInterWindowDrop, def.AllowInterWindowDrop);
    w("UseUnicode", s.UseUnicode, def.UseUnicode);
    w("AllowAdd", s.AllowAdd, def.AllowAdd);
    w("AllowColumnResizing", s.AllowColumnResizing, def.AllowColumnResizing);
    w("ColumnWidth", s.ColumnWidth, def.ColumnWidth);
    w("AutoRedraw", s.AutoRedraw, def.AutoRedraw);
    w("BackColor", s.BackColor, def.BackColor);
    w("AllowTabs", s.AllowTabs, def.AllowTabs);
    w("ItemHeaderActiveBackColor", s.ItemHeaderActiveBackColor, def.ItemHeaderActiveBackColor);
    w("ItemHeaderActiveForeColor", s.ItemHeaderActiveForeColor, def.ItemHeaderActiveForeColor);
    w("ItemHeaderInactiveBackColor", s.ItemHeaderInactiveBackColor, def.ItemHeaderInactiveBackColor);
    w("ItemHeaderInactiveForeColor", s.ItemHeaderInactiveForeColor, def.ItemHeaderInactiveForeColor);
    w("ItemBackColor", s.ItemBackColor, def.ItemBackColor);
    w("ItemForeColor", s.ItemForeColor, def.ItemForeColor);
    w("AllowEdit", s.AllowEdit, def.AllowEdit);
    w("AllowDelete", s.AllowDelete, def.AllowDelete);
    w("LineColor", s.LineColor, def.LineColor);
    // Handled apart because its default is the application font and not the one in the fresh
    // Private.
    bag.WriteProperty("Font", s.font, QApplication::font());
  });
}

// ---- Life ----

void Contacts::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mv::ignoreErrors([&] {
    // A selected card that was whole stays whole: the size decides which column each card lies in
    // and how many columns are whole. One the user scrolled away from stays away.
    const std::shared_ptr<CContactEl> selected = d_->selected;
    // Must be decided before the surface gets its new size, since shownWhole is about the old
    // view. With a stale layout or a contact that has no column yet, there is no answer to rely on
    // and the scroll position is left alone.
    const bool keepSelected = selected && !d_->layoutDirty && selected->Column > 0 && shownWhole(*selected);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bar takes a strip at the bottom: with height 300 and a bar of 17 the surface is 283 high
    // and the bar starts at 283. A control lower than the bar gets a surface of height 0 and not a
    // negative one. The surface is sized before the bar, because ClientWidth is worked out from
    // its width.
    d_->surface->setGeometry(0, 0, width(), std::max(0, height() - bar));
    d_->hScroll->setGeometry(0, std::max(0, height() - bar), ClientWidth(), bar);
    // The editor was placed for the old size, so it is closed before the cards move.
    hideControls();
    d_->layoutDirty = true;
    // The new layout has to exist before showItem, which would otherwise scroll to the column the
    // contact had at the old size.
    if (keepSelected) {
      layoutCards();
      showItem(*selected);
    }
    Refresh();
    // Sent last, so the host finds the new sizes and layout state in place.
    emit Resize();
  });
}

void Contacts::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours are looked up in the palette while drawing, so the finished picture is out of date
  // after such a change.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) Refresh();
}

// Sees the events of the editor and the surface before they do. Returning true keeps an event from
// them, and false lets them handle it as usual.
bool Contacts::eventFilter(QObject* watched, QEvent* event) {
  if (watched == d_->editor) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Escape gives the edit up and Enter stores it. Both are swallowed, so the line edit does
      // not act on them as well.
      if (key->key() == Qt::Key_Escape) {
        hideControls();
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        saveData();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Clicking elsewhere stores the edit too. The event still goes on to the line edit, which
      // needs it for its own focus handling.
      saveData();
    }
    return false;
  }
  // The result of keyPress decides whether the surface gets the key as well.
  if (watched == d_->surface && event->type() == QEvent::KeyPress) return keyPress(static_cast<QKeyEvent*>(event));
  if (watched == d_->surface && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The host gets virtual key codes and a shift code, not the values of Qt, and hears of the
    // release before the shortcut below is tried.
    qint16 code = qint16(mv::virtualKeyCode(key->key(), key->modifiers()));
    qint16 shift = mv::controls::shiftCode(key->modifiers());
    emit KeyUp(code, shift);
    // The modifiers must be exactly these three; a further one held down, such as Meta, makes the
    // comparison fail.
    if (key->key() == Qt::Key_F5 && key->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
      AboutBox();
    return false;
  }
  return QWidget::eventFilter(watched, event);
}
