#pragma once

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <ostream>

// A host window with a list on the first page of a tab widget and an empty second page, shown and
// active. The list leaves the host with it, a window of its own again.
class TabHost {
 public:
  explicit TabHost(QWidget& list) : list_(list) {
    tabs.addTab(&list, QStringLiteral("List"));
    tabs.addTab(new QWidget, QStringLiteral("Other"));
    tabs.resize(500, 400);
    tabs.show();
    tabs.activateWindow();
    active = QTest::qWaitForWindowActive(&tabs);
  }
  ~TabHost() {
    tabs.removeTab(0);
    list_.setParent(nullptr);
  }

  QTabWidget tabs;
  bool active = false;

 private:
  QWidget& list_;
};

inline void clickTab(QTabWidget& tabs, int index) {
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(index).center());
}

// A way the host stops showing its list, acting then as hosts do (`host`: a reload, or nothing), and
// how it shows the list again.
struct ListHiding {
  const char* name;
  std::function<void(QTabWidget& tabs, QWidget& list, const std::function<void()>& host)> hide;
  std::function<void(QTabWidget& tabs, QWidget& list)> show;
  friend void PrintTo(const ListHiding& h, std::ostream* os) { *os << h.name; }
};

inline const ListHiding kListHidings[] = {
    {"another tab",
     [](QTabWidget& tabs, QWidget&, const std::function<void()>& host) {
       const auto connection = QObject::connect(&tabs, &QTabWidget::currentChanged, &tabs, host);
       clickTab(tabs, 1);
       QObject::disconnect(connection);
     },
     [](QTabWidget& tabs, QWidget&) { clickTab(tabs, 0); }},
    {"the list hidden",
     [](QTabWidget&, QWidget& list, const std::function<void()>& host) {
       list.hide();
       host();
     },
     [](QTabWidget&, QWidget& list) { list.show(); }},
    // Nothing gets the focus the list's editor had, so it never hears that it lost it.
    {"the list hidden where nothing else takes the focus",
     [](QTabWidget& tabs, QWidget& list, const std::function<void()>& host) {
       tabs.tabBar()->setFocusPolicy(Qt::NoFocus);
       list.hide();
       host();
     },
     [](QTabWidget&, QWidget& list) { list.show(); }},
    {"the window hidden",
     [](QTabWidget& tabs, QWidget&, const std::function<void()>& host) {
       tabs.hide();
       host();
     },
     [](QTabWidget& tabs, QWidget&) { tabs.show(); }},
};
