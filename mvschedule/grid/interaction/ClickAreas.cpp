/*
 * Decides which part of the grid outside the items a press and its release fall on, and raises
 * that part's click event. The tests do not call one another; they meet in d_.state.mouse, where a
 * claim is recorded as ClickArea and where the category and provider bars read the button and
 * shift state. Button and Shift must therefore be stored there before overCategory or overProvider
 * runs. Some areas overlap, so the order in which a caller asks the tests decides who gets a
 * point.
 */
#include "mvschedule/grid/interaction/ClickAreas.h"

#include "mvschedule/grid/interaction/TipController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"

namespace {

// Stored in mouse.ClickArea as plain numbers, so a changed value changes what readers of that
// field see. The provider bars and the all-day band have no value here: their tests leave
// ClickArea as it was.
enum Area : qint32 { kTab = 1, kDayHeader = 2, kRoomHeader = 3, kTimeMargin = 4, kCategory = 5, kCategoryHeader = 6,
                     kBackground = 8 };

// Both ends belong to the range, so two strips that touch share their border pixel and a point on
// it fits both.
bool within(qint32 value, qint32 low, qint32 high) { return low <= value && value <= high; }

}  // namespace

ClickAreas::ClickAreas(ScheduleContext& context) : d_(context) {}

// A SelTab of 0 means no tabs to hit. TabRects holds the category tab at index 0 and the provider
// tab at index 1, one below the tab numbers used by SelTab and TabClick.
bool ClickAreas::overTab(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift) {
  return mv::reportErrors("Schedule", "OverTab", false, [&] {
    if (!isTimeLeftView(d_.viewMode()) || d_.q.SelTab() == 0) return false;
    for (qint32 tab = 1; tab <= 2; ++tab) {
      const QRect& r = d_.state.paint.TabRects[tab - 1];
      auto inside = [&r](qint32 x, qint32 y) {
        return x > r.left() && x < r.left() + r.width() && y > r.top() && y < r.top() + r.height();
      };
      if (!inside(x1, y1) || !inside(x2, y2)) continue;
      // A hover, or a click on the tab already selected, skips this block and leaves ClickArea
      // alone, yet the points are still claimed below. The new tab is selected before TabClick
      // goes out, so a handler finds SelTab already changed.
      if (button != 0 && d_.q.SelTab() != tab) {
        d_.q.setSelTab(tab);
        d_.state.mouse.ClickArea = kTab;
        d_.events.raise<&Schedule::TabClick>(tab, qint16(button), qint16(shift), x2, y2);
      }
      const QString caption = tab == 1 ? (d_.categories ? d_.categories->Name() : QString())
                                       : (d_.providers ? d_.providers->Name() : QString());
      d_.tips().SetToolTip(caption, r, d_.picScreen);
      return true;
    }
    return false;
  });
}

bool ClickAreas::overDayHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift) {
  return mv::reportErrors("Schedule", "OverDayHeaderEvent", false, [&] {
    const qint32 mode = d_.viewMode();
    if (mode > vmcNormalDayTopRoomLeftNoTime) return false;
    GridGeometry& g = d_.geometry();
    const double day = g.dayFromCor(x1, y1);
    // 0 is past MaxDate and -3 a view without days: neither is a header.
    if (day <= 0 || day != g.dayFromCor(x2, y2) || day > d_.settings.MaxDate) return false;
    const qint32 dayHeader = g.dayHeaderSize();
    bool claimed = false;
    // The side on which the day strip lies depends on the view: down the left edge below the top
    // headers in the first four cases, along the top edge right of the room names in the fifth. A
    // dayHeader of 50 takes pixels 0 to 50.
    switch (mode) {
      case vmcNormalDayLeftTimeTop:
      case vmcNormalRoomLeftTimeTop:
      case vmcNormalDayRoomLeftTimeTop:
        claimed = y1 > g.headerSize() && within(x1, 0, dayHeader) && y2 > g.headerSize() && within(x2, 0, dayHeader);
        break;
      case vmcNormalDayLeftRoomTopNoTime: {
        const qint32 rooms = g.roomHeaderSize();
        claimed = y1 > rooms && within(x1, 0, dayHeader) && y2 > rooms && within(x2, 0, dayHeader);
        break;
      }
      case vmcNormalDayTopRoomLeftNoTime: {
        const qint32 rooms = g.roomHeaderSize();
        claimed = x1 > rooms && within(y1, 0, dayHeader) && x2 > rooms && within(y2, 0, dayHeader);
        break;
      }
      default:
        claimed = x1 >= g.leftMarginCor() && within(y2, 0, dayHeader);
        break;
    }
    if (!claimed) return false;
    // Recorded for a hover too; only the event needs a button.
    d_.state.mouse.ClickArea = kDayHeader;
    if (button != 0) d_.events.raise<&Schedule::DayHeaderClick>(day, qint16(button), qint16(shift), x2, y2);
    return true;
  });
}

bool ClickAreas::overRoomHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift) {
  return mv::reportErrors("Schedule", "OverRoomHeaderEvent", false, [&] {
    const qint32 mode = d_.viewMode();
    if (mode > vmcNormalDayTopRoomLeftNoTime || !d_.rooms) return false;
    GridGeometry& g = d_.geometry();
    const qint32 room = g.roomFromCor(x1, y1);
    // Rooms count from 1, so this also keeps Item(room) below within the collection. A drag from
    // one room's header to another's is no click on either.
    if (room < 1 || room > d_.rooms->Count() || room != g.roomFromCor(x2, y2)) return false;
    const qint32 header = g.headerSize();
    const qint32 margin = g.leftMarginCor();
    // The headers end with the last row or column, not with the control: header 40, 30 rows, first
    // visible row 10 and row height 20 give 40 + 20 * 20 = 440, and points below that are empty
    // space. The product is taken in 64 bits so that a large grid cannot overflow it.
    const qint64 rowsEnd = header + qint64(g.totalRowCount() - g.firstVisibleRow()) * g.rowHeight();
    const qint64 columnsEnd = margin + qint64(g.totalColumnCount() - g.firstVisibleColumn()) * g.columnWidth();
    auto inRows = [&](qint32 y) { return y > header && y <= rowsEnd; };
    auto inColumns = [&](qint32 x) { return x > margin && x <= columnsEnd; };
    const qint32 dayHeader = g.dayHeaderSize();
    const qint32 roomHeader = g.roomHeaderSize();
    // In the views that show days and rooms together the room strip follows the day strip:
    // dayHeader 30 and roomHeader 20 put it at 30 to 50, otherwise it is at 0 to 20.
    const qint32 offset = mode == vmcNormalDayRoomTopTimeLeft || mode == vmcNormalDayRoomLeftTimeTop ? dayHeader : 0;
    bool claimed = false;
    if (isTimeTopView(mode)) {
      claimed = inRows(y1) && inRows(y2) && within(x1, offset, offset + roomHeader) &&
                within(x2, offset, offset + roomHeader);
    } else if (isTimeLeftView(mode)) {
      claimed = inColumns(x1) && inColumns(x2) && within(y1, offset, offset + roomHeader) &&
                within(y2, offset, offset + roomHeader);
    } else if (mode == vmcNormalDayLeftRoomTopNoTime) {
      claimed = y1 < roomHeader && y2 < roomHeader && inColumns(x1) && inColumns(x2);
    } else {
      // Rooms down the left: the band is the rows of rooms, the header the strip left of them.
      claimed = x1 <= margin && x2 <= margin && y1 > dayHeader && y2 > dayHeader && inRows(y1) && inRows(y2);
    }
    if (!claimed) return false;
    d_.state.mouse.ClickArea = kRoomHeader;
    if (button != 0) {
      QString name = d_.rooms->Item(room)->Name();
      d_.events.raise<&Schedule::RoomHeaderClick>(room, name, qint16(button), qint16(shift), x2, y2);
    }
    return true;
  });
}

bool ClickAreas::overTimeHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift,
                                bool raise) {
  return mv::reportErrors("Schedule", "OverTimeHeaderEvent", false, [&] {
    const qint32 mode = d_.viewMode();
    GridGeometry& g = d_.geometry();
    const qint32 header = g.headerSize();
    bool claimed = false;
    if (isTimeLeftView(mode)) {
      // The provider columns tested in overProvider start at TimeMarginWidth, so the time labels
      // end there and leftMarginCor is not the limit to use.
      const qint32 margin = d_.state.layout.TimeMarginWidth;
      claimed = x1 < margin && y1 > header && x2 < margin && y2 > header;
    } else if (isTimeTopView(mode)) {
      const qint32 left = g.dayHeaderSize() + g.roomHeaderSize();
      claimed = y1 < header && x1 > left && y2 < header && x2 > left;
    }
    if (!claimed) return false;
    d_.state.mouse.ClickArea = kTimeMargin;
    // With raise false the area is still claimed and recorded, but no event goes out.
    if (raise && button != 0) d_.events.raise<&Schedule::TimeMarginClick>(qint16(button), qint16(shift), x2, y2);
    return true;
  });
}

// The category comes from the release point alone, which is why x1 is unused. Unlike the header
// tests above, this one raises its event before it writes ClickArea, so a handler still sees the
// previous area.
bool ClickAreas::overCategory([[maybe_unused]] qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
  return mv::reportErrors("Schedule", "OverCategoryEvent", false, [&] {
    if (d_.q.SelTab() != 1 || !isTimeLeftView(d_.viewMode())) return false;
    GridGeometry& g = d_.geometry();
    const ScheduleState::Mouse& mouse = d_.state.mouse;
    const qint32 header = g.headerSize();
    // Only y is looked at, so a point over the day or room headers passes as well; a caller that
    // wants those told apart has to ask their tests first.
    if (y1 < header && y2 < header) {
      if (mouse.Button != 0) d_.events.raise<&Schedule::CategoryHeaderClick>(qint16(mouse.Button), qint16(mouse.Shift));
      d_.state.mouse.ClickArea = kCategoryHeader;
      return true;
    }
    const auto category = g.categoryFromCor(x2);
    if (!category) return false;
    if (mouse.Button != 0)
      d_.events.raise<&Schedule::CategoryClick>(category, qint16(mouse.Button), qint16(mouse.Shift));
    d_.state.mouse.ClickArea = kCategory;
    return true;
  });
}

bool ClickAreas::overProvider(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift) {
  // The returns inside this block only end the search for a bar or header; the method's own result
  // is the false at the end.
  mv::reportErrors("Schedule", "OverProviderEvent", [&] {
    if (d_.q.SelTab() != 2 || !isTimeLeftView(d_.viewMode())) return;
    GridGeometry& g = d_.geometry();
    const qint32 header = g.headerSize();
    const qint32 margin = d_.state.layout.TimeMarginWidth;
    const qint32 available = g.providerAvailableWidth();
    const qint32 scheduled = g.providerScheduledWidth();
    // Takes both points in one column header, borders included. With margin 60, available 20 and
    // scheduled 20 the headers cover 60 to 80 and 80 to 100; pixel 80 goes to the available column
    // when it is shown, as that is tested first.
    auto inColumn = [&](qint32 left, qint32 width) {
      return within(x1, left, left + width) && within(x2, left, left + width) && y1 <= header && y2 <= header;
    };
    if (d_.settings.ShowProviderAvailableTime && inColumn(margin, available)) {
      if (button != 0) d_.events.raise<&Schedule::ProviderAvailableHeaderClick>(qint16(button), qint16(shift));
      return;
    }
    if (d_.settings.ShowProviderScheduledTime && inColumn(margin + available, scheduled)) {
      if (button != 0) d_.events.raise<&Schedule::ProviderScheduledHeaderClick>(qint16(button), qint16(shift));
      return;
    }
    // The bars take their buttons from the stored mouse state, while the two headers above use the
    // arguments. Press and release must lie on the same provider's bar.
    const ScheduleState::Mouse& mouse = d_.state.mouse;
    if (const auto provider = g.providerAvailableFromCor(x2); provider && provider == g.providerAvailableFromCor(x1)) {
      if (mouse.Button != 0)
        d_.events.raise<&Schedule::ProviderAvailableClick>(provider, qint16(mouse.Button), qint16(mouse.Shift));
    } else if (const auto other = g.providerScheduledFromCor(x2); other && other == g.providerScheduledFromCor(x1)) {
      if (mouse.Button != 0)
        d_.events.raise<&Schedule::ProviderScheduledClick>(other, qint16(mouse.Button), qint16(mouse.Shift));
    }
  });
  return false;
}

// There is no test of button here, so a call whose points lie in the band raises the event even
// with button 0; ask it for clicks, not for hovers. With header 40 and a band of 20 it covers y 40
// to 59, and a band of height 0 claims nothing.
bool ClickAreas::overEventHeader(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 button, qint32 shift) {
  return mv::reportErrors("Schedule", "OverEventHeader", false, [&] {
    if (!d_.q.AllowEventHeader() || !isTimeLeftView(d_.viewMode())) return false;
    GridGeometry& g = d_.geometry();
    const qint32 margin = g.leftMarginCor();
    const qint32 top = g.headerSize();
    // The band's lower edge is drawn on the first row's top pixel, which is that row's cell.
    const qint32 bottom = top + d_.q.EventHeaderHeight() - 1;
    if (x1 <= margin || x2 <= margin || !within(y1, top, bottom) || !within(y2, top, bottom)) return false;
    d_.events.raise<&Schedule::EventHeaderClick>(qint16(button), qint16(shift), x2, y2);
    return true;
  });
}

bool ClickAreas::overBackground(qint32 x, qint32 y, qint32 button, qint32 shift, bool raise) {
  return mv::reportErrors("Schedule", "OverBackGroundEvent", false, [&] {
    const qint32 mode = d_.viewMode();
    if (mode > vmcNormalDayTopRoomLeftNoTime) return false;
    GridGeometry& g = d_.geometry();
    const qint32 header = g.headerSize();
    if (x < g.leftMarginCor()) return false;
    // Views with time across the top have no all-day band. In the others the cells start where
    // overEventHeader stops: header 40 and band 20 make y 60 the first cell pixel.
    if (y < (isTimeTopView(mode) ? header : header + d_.q.EventHeaderHeight())) return false;
    const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
    const qint32 room = g.roomFromCor(x, y);
    const double day = g.dayFromCor(x, y);
    const double time = g.cellTimeFromCor(x, y);
    const bool roomValid = room >= 1 && room <= rooms;
    // The -3 of a view without days would pass this check, but the two room views below do not
    // consult dayValid.
    const bool dayValid = day != 0 && day <= d_.settings.MaxDate;
    // Before the end of the grid day (-2 is at or after it).
    const bool timeValid = time != -2;
    bool claimed = false;
    switch (mode) {
      case vmcNormalDayTopTimeLeft:
      case vmcNormalDayRoomTopTimeLeft:
      case vmcNormalDayLeftTimeTop:
      case vmcNormalDayRoomLeftTimeTop:
        claimed = dayValid && timeValid;
        break;
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalRoomLeftTimeTop:
        claimed = roomValid && timeValid;
        break;
      default:
        claimed = roomValid && dayValid;
        break;
    }
    if (!claimed) return false;
    d_.state.mouse.ClickArea = kBackground;
    // Day, room and time are passed on as computed, including one the view did not check: in a day
    // view the handler may get a room outside 1 to Count.
    if (raise && button != 0)
      d_.events.raise<&Schedule::BackgroundClick>(qint16(button), qint16(shift), day, room, time);
    return true;
  });
}
