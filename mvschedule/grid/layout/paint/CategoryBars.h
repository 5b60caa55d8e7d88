#pragma once

#include <QString>
#include <vector>

class PaintFailures;
class QPainter;
class ScheduleContext;

// The summary bars in the left margin of views 0 to 2, between the time margin and the grid: one
// narrow bar per category (or provider) down the day's time scale, in which the time spans of the
// matching appointments (or the provider's available times) are filled in its colour. The category
// tab shows the categories and the category groups; the provider tab the providers' available and
// scheduled times. Each painter draws its section only when it is shown; `fill` False paints
// backgrounds, columns and captions only.
class CategoryBars {
 public:
  CategoryBars(ScheduleContext& context, PaintFailures& failures);

  void DrawCategoryBars(QPainter& painter, bool fill);
  void DrawOtherCategories(QPainter& painter, bool fill);
  void DrawProviderAvailable(QPainter& painter, bool fill);
  void DrawProviderScheduled(QPainter& painter, bool fill);

 private:
  struct Section;
  struct Span;
  // The margin's quantities and a section's colours, font and bar width.
  Section section(bool providers);
  // Views 0 to 2 with the left margin drawn.
  bool inView() const;
  // Background, white bar columns and the caption cell of bars x0.. (bars of s.barWidth).
  void paintFrame(QPainter& painter, const Section& s, int x0, int width, int bars, bool otherCategories);
  void paintCaption(QPainter& painter, const Section& s, int x0, int width, const QString& caption, bool edge,
                    unsigned flags);
  // Fills the spans, in order, in bars from x0; clipBottom cuts them at the section's bottom.
  void paintSpans(QPainter& painter, const Section& s, int x0, const std::vector<Span>& spans, bool clipBottom);
  // Whether an appointment counts for the bars of the current view.
  bool inRange(const class CScheduleEl& item) const;

  ScheduleContext& d_;
  PaintFailures& failures_;
};
