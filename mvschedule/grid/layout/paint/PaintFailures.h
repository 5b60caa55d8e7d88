#pragma once

#include <QSet>
#include <QString>
#include <exception>
#include <utility>

#include "platform/ErrorBox.h"

// Failures of the grid's painters. A painter that fails ends where it failed (what it drew stays)
// and the redraw goes on with the next layer. Each painter's first failure is shown in the error
// box (module "Schedule", the painter's name as the procedure); later failures of the same painter
// are not, so a fault that recurs on every repaint never puts up a box per paint.
class PaintFailures {
 public:
  // The painters already reported are kept in `reported` (the control's state, shared by every
  // painter of the control).
  explicit PaintFailures(QSet<QString>& reported) : reported_(reported) {}

  // Runs one painter; false when it failed.
  template <class F>
  bool run(const char* painter, F&& body) {
    return run(painter, false, [&] {
      std::forward<F>(body)();
      return true;
    });
  }
  // Runs a painter that gives a result; the fallback when it failed.
  template <class R, class F>
  R run(const char* painter, R fallback, F&& body) {
    try {
      return std::forward<F>(body)();
    } catch (const std::exception& e) {
      report(painter, e);
      return fallback;
    }
  }

 private:
  void report(const char* painter, const std::exception& e) {
    const QString name = QString::fromLatin1(painter);
    if (reported_.contains(name)) return;
    reported_.insert(name);
    auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description, QStringLiteral("Schedule"), name);
  }

  QSet<QString>& reported_;
};
