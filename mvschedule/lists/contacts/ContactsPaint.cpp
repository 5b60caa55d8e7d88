// Layout and drawing of the Contacts control.
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactTabCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/contacts/ContactsPrivate.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/DrawingGlobals.h"
#include "platform/ErrorBox.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"

using namespace mv::gdi;

namespace {

// These values have the same form as the control's colour settings; Private::color turns both into
// a QColor at the time of drawing.
constexpr quint32 kGrayText = 0x80000011u;
constexpr quint32 kButtonFace = 0x8000000Fu;
constexpr quint32 kButtonText = 0x80000012u;
constexpr quint32 kButtonShadow = 0x80000010u;
constexpr quint32 kHighlight3D = 0x80000014u;

// The rectangle with its right edge held inside the client area.
QRect limited(int left, int top, int right, int bottom, int clientWidth) {
  // Only a right edge beyond the client area moves, and it stops 6 short of the border: at a
  // client width of 400, 401 becomes 394 while 398 stays. The left edge is not checked, so the
  // result can have no width.
  if (right > clientWidth) right = clientWidth - 6;
  return mv::gdi::rect(left, top, right, bottom);
}

}  // namespace

ContactsSurface::ContactsSurface(Contacts& control) : QWidget(&control), q_(control) {
  // Qt does not clear the widget before paintEvent, which therefore has to cover the area itself,
  // with the picture or with the base colour while there is none.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void ContactsSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Nothing is composed here: Refresh and redrawCard draw into the image beforehand, and its
  // device pixel ratio lets it land at its logical size.
  const QImage& image = q_.SurfaceImage();
  if (image.isNull()) {
    p.fillRect(rect(), palette().base());
    return;
  }
  p.drawImage(0, 0, image);
}

std::vector<Contacts::Private::DetailRow> Contacts::Private::detailRows(const CContactEl& contact) const {
  std::vector<DetailRow> rows;
  // The order here is the order of the rows. A row's number depends on which fields are filled:
  // with only a home phone and an e-mail address, these are rows 1 and 2.
  const std::pair<int, QString> fields[] = {{600, contact.Address()},       {601, contact.PhoneBusiness()},
                                            {602, contact.PhoneHome()},     {603, contact.PhoneMobile()},
                                            {604, contact.PhoneBusinessFax()}, {605, contact.Email()}};
  for (const auto& [caption, value] : fields)
    if (!value.isEmpty()) rows.push_back({ResText(caption), Globals::FormatToolTip(value, font)});
  // Every defined extra field has its row, an empty value included.
  if (DisplayExtraFields)
    for (const auto& value : *contact.ExtraFields())
      rows.push_back({value->Name(), Globals::FormatToolTip(value->Value().toString(), font)});
  return rows;
}

qint32 Contacts::Private::valueIndent(const std::vector<DetailRow>& rows) const {
  // Without captions the values start just inside the card's left edge.
  if (!AllowSubItemPrompts) return 2;
  // Measured from the captions this card shows. Where that leaves a value too little room, the
  // captions give way up to half the card: a long caption is cut rather than the values.
  const QFontMetrics fm(font);
  // As the drawing measures what fits.
  const auto width = [&](const QString& text) { return fm.size(Qt::TextSingleLine, text).width(); };
  int caption = 0, value = 0;
  for (const DetailRow& row : rows) {
    caption = std::max(caption, width(row.caption + QStringLiteral(": ")));
    value = std::max(value, width(row.value));
  }
  const int wanted = caption + 4 + fm.horizontalAdvance(QStringLiteral("WW"));
  // With a column of 180 and a wanted indent of 98, a widest value of 60 allows up to 116, so 98
  // stands. A value of 120 would leave 56, so the limit is half the card and the indent becomes
  // 90.
  return std::min(wanted, std::max(ColumnWidth / 2, ColumnWidth - value - 4));
}

void Contacts::layoutCards() {
  mv::reportErrors("Contacts", "SetupContacts", [&] {
    ContactCardMetrics m;
    m.clientHeight = ClientHeight();
    m.rowHeight = RowHeight();
    // The count alone is enough because detailRows gives every extra field a row, filled or not.
    m.extraRows = d_->DisplayExtraFields ? d_->contacts->ExtraFields()->Count() : 0;
    qint32 column = 1, top = 6;
    for (const auto& contact : d_->contacts->Contacts()) LayoutContactCard(*contact, m, column, top);
    // An exception in the loop skips this line, so the cards stay marked for a new layout.
    d_->layoutDirty = false;
  });
}

void Contacts::Refresh() {
  Private& s = *d_;
  // While redrawing is off or the control is ending, the picture stays as it is, but listeners
  // still get Repaint.
  if (!s.AutoRedraw || s.ending) {
    emit Repaint();
    return;
  }
  mv::reportErrors("Contacts", "Refresh", [&] {
    // The layout comes before setupScroll, which reads the highest column the cards reach.
    if (s.contacts->Count() > 0 && s.layoutDirty) layoutCards();
    // The range first: a range that shrank moves the first visible column, which the picture shows.
    setupScroll();
    const ContactsGeometry g = s.geometry();
    if (s.hScroll->width() != g.clientWidth())
      s.hScroll->setGeometry(s.hScroll->x(), s.hScroll->y(), g.clientWidth(), s.hScroll->height());
    const qreal dpr = s.surface->devicePixelRatioF();
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    const QSize size(std::max(1, s.surface->width()), std::max(1, s.surface->height()));
    // The image is kept until its size or ratio changes. It holds device pixels, so a surface of
    // 300 by 200 at a ratio of 1.5 needs 450 by 300, while all drawing below stays in logical
    // units.
    if (s.image.size() != size * dpr || s.image.devicePixelRatio() != dpr) {
      s.image = QImage(size * dpr, QImage::Format_ARGB32_Premultiplied);
      s.image.setDevicePixelRatio(dpr);
    }
    // The fill covers the whole surface, so the strip right of the client area, where the tabs
    // stand, keeps this colour when the client area is painted over next.
    s.image.fill(s.color(kButtonFace));
    QPainter p(&s.image);
    p.setFont(s.font);
    p.fillRect(mv::gdi::rect(0, 0, g.clientWidth(), g.clientHeight()), s.color(s.BackColor));
    initializeTabs(p);
    if (s.contacts->Count() > 0) {
      // Only the cards of the visible columns are drawn; the columns grow with the position.
      const qint32 first = g.firstVisibleColumn;
      const qint32 last = first + g.visibleColumnCount() - 1;
      CContactCol& col = *s.contacts;
      qint32 i = 1;
      // Looks for the first visible column that holds a card; GetFirstInColumn gives 0 for a
      // column without one. With columns 3 to 5 visible and 3 empty, i becomes the first card of
      // column 4. If all are empty, i is 0 and the drawing loop does not start.
      for (qint32 c = first; c <= last && (i = col.GetFirstInColumn(c)) == 0; ++c) {
      }
      for (; i >= 1 && i <= col.Count(); ++i) {
        const auto contact = col.Item(i);
        if (contact->Column > last) break;
        drawContact(p, *contact, contact == s.selected);
      }
      // A line right of every visible column that holds a card.
      p.setPen(QPen(s.color(s.LineColor), 2));
      for (qint32 c = first; c <= std::min(last, col.GetMaxCol()); ++c) {
        if (col.GetFirstInColumn(c) == 0) continue;
        // columnLeft counts visible columns from 1, so c - first + 1 is this column and + 2 the
        // one to its right. The line stands 6 before that next column.
        const qint32 x = g.columnLeft(c - first + 2) - 6;
        if (x < g.clientWidth()) line(p, QPoint(x, 6), QPoint(x, g.clientHeight() - 7));
      }
    } else {
      // Empty control: the two messages, centred.
      p.setPen(s.color(s.ItemForeColor));
      qint32 top = 4;
      for (const QString& message : {s.DefaultNoItemMessage.trimmed(), s.DefaultAddMessage.trimmed()}) {
        if (message.isEmpty()) continue;
        // The rectangle starts with no height; the first call only measures the wrapped text, and
        // the second draws it in a rectangle of that height. The next message follows 6 below.
        QRect r = mv::gdi::rect(4, top, g.clientWidth() - 4, top);
        Globals::DisplayUnicode(p, message, r, DtCalcRect | DtWordBreak, s.RightToLeft, s.UseUnicode);
        QRect draw = mv::gdi::rect(4, top, g.clientWidth() - 4, top + r.height());
        Globals::DisplayUnicode(p, message, draw, DtCenter | DtWordBreak, s.RightToLeft, s.UseUnicode);
        top += r.height() + 6;
      }
    }
    // Border.
    p.setPen(s.color(kButtonShadow));
    line(p, QPoint(0, g.clientHeight() - 1), QPoint(0, 0));
    line(p, QPoint(0, 0), QPoint(g.clientWidth(), 0));
    p.setPen(s.color(kHighlight3D));
    line(p, QPoint(g.clientWidth(), 0), QPoint(g.clientWidth(), g.clientHeight() - 1));
    line(p, QPoint(g.clientWidth(), g.clientHeight() - 1), QPoint(0, g.clientHeight() - 1));
  });
  // This only queues a paint event; paintEvent then copies the finished image to the screen.
  s.surface->update();
  emit Repaint();
}

void Contacts::drawContact(QPainter& p, const CContactEl& constContact, bool active) {
  mv::reportErrors("Contacts", "DrawContact", [&] {
    Private& s = *d_;
    // Drawing also records on the card where its expand box lies, so the card must be writable.
    CContactEl& contact = const_cast<CContactEl&>(constContact);
    const ContactsGeometry g = s.geometry();
    // Visible columns count from 1: column 5 is the third when column 3 is the first one shown. A
    // card outside the visible range is left undrawn.
    const qint32 visible = contact.Column - g.firstVisibleColumn + 1;
    if (visible < 1 || visible > g.visibleColumnCount()) return;
    const qint32 x = g.columnLeft(visible);
    const qint32 w = g.columnWidth;
    const qint32 h = g.rowHeight;
    const qint32 cw = g.clientWidth();
    quint32 headerBack = active ? s.ItemHeaderActiveBackColor : s.ItemHeaderInactiveBackColor;
    quint32 headerFore = active ? s.ItemHeaderActiveForeColor : s.ItemHeaderInactiveForeColor;
    // In a disabled control the selected card has the same header colours as the others.
    if (!s.Enabled) {
      headerBack = s.ItemHeaderInactiveBackColor;
      headerFore = kGrayText;
    }
    QRect header = limited(x, contact.CardTop, x + w, contact.CardTop + h, cw);
    // A card that starts at or beyond the limited right edge has no width left to draw in.
    if (header.width() <= 0) return;
    // The frame reaches one pixel beyond the card on each side, leaving room for the focus
    // rectangle. redrawCard clears the same area, so the two must change together.
    const QRect frame = limited(x - 1, contact.CardTop - 1, x + w + 1, contact.CardTop - 1 + contact.CardHeight + 2, cw);
    p.fillRect(frame, s.color(s.ItemBackColor));
    p.fillRect(header, s.color(headerBack));

    QFont bold = s.font;
    bold.setBold(true);
    p.setFont(bold);
    QRect text = header.adjusted(2, 0, 0, 0);
    if (s.AllowExpandHeaders) {
      const int left = header.left();
      // Centres the box of 9 in the header: a row height of 18 puts it 4 below the header's top.
      const int top = header.top() + (h - 9) / 2;
      p.setPen(s.color(s.ItemHeaderInactiveForeColor));
      p.setBrush(s.color(s.BackColor));
      rectangle(p, mv::gdi::rect(left, top, left + 9, top + 9));
      p.setBrush(Qt::NoBrush);
      line(p, QPoint(left + 2, top + 4), QPoint(left + 7, top + 4));
      // The second stroke turns the minus into a plus when only the header shows.
      if (contact.HeaderOnly()) line(p, QPoint(left + 4, top + 2), QPoint(left + 4, top + 7));
      contact.ExpandBoxLeft = left;
      contact.ExpandBoxTop = top;
      contact.ExpandBoxRight = left + 9;
      contact.ExpandBoxBottom = top + 9;
      text.setLeft(text.left() + 11);
    } else {
      // Without a box the stored position is zeroed, so that none is left over from an earlier
      // drawing.
      contact.ExpandBoxLeft = contact.ExpandBoxTop = contact.ExpandBoxRight = contact.ExpandBoxBottom = 0;
    }
    p.setPen(s.color(headerFore));
    const QString title = contact.Header().isEmpty() ? contact.Name() : contact.Header() + u' ' + contact.Name();
    Globals::DisplayUnicode(p, title, text, DtWordEllipsis | DtSingleLine | DtVCenter, s.RightToLeft, s.UseUnicode);
    p.setFont(s.font);

    if (!contact.HeaderOnly()) {
      const std::vector<Private::DetailRow> rows = s.detailRows(contact);
      const qint32 indent = s.valueIndent(rows);
      // Rows follow the header at one row height each, in the order detailRows returns them;
      // subIndex counts in the same order.
      qint32 rowTop = contact.CardTop + h;
      p.setPen(s.color(s.ItemForeColor));
      for (const Private::DetailRow& row : rows) {
        if (s.AllowSubItemPrompts) {
          QRect r = limited(x + 2, rowTop + 2, x + indent - 2, rowTop + 2 + h, cw);
          Globals::DisplayUnicode(p, row.caption + QStringLiteral(": "), r, DtWordEllipsis | DtSingleLine, s.RightToLeft,
                                  s.UseUnicode);
        }
        const qint32 left = x + indent;
        // std::max keeps the right edge from falling left of the start when the indent is wider
        // than the column.
        QRect r = limited(left, rowTop + 2, std::max(left, x + w), rowTop + 2 + h, cw);
        Globals::DisplayUnicode(p, row.value, r, DtWordEllipsis | DtSingleLine, s.RightToLeft, s.UseUnicode);
        rowTop += h;
      }
    }
    if (active) {
      QPen focus(palette().color(QPalette::Text), 1, Qt::DotLine);
      p.setPen(focus);
      p.setBrush(Qt::NoBrush);
      // drawRect puts its right and bottom lines one pixel outside the given size; without the
      // adjustment they would fall outside the frame and survive the clearing in redrawCard.
      p.drawRect(frame.adjusted(0, 0, -1, -1));
      if (s.subIndex >= 1) {
        // Row 1 is the first below the header. With CardTop 6, a row height of 18 and subIndex 2,
        // the top is 5 + 36 + 1 = 42, where the second detail row starts.
        const int top = frame.top() + h * s.subIndex + 1;
        p.drawRect(QRect(frame.left() + 2, top, frame.width() - 4, h).adjusted(0, 0, -1, -1));
      }
    }
  });
}

void Contacts::redrawCard(const std::shared_ptr<CContactEl>& contact, bool active) {
  // A card whose parent is another collection, or none, has no place in this picture.
  if (!contact || !d_->AutoRedraw || d_->image.isNull() || contact->Parent() != d_->contacts.get()) return;
  // After a change of layout the card's stored position is out of date, so everything is laid out
  // and drawn again. Refresh then takes the active card from the selection, not from the argument.
  if (d_->layoutDirty) {
    Refresh();
    return;
  }
  QPainter p(&d_->image);
  p.setFont(d_->font);
  // Clear the card's frame with its focus rectangle first.
  const ContactsGeometry g = d_->geometry();
  const qint32 visible = contact->Column - g.firstVisibleColumn + 1;
  if (visible >= 1 && visible <= g.visibleColumnCount()) {
    const qint32 x = g.columnLeft(visible);
    p.fillRect(limited(x - 1, contact->CardTop - 1, x + g.columnWidth + 1, contact->CardTop + contact->CardHeight + 1,
                       g.clientWidth()),
               d_->color(d_->BackColor));
  }
  drawContact(p, *contact, active);
  p.end();
  d_->surface->update();
}

void Contacts::initializeTabs(QPainter& p) {
  Private& s = *d_;
  if (!s.AllowTabs) return;
  mv::reportErrors("Contacts", "InitializeTabs", [&] {
    const ContactsGeometry g = s.geometry();
    const qint32 t = qint32(std::nearbyint(QFontMetricsF(s.font).height()));
    const qint32 k = ContactTabGroupCount(g.clientHeight(), t, qint32(s.TabAlphaText.size()));
    s.tabs->Clear();
    qint32 r = 0;
    for (const QString& text : ContactTabTexts(s.TabAllText, s.TabNumericText, s.TabAlphaText, k)) {
      const auto tab = s.tabs->Add(text);
      // The tabs stand outside the client area, 6 to its right.
      tab->Left = g.clientWidth() + 6;
      tab->Right = tab->Left + 28;
      // Each tab is t + 4 high and the next starts t + 6 further down, a gap of 2: with a text
      // height of 16 they span 0 to 20, then 22 to 42.
      tab->Top = r * (t + 6);
      tab->Bottom = tab->Top + t + 4;
      tab->FirstCharCode = text.isEmpty() ? 0 : text.at(0).unicode();
      drawTab(p, *tab, false);
      ++r;
    }
  });
}

void Contacts::drawTab(QPainter& p, const CContactTabEl& tab, bool pressed) {
  mv::reportErrors("Contacts", "DrawTab", [&] {
    const QRect r = mv::gdi::rect(tab.Left, tab.Top, tab.Right, tab.Bottom);
    p.fillRect(r, d_->color(kButtonFace));
    drawEdge(p, r, pressed ? SunkenOuter : RaisedInner, SideRect, palette());
    // The text moves with the sunken edge, so the tab looks pushed in.
    QRect text = pressed ? r.translated(2, 1) : r;
    p.setPen(d_->color(kButtonText));
    p.setFont(d_->font);
    Globals::DisplayUnicode(p, tab.Text(), text, DtCenter | DtSingleLine | DtVCenter, false, d_->UseUnicode);
  });
}

void Contacts::setupScroll() {
  mv::reportErrors("Contacts", "SetupScroll", [&] {
    QScrollBar& bar = *d_->hScroll;
    // Counted in whole columns, so that the last column can be brought in whole.
    const qint32 whole = d_->geometry().wholeColumnCount();
    const qint32 maxCol = d_->contacts->GetMaxCol();
    // A lower maximum can change the bar's value. With signals blocked, no slot of the bar runs in
    // the middle of a Refresh.
    const QSignalBlocker block(&bar);
    if (maxCol > whole) {
      // With 7 columns and room for 3 whole ones the bar gets 4 steps, enough to go from columns 1
      // to 3 to columns 5 to 7.
      const qint32 maximum = maxCol - whole;
      if (!bar.isEnabled()) bar.setEnabled(true);
      if (bar.maximum() != maximum) bar.setMaximum(maximum);
      // A page is no longer than the range itself: 7 columns with room for 5 leave a range of 2,
      // so the page is 2.
      const qint32 page = std::min(whole, maximum);
      if (page > 0 && bar.pageStep() != page) bar.setPageStep(page);
    } else {
      if (bar.isEnabled()) bar.setEnabled(false);
      if (bar.maximum() != 0) bar.setMaximum(0);
    }
  });
}

void Contacts::showItem(const CContactEl& contact) {
  const qint32 c = contact.Column;
  // A card without a column has no place to scroll to.
  if (c <= 0) return;
  // The range as the cards lie now, so the first visible column can go as far as the card needs.
  setupScroll();
  const qint32 f = FirstVisibleColumn();
  const qint32 whole = d_->geometry().wholeColumnCount();
  // Scrolls no further than needed: a column to the left becomes the first, one to the right the
  // last whole one. With column 2 first and 3 whole columns, column 6 makes column 4 the first.
  if (c < f) setFirstVisibleColumn(c);
  else if (c > f + whole - 1) setFirstVisibleColumn(c - whole + 1);
}

bool Contacts::shownWhole(const CContactEl& contact) const {
  const qint32 f = FirstVisibleColumn();
  // A column cut off at the right edge does not count: with column 2 first and 3 whole columns,
  // only 2 to 4 qualify.
  return contact.Column >= f && contact.Column < f + d_->geometry().wholeColumnCount();
}

void Contacts::setSelectedItem(const std::shared_ptr<CContactEl>& contact) {
  mv::reportErrors("Contacts", "SelectedItem [Set]", [&] {
    Private& s = *d_;
    // Called before the selection changes, while the previous contact is still the selected one.
    saveData();
    const auto old = s.selected;
    // Set before any card is redrawn, because redrawCard can turn into a Refresh, which reads the
    // selection.
    s.selected = contact;
    if (old && old != contact) redrawCard(old, false);
    if (contact) {
      // showItem goes by the card's column, which is valid only after a layout.
      if (s.layoutDirty && s.AutoRedraw) layoutCards();
      const qint32 before = FirstVisibleColumn();
      showItem(*contact);
      // A moved first column shifts every card, so redrawing single cards is not enough.
      if (FirstVisibleColumn() != before) Refresh();
    }
    // No contact means no row. A row number beyond the new card's rows falls back to the first:
    // row 4 on a card with 3 rows becomes 1. A card whose count is 0 leaves the number as it is.
    if (!contact) s.subIndex = 0;
    else if (s.subIndex > 0 && contact->SubItemCount < s.subIndex && contact->SubItemCount > 0) s.subIndex = 1;
    redrawCard(contact, true);
  });
  // Sent for a cleared selection too, with a null contact, and also when the same contact is set
  // again.
  emit SelectedItemChange(contact);
}
