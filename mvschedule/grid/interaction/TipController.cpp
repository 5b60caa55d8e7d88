/*
 * Works out which text explains the spot under the pointer and shows it as a tip. The item, point,
 * category and provider methods find a text and a tool rectangle in surface coordinates and hand
 * both to SetToolTip, which stores the text for the surface or builds, colours and places a label
 * below the tool. The label, the window that asked and the text sit in globals shared by all
 * controls, so one control's request can close another's tip. Comparing each request with them
 * spares an unchanged tip from being rebuilt.
 */
#include "mvschedule/grid/interaction/TipController.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "platform/ColorRef.h"
#include "platform/OwnDrag.h"

namespace {

constexpr int kMaxTipWidth = 80;  // longer texts wrap

// The one tip window of the process, the window it was made for and the text it shows.
QPointer<QLabel> g_tipWindow;
// Both window pointers are QPointer, so they read null once Qt destroys the tip or its owner, and
// the comparisons below never meet a dangling address.
QPointer<QWidget> g_lastTipWindow;
QString g_lastTipText;

}  // namespace

TipController::TipController(ScheduleContext& context) : d_(context) {}

QLabel* TipController::tipWindow() { return g_tipWindow.data(); }

bool TipController::hasFocus() const {
  // The view that shows the tips: the hosted view in views 8 and 9, else the grid's surface.
  HostedView* view = d_.currentHostedView();
  const QWidget* expected = view ? view->widget() : d_.picScreen;
  const QWidget* focus = QApplication::focusWidget();
  return expected && focus && (focus == expected || expected->isAncestorOf(focus));
}

void TipController::SetToolTip(const QString& text, const QRect& tool, QWidget* window, bool hide) {
  mv::reportErrors("Schedule", "SetToolTip", [&] {
    if (!d_.settings.AllowBubbleTips) {
      d_.state.tips.SurfaceTipText = text;
      return;
    }
    // It would lie between the pointer and the drop target.
    if (mv::ownDragRunning()) return;
    // Any difference, a vanished tip or hide forces a rebuild. The old tip closes first, so an
    // empty text or a missing focus ends with none on screen.
    if (window != g_lastTipWindow || !g_tipWindow || hide || text != g_lastTipText) {
      HideToolTip();
      if (text.isEmpty() || !window || !hasFocus()) return;
      // Owned by the asking window, so it goes when that window goes.
      // The pointer passes through it, so it never takes the pointer off the surface.
      auto* tip = new QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput);
      tip->setAttribute(Qt::WA_TransparentForMouseEvents);
      tip->setObjectName(QStringLiteral("ToolTipWindow"));
      tip->setTextFormat(Qt::PlainText);
      tip->setWordWrap(true);
      tip->setMargin(3);
      tip->setFrameShape(QFrame::Box);
      tip->setAutoFillBackground(true);
      tip->setAttribute(Qt::WA_ShowWithoutActivating);
      g_tipWindow = tip;
      g_lastTipWindow = window;
    } else if (!d_.currentHostedView() || !hasFocus()) {
      // The same text for the same window: on the grid's own surface the open tip stays where it
      // first appeared, while over a focused hosted view it goes on to be measured and moved to
      // the new tool.
      return;
    }
    QLabel* tip = g_tipWindow;
    QPalette palette = tip->palette();
    palette.setColor(QPalette::Window, mv::ColorRef::toQColor(d_.settings.ToolTipTextBackColor, d_.q.palette()));
    palette.setColor(QPalette::WindowText, mv::ColorRef::toQColor(d_.settings.ToolTipTextForeColor, d_.q.palette()));
    tip->setPalette(palette);
    tip->setText(text);
    const QFontMetrics metrics(tip->font());
    const QRect textBox = metrics.boundingRect(QRect(0, 0, kMaxTipWidth, 1 << 16), Qt::TextWordWrap, text);
    // Margin and border lie on both sides: with a margin of 3 and a border of 1 this is 8, so a
    // text of 60 by 13 gives a label of 69 by 21.
    const int frame = 2 * (tip->margin() + tip->frameWidth());
    tip->setFixedSize(textBox.width() + frame + 1, textBox.height() + frame);
    // Centred below the tool.
    const QPoint anchor(tool.left() + tool.width() / 2 - tip->width() / 2, tool.top() + tool.height() + 2);
    tip->move(window->mapToGlobal(anchor));
    tip->show();
    tip->raise();
    g_lastTipText = text;
  });
}

void TipController::HideToolTip() {
  if (d_.lblToolTip) d_.lblToolTip->hide();
  // A plain label without handlers of its own: it can go at once.
  delete g_tipWindow.data();
  g_tipWindow = nullptr;
}

// Another control's tip stays open, since the window that asked must be this control or lie inside
// it.
void TipController::detach() {
  if (g_tipWindow && g_lastTipWindow && (g_lastTipWindow == &d_.q || d_.q.isAncestorOf(g_lastTipWindow))) {
    HideToolTip();
    g_lastTipWindow = nullptr;
  }
}

void TipController::showItemTip(CScheduleEl& item) {
  QString text = item.ToolTipText();
  if (text.isEmpty()) {
    switch (d_.settings.ToolTipTextDisplay) {
      case ttdcDisplayText:
        text = item.DisplayText();
        break;
      case ttdcSubject:
        text = item.Subject();
        break;
      default:
        break;
    }
  }
  QRect tool;
  // Right and Bottom lie one past the box while QRect takes inclusive corners: Left 100 and Right
  // 250 give a width of 150.
  if (const auto first = item.Coordinates().FirstObject())
    tool = QRect(QPoint(first->Left(), first->Top()), QPoint(first->Right() - 1, first->Bottom() - 1));
  SetToolTip(text, tool, d_.picScreen);
}

void TipController::showPointTip(const QString& text, qint32 x, qint32 y) {
  // The two-pixel tool centres the tip on x and puts its top at y + 3: for y = 40 the tool starts
  // at 39, is 2 high, and 2 more stay free.
  SetToolTip(text, QRect(x - 1, y - 1, 2, 2), d_.picScreen);
}

bool TipController::SetCategoryToolTip(qint32 x, qint32 y) {
  return mv::reportErrors("Schedule", "SetCategoryToolTip", false, [&] {
    // Tab 2 gets no category tip, and SetProviderToolTip demands that tab, so at most one of the
    // two methods answers for a point.
    if (!d_.settings.CategoryBar || d_.q.SelTab() == 2 || !d_.categories) return false;
    GridGeometry& g = d_.geometry();
    const qint32 margin = d_.state.layout.TimeMarginWidth;
    if (x < margin || x > g.leftMarginCor()) return false;
    const qint32 header = g.headerSize();
    const qint32 height = d_.state.layout.ScreenHeight;
    const qint32 barWidth = d_.settings.CategoryBarWidth;
    QString text;
    QRect tool;
    const qint32 mainWidth = g.categoryBarsSize();
    if (x < margin + mainWidth) {
      if (y < header) {
        text = d_.categories->Name();
        tool = QRect(margin, 0, mainWidth, header);
      } else if (const auto category = g.categoryFromCor(x)) {
        text = category->Name();
        tool = QRect(x, header, barWidth, height - header);
      }
    } else if (const CSchCategorySuperCol* groups = d_.items ? d_.items->Categories() : nullptr) {
      qint32 left = margin + mainWidth;
      qint32 position = 0;
      for (const auto& group : *groups) {
        // Groups are counted from 1. With the first at 70 and widths of 30 they cover 70 to 99 and
        // 100 to 129; bars 10 wide put x = 85 on the second bar of the first group.
        const qint32 width = g.categoryOtherBarsSize(++position);
        if (x >= left && x < left + width) {
          if (y < header) {
            text = group->Name();
            tool = QRect(left, 0, width, header);
          } else {
            qint32 bar = left;
            for (const auto& category : *group) {
              if (x >= bar && x < bar + barWidth) {
                text = category->Name();
                tool = QRect(bar, header, barWidth, height - header);
                break;
              }
              bar += barWidth;
            }
          }
          break;
        }
        left += width;
      }
    }
    // Finding no name leaves an open tip as it is; this method does not close it.
    if (text.isEmpty()) return false;
    SetToolTip(text, tool, d_.picScreen);
    return true;
  });
}

bool TipController::SetProviderToolTip(qint32 x, qint32 y) {
  return mv::reportErrors("Schedule", "SetProviderToolTip", false, [&] {
    const qint32 mode = d_.viewMode();
    // The comparison relies on the numeric order of the view modes: every mode above this one is
    // refused.
    if (mode > vmcNormalDayRoomTopTimeLeft || d_.q.SelTab() != 2 || !d_.providers) return false;
    GridGeometry& g = d_.geometry();
    const qint32 margin = d_.state.layout.TimeMarginWidth;
    if (x < margin || x > g.leftMarginCor()) return false;
    // The header area here includes the event band, so a point in that band gets the column
    // caption and not a provider's name.
    const qint32 header = g.headerSize() + d_.q.EventHeaderHeight();
    const qint32 height = d_.state.layout.ScreenHeight;
    const qint32 available = g.providerAvailableWidth();
    const qint32 scheduled = g.providerScheduledWidth();
    QString text;
    QRect tool;
    if (x < margin + available) {
      if (y < header) {
        text = d_.providers->CaptionAvailable();
        tool = QRect(margin, 0, available, header);
      } else if (const auto provider = g.providerAvailableFromCor(x)) {
        text = provider->Name();
        // The tool starts at the pointer and its height is what remains below: at y = 120 on a
        // surface 400 high it is 280, so the tip goes to 402.
        tool = QRect(x, y, d_.settings.ProviderBarWidth, height - y);
      }
    } else if (x < margin + available + scheduled) {
      if (y < header) {
        text = d_.providers->CaptionScheduled();
        tool = QRect(margin + available, 0, scheduled, header);
      } else if (const auto provider = g.providerScheduledFromCor(x)) {
        text = provider->Name();
        tool = QRect(x, y, d_.settings.ProviderBarWidth, height - y);
      }
    }
    if (text.isEmpty()) return false;
    SetToolTip(text, tool, d_.picScreen);
    return true;
  });
}
