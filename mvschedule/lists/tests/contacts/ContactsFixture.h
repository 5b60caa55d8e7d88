#pragma once

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <functional>
#include <QTest>

#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "platform/testing/ErrorBoxTest.h"
#include "platform/testing/DragEvents.h"

using mv::deliver;

// A Contacts control of 434 x 300 pixels (a client width of 400 beside the tabs), shown offscreen,
// with prompts answered from a script.
class ContactsFixture : public mv::ErrorBoxTest {
 protected:
  void SetUp() override {
    control.resize(434, 300 + control.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    ASSERT_EQ(control.ClientWidth(), 400);
  }
  CContactCol& col() { return *control.ContactsCollection(); }
  QWidget* surface() { return control.findChild<QWidget*>("picScreen"); }
  // A contact with a name and the given number of filled detail fields.
  std::shared_ptr<CContactEl> add(const QString& last, int rows = 0) {
    auto c = col().Add(QString(), QString(), last);
    const QString values[] = {"Main St 1", "555 0100", "555 0101", "555 0102", "555 0103", "a@example.com"};
    if (rows > 0) c->setAddress(values[0]);
    if (rows > 1) c->setPhoneBusiness(values[1]);
    if (rows > 2) c->setPhoneHome(values[2]);
    if (rows > 3) c->setPhoneMobile(values[3]);
    if (rows > 4) c->setPhoneBusinessFax(values[4]);
    if (rows > 5) c->setEmail(values[5]);
    return c;
  }

  Contacts control;
};

// Writes a picture of the widget, in the light palette and in a dark one, into the folder named by
// MV_SNAPSHOTS; nothing when the variable is not set.
inline void writeSnapshots(QWidget& widget, const QString& name, const std::function<void()>& repaint = {}) {
  const QString folder = qEnvironmentVariable("MV_SNAPSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(45, 45, 45));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(55, 55, 55));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  dark.setColor(QPalette::Light, QColor(90, 90, 90));
  dark.setColor(QPalette::Midlight, QColor(70, 70, 70));
  dark.setColor(QPalette::Mid, QColor(40, 40, 40));
  dark.setColor(QPalette::Dark, QColor(25, 25, 25));
  dark.setColor(QPalette::Shadow, QColor(10, 10, 10));
  dark.setColor(QPalette::Link, QColor(100, 170, 255));
  for (const auto& [palette, suffix] : {std::pair{light, "light"}, std::pair{dark, "dark"}}) {
    QApplication::setPalette(palette);
    widget.setPalette(palette);
    if (repaint) repaint();
    QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name + "-" + suffix + ".png"));
  }
  QApplication::setPalette(light);
  widget.setPalette(light);
  if (repaint) repaint();
}
