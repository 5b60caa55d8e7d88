// Every window of Kestavo opens inside the screen's free area, its frame included.
#include <QScreen>
#include <functional>

#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/print/KestavoReports.h"
#include "kestavo/print/ReportPreviewDialog.h"
#include "kestavo/startup/frmSplash.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/windows/frmAbout.h"
#include "kestavo/windows/frmopen.h"
#include "kestavo/windows/frmprint.h"
#include "platform/ScreenPlacement.h"

using namespace kestavo;

namespace {

class WindowPlacement : public MainWindowFixture {
 protected:
  void TearDown() override {
    made.reset();
    MainWindowFixture::TearDown();
  }

  template <class W>
  static W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) return window;
    return nullptr;
  }
  QWidget* keep(std::unique_ptr<QWidget> window) {
    made = std::move(window);
    made->show();
    return made.get();
  }
  // As the desktop may put a window: its top 100 pixels above the bottom of the free area.
  static QWidget* pushedDown(QWidget* window) {
    window->hide();
    window->move(window->screen()->availableGeometry().bottomLeft() + QPoint(40, -100));
    window->show();
    return window;
  }

  // Made first, so the main window the fixture opens is placed too.
  mv::ScreenPlacement placement;
  std::unique_ptr<QWidget> made;
};

// Regression: the backup and restore windows opened past the bottom of the screen, the main window
// and the print preview larger than a small screen.
TEST_F(WindowPlacement, EveryWindowOpensInsideTheScreensFreeArea) {
  struct Row {
    const char* window;
    std::function<QWidget*()> open;
  };
  const Row rows[] = {
      {"main window", [this]() -> QWidget* { return window.get(); }},
      {"splash", [this] { return keep(std::make_unique<frmSplash>()); }},
      {"backup", [this]() -> QWidget* { window->ShowBackup(); return shown<frmbackup>(); }},
      {"restore", [this]() -> QWidget* { window->ShowRestore(); return shown<frminport>(); }},
      {"backup put low", [this] { window->ShowBackup(); return pushedDown(shown<frmbackup>()); }},
      {"restore put low", [this] { window->ShowRestore(); return pushedDown(shown<frminport>()); }},
      {"consultants",
       [this] {
         return keep(std::make_unique<frmaddconsult>(folders, *schedule().Rooms(), window.get()));
       }},
      {"finder", [this] { return keep(std::make_unique<frmopen>(folders, form(), window.get())); }},
      {"print", [this] { return keep(std::make_unique<frmprint>(folders, window.get())); }},
      {"print preview",
       [this] {
         return keep(std::make_unique<ReportPreviewDialog>(
             ReportJob{"Sales Consultant Schedule", scheduleReportDesign(), {}}, window.get()));
       }},
      {"About", [this] { return keep(std::make_unique<frmAbout>(window.get())); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.window);
    QWidget* window = row.open();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize least = window->minimumSize() + (frame.size() - window->size());
    const std::string where = std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                              std::to_string(frame.width()) + "x" + std::to_string(frame.height());
    if (least.width() <= area.width() && least.height() <= area.height()) {
      EXPECT_TRUE(area.contains(frame)) << where;
    } else {
      // Not even at its least size does it fit this screen: it keeps its title bar on screen and
      // grows no larger than it must.
      EXPECT_TRUE(area.contains(frame.topLeft())) << where;
      EXPECT_LE(frame.width(), std::max(area.width(), least.width())) << where;
      EXPECT_LE(frame.height(), std::max(area.height(), least.height())) << where;
    }
    if (window != this->window.get()) window->close();
    QApplication::processEvents();
  }
}

}  // namespace
