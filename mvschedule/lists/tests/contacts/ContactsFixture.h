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
#include "platform/testing/Snapshots.h"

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

using mv::writeSnapshots;
