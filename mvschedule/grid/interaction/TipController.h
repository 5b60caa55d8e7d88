#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

class CScheduleEl;
class QLabel;
class QWidget;
class ScheduleContext;

// What the grid says about the place under the pointer: an item's tip, a category or provider
// name on the bars, a date or room on the headers, a tab's caption. With AllowBubbleTips the tip
// shows in the one tip window of the process (shared by every control; replaced when the window
// or the text asking for it changes), in ToolTipTextBackColor and ToolTipTextForeColor, wrapped at
// 80 pixels, and only while the asking window has the keyboard focus; without, the text becomes
// the drawing surface's own tip. Texts are always shown as plain text. No tip window shows while a
// drag of this process runs (platform/OwnDrag.h).
class TipController {
 public:
  explicit TipController(ScheduleContext& context);

  // Shows or replaces the tip for a tool rectangle of the window (its own coordinates); the
  // hosted views pass their widget. An empty text or a failed focus check leaves no tip.
  void SetToolTip(const QString& text, const QRect& tool, QWidget* window, bool hide = false);
  // Hides the size and scroll tip label and closes the tip window.
  void HideToolTip();
  // The tip of the category bars and their headers under the point; True when one was shown.
  bool SetCategoryToolTip(qint32 x, qint32 y);
  // The tip of the provider bars and their column headers under the point; True when shown.
  bool SetProviderToolTip(qint32 x, qint32 y);
  // The item's tip over its first painted box: its ToolTipText, else by ToolTipTextDisplay its
  // DisplayText or Subject.
  void showItemTip(CScheduleEl& item);
  // A header's tip (a date or a room) at the pointer.
  void showPointTip(const QString& text, qint32 x, qint32 y);
  // Closes the tip window when it belongs to this control's surface (the control goes away).
  void detach();

  // The tip window of the process; none while no tip is shown.
  static QLabel* tipWindow();

 private:
  bool hasFocus() const;

  ScheduleContext& d_;
};
