#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "mvschedule/lists/summary/SummaryColumns.h"

class CScheduleEl;
class QScrollBar;
class Schedule;
namespace mv {
class PropertyBag;
}

// A free/busy overview of a bound Schedule: across, every day of its date range split into its
// displayed hours; down, a totals row and one row per provider (and, when allowed, a row for
// appointments whose provider the schedule does not know). Two select bars mark a span the user
// drags or the host sets; SearchNextFreeSlot moves it to the next span of the same length the
// schedule reports free. Module name in error reports: "SummarySchedule".
class ScheduleSummary : public QWidget {
  Q_OBJECT

 public:
  explicit ScheduleSummary(QWidget* parent = nullptr);
  // A control a host loads again: settings from the bag, each missing key at its default; the
  // increments and the column width are checked as their setters check them.
  explicit ScheduleSummary(const mv::PropertyBag& bag, QWidget* parent = nullptr);
  ~ScheduleSummary() override;
  void WriteProperties(mv::PropertyBag& bag) const;

  // ---- Settings ----
  // The grid takes mouse input (True).
  bool Enabled() const { return enabled_; }
  void setEnabled(bool value);
  // The mouse does not move the select bars and the scroll bars are not enabled (False).
  bool Locked() const { return locked_; }
  void setLocked(bool value);
  // Caption of the totals row ("All Attendees").
  QString AllAttendeeText() const { return allAttendeeText_; }
  void setAllAttendeeText(const QString& value);
  // Pixels of one ScheduleIncrement column (30); set to a multiple of the increment ratio that
  // gives a whole minor width of at least 1 (30 with 60/30 minutes gives 32 and 16).
  qint32 MajorColumnWidth() const { return majorColumnWidth_; }
  void setMajorColumnWidth(qint32 value);
  // MajorColumnWidth / (ScheduleIncrement / SubIncrement).
  qint32 MinorColumnWidth() const;
  // Minutes per header column: 1..6, 10, 12, 15, 20, 30, 60; any other value gives 60. Below
  // SubIncrement it pulls SubIncrement down with it.
  qint32 ScheduleIncrement() const { return scheduleIncrement_; }
  void setScheduleIncrement(qint32 value);
  // Minutes per select-bar step (30); any other value than the increments gives 30.
  // ScheduleIncrement becomes the least common multiple of both; a bound schedule takes it as its
  // ScheduleIncrement.
  qint32 SubIncrement() const { return subIncrement_; }
  void setSubIncrement(qint32 value);
  // An extra "<Unassigned>" row for appointments whose provider the schedule does not have.
  bool AllowUnassigned() const { return allowUnassigned_; }
  void setAllowUnassigned(bool value);
  // Header, captions and provider names (Tahoma 8 after the container's font).
  QFont Font() const;
  void setFont(const QFont& value);
  // While False nothing is painted; turning it on repaints.
  bool AutoRedraw() const { return autoRedraw_; }
  void setAutoRedraw(bool value);
  // 16 x 16 before every provider name (none).
  QPixmap ResourceIcon() const { return resourceIcon_; }
  void setResourceIcon(const QPixmap& value);
  quint32 SummaryBarColor() const { return summaryBarColor_; }
  void setSummaryBarColor(quint32 value);
  // White (0x00FFFFFF) by default, then drawn in the palette's window background so the provider
  // rows follow a dark desktop; a colour the host sets is drawn as it is, white too.
  quint32 LeftMarginColor() const { return leftMarginColor_; }
  void setLeftMarginColor(quint32 value);
  quint32 MarginColor() const { return marginColor_; }
  void setMarginColor(quint32 value);
  quint32 SummaryBackColor() const { return summaryBackColor_; }
  void setSummaryBackColor(quint32 value);
  quint32 SelectBarColor() const { return selectBarColor_; }
  void setSelectBarColor(quint32 value);
  // As LeftMarginColor, for the area between the select bars.
  quint32 SelectBackColor() const { return selectBackColor_; }
  void setSelectBackColor(quint32 value);
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 value);
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 value);
  quint32 DefaultBarColor() const { return defaultBarColor_; }
  void setDefaultBarColor(quint32 value);
  // Non-zero paints every provider bar in DefaultBarColor; 0 uses each provider's Color.
  quint32 UseDefaultBarColor() const { return useDefaultBarColor_; }
  void setUseDefaultBarColor(quint32 value);
  QString DateFormat() const { return dateFormat_; }
  void setDateFormat(const QString& value);
  QString TimeFormat() const { return timeFormat_; }
  void setTimeFormat(const QString& value);
  // The bound schedule (none); binding imposes SubIncrement on it and repaints.
  Schedule* ScheduleObject() const { return schedule_; }
  void setScheduleObject(Schedule* value);

  // ---- Selection ----
  // The left bar's date and time; -3 without a schedule.
  double SelectBarDate() const;
  void setSelectBarDate(double value);
  double SelectBarTime() const;
  void setSelectBarTime(double value);
  // Minutes from the left bar to the right bar, hidden night hours counted; 0 without a schedule.
  qint32 SelectBarLength() const;
  void setSelectBarLength(qint32 value);
  // Moves the selection one step on to the next span of its length the schedule reports free.
  bool SearchNextFreeSlot();
  // Whether the schedule reports the selected span itself free.
  bool SlotIsFree();

  // ---- Methods ----
  // Reads the schedule again (the host calls it after changing appointments, providers or range)
  // and repaints; raises Repaint. Scrolling and the select bars repaint from what it read.
  void Refresh();
  void AboutBox();
  // Scrolls the provider's row to the top (nothing for a provider the schedule does not have).
  void ShowProvider(const QVariant& vProvider);
  // Scrolls the column of the date and time into view at the left.
  void ShowDateTime(double dtDate, double dtTime);
  // Scrolls so that the span is in view; always False.
  bool ShowTime(double dtDate, double dtTime, qint32 lLength = 0);

  // ---- Queries for tests and hosts ----
  QWidget* Surface() const { return surface_; }
  QScrollBar* HorizontalBar() const { return hbar_; }
  QScrollBar* VerticalBar() const { return vbar_; }
  const QImage& Picture() const { return image_; }
  const SummaryColumns& Columns() const { return columns_; }
  qint32 LeftColumn() const { return leftCol_; }
  qint32 RightColumn() const { return rightCol_; }
  qint32 HeaderHeight() const { return headerHeight_; }
  qint32 LineHeight() const { return lineHeight_; }
  qint32 RowHeight() const { return rowHeight_; }
  qint32 LeftMarginWidth() const { return columns_.leftMargin; }
  // The surface area the last paint pass drew (the whole surface, or only the changed part while
  // a bar is dragged).
  QRect LastPaintRect() const { return lastPaintRect_; }
  // Provider row at y: 1-based provider position, 0 for the unassigned row; nullopt for none.
  std::optional<qint32> ProviderRowAt(qint32 y) const;

 signals:
  void KeyDown(qint16& KeyCode, qint16& Shift);
  void KeyPress(qint16& KeyAscii);
  void KeyUp(qint16& KeyCode, qint16& Shift);
  void MouseDown(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseMove(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseUp(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void ProviderClick(qint32 ProviderIndex, qint16 Button, qint16 Shift);
  void Repaint();
  void SelectionChanged(double SelectDate, double SelectTime, qint32 SelectLength);
  void HScroll();
  void VScroll();
  void BeforeDrawProvider(QString& Caption, qint32 Index);
  void propertyChanged(const QString& propertyName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Painter;
  void build();
  void changed(const char* name, bool repaint = true);
  void applyColumnWidthRule();
  void takeOverSchedule();
  void layoutChildren();
  // The paint pass, clipped to `dirty` (the whole surface when empty).
  void paintPass(const QRect& dirty = QRect());
  void setScrollValue(QScrollBar* bar, qint32 value);
  // Selection (ScheduleSummarySelection.cpp).
  void holdColumns() const;
  void setLeftColumn(qint32 column);
  // The left bar at a date and a time of day (minutes; 24:00 and on for a day that ends at
  // midnight), reading back as that moment on a day boundary.
  void placeLeftBar(double date, qint32 minutes);
  void setRightColumn(qint32 column);
  void raiseSelectionChanged();
  void repaintSelection(qint32 oldLeft, qint32 oldRight);
  QRect selectionBand(qint32 left, qint32 right) const;
  void mousePress(QMouseEvent* event);
  void mouseMove(QMouseEvent* event);
  void mouseRelease(QMouseEvent* event);
  void keyDown(QKeyEvent* event);
  qint32 barX(qint32 column) const { return columns_.xOfColumn(column); }
  // Every how many major columns a time caption is drawn (1, 2, 4...): the least step at which the
  // widest caption of a day and a blank fit, so captions never run together; and that room.
  struct CaptionSpacing {
    qint32 step = 1;
    qint32 room = 0;
  };
  CaptionSpacing timeCaptionSpacing(const QFont& font) const;
  // Reads the appointments into the index by day.
  void buildIndex();
  // The row of the item's provider: its position - 1, the unassigned row, or -1 for none.
  qint32 rowOf(const CScheduleEl& item);

  QWidget* surface_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QImage image_;
  QPointer<Schedule> schedule_;
  SummaryColumns columns_;
  // The schedule's StartTime text that columns_.startMinutes was read from.
  QString startTimeText_;

  bool enabled_ = true;
  bool locked_ = false;
  QString allAttendeeText_ = QStringLiteral("All Attendees");
  qint32 majorColumnWidth_ = 30;
  qint32 scheduleIncrement_ = 60;
  qint32 subIncrement_ = 30;
  bool allowUnassigned_ = false;
  std::optional<QFont> font_;
  bool autoRedraw_ = true;
  QPixmap resourceIcon_;
  quint32 summaryBarColor_ = 0x00FF0000u;
  quint32 leftMarginColor_ = 0x00FFFFFFu;
  bool leftMarginColorSet_ = false;  // set by the host (or its bag), so drawn as it is
  quint32 marginColor_ = 0x8000000Fu;
  quint32 summaryBackColor_ = 0x80000010u;
  quint32 selectBarColor_ = 0x000040C0u;
  quint32 selectBackColor_ = 0x00FFFFFFu;
  bool selectBackColorSet_ = false;
  quint32 backColor_ = 0x8000000Fu;
  quint32 foreColor_ = 0x80000012u;
  quint32 defaultBarColor_ = 0x00FF0000u;
  quint32 useDefaultBarColor_ = 0xFFFFFFFFu;
  QString dateFormat_ = QStringLiteral("dddd, mmmm dd, yyyy");
  QString timeFormat_ = QStringLiteral("h:mm");
  bool allowLegend_ = true;

  // Layout of the last pass.
  qint32 lineHeight_ = 17;
  qint32 rowHeight_ = 17;
  qint32 headerHeight_ = 36;
  qint32 gridWidth_ = 0;
  qint32 gridHeight_ = 0;
  qint32 rowCount_ = 0;
  QRect lastPaintRect_;
  // The caption step and what it was measured for.
  mutable QString captionKey_;
  mutable CaptionSpacing captionSpacing_;

  // The appointments as read at the last Refresh, by day from MinDate, and the rows of the
  // providers met since.
  QList<QList<std::shared_ptr<CScheduleEl>>> index_;
  QHash<QString, qint32> rowOf_;
  bool indexDirty_ = true;

  // Selection.
  mutable qint32 leftCol_ = 0;
  mutable qint32 rightCol_ = 0;
  bool leftUp_ = false;
  mutable bool rightUp_ = false;
  bool overLeft_ = false;
  bool overRight_ = false;
  bool dragging_ = false;
  bool updating_ = false;
  QPoint pressPoint_;
};
