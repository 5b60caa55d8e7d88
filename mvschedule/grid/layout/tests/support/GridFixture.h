#pragma once

#include <QScrollBar>
#include <QSignalBlocker>
#include <utility>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/resources/CRoomCol.h"

// A control without scroll bars, so the drawing surface is the control's size, with helpers to
// set the scroll values and the rooms. Nothing is shown. The bars are switched off, so a refresh
// leaves the values a test gives them.
class GridFixture : public ScheduleFixture {
 protected:
  GridFixture() {
    control->setAllowScrollBars(false);
    control->setNoHorzScroll(true);
    control->setNoVertScroll(true);
    surface(800, 600);
  }

  GridGeometry& geometry() { return context().geometry(); }

  // The drawing surface's size (the resize step sets it from the control's).
  void surface(int width, int height) {
    control->resize(width, height);
    context().layoutChildren();
  }
  // Puts the scroll bars at these values without their change handling (no events, no repaint).
  void scroll(qint32 h, qint32 v) {
    for (auto [bar, value] : {std::pair{context().hScroll, h}, std::pair{context().vScroll, v}}) {
      const QSignalBlocker quiet(bar);
      bar->setMaximum(std::max(bar->maximum(), value));
      bar->setValue(value);
    }
  }
  void roomCount(int n) {
    control->Rooms()->Clear();
    for (int i = 1; i <= n; ++i) control->Rooms()->Add(QStringLiteral("Room%1").arg(i));
  }
  // No header, no left margin and no all-day band: grid pixels start at (0, 0).
  void bareGrid() {
    context().state.layout.HideHeader = true;
    context().state.layout.HideLeftMargin = true;
    control->setAllowEventHeader(false);
    context().cache.SetDirty();
  }
  // The point inside a cell, a few pixels from its top-left corner.
  static constexpr int kInset = 3;
};
