#pragma once

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace mv::testing {

// A widget that counts what reaches its own handlers, to see what a hook kept from it.
class RecordingWidget : public QWidget {
 public:
  using QWidget::QWidget;

  int presses = 0;
  int closes = 0;
  int keys = 0;
  int wheels = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    ++presses;
    QWidget::mousePressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    ++closes;
    QWidget::closeEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    ++keys;
    QWidget::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    ++wheels;
    e->accept();
  }
};

}  // namespace mv::testing
