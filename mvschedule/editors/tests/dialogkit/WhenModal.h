#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace dialogtest {

// Runs an action on the modal dialog of type D once it is up, inside its own event loop. A dialog
// still up a few seconds later is closed and the test fails, so a broken test cannot hang the run.
template <class D>
class WhenModal {
 public:
  explicit WhenModal(std::function<void(D&)> action) {
    act_.setSingleShot(true);
    QObject::connect(&act_, &QTimer::timeout, [action = std::move(action)] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << "no modal dialog of the expected kind";
      action(*dialog);
    });
    act_.start(0);
    rescue_.setSingleShot(true);
    QObject::connect(&rescue_, &QTimer::timeout, [] {
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "a modal dialog was left open";
        dialog->done(QDialog::Rejected);
        dialog->hide();
      }
    });
    rescue_.start(5000);
  }

 private:
  QTimer act_;
  QTimer rescue_;
};

}  // namespace dialogtest
