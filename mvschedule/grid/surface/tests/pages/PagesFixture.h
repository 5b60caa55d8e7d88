#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "mvschedule/grid/surface/pages/SchedulePropertyPages.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/tests/support/QtPrinters.h"
#include "platform/testing/Snapshots.h"

inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// The property dialog over the fixture's control, with every prompt answered from the script.
class PagesFixture : public ScheduleFixture {
 protected:
  PagesFixture() { open(); }

  void open(QList<Schedule*> controls = {}) {
    if (controls.isEmpty()) controls = {control.get()};
    dialog = std::make_unique<SchedulePropertyPages>(controls);
  }

  // Looks for children by name within that page from now on (pages reuse their children's names).
  void within(const char* page) { page_ = QString::fromLatin1(page); }

  template <class T = QWidget>
  T* child(const char* name) const {
    QWidget* scope = page_.isEmpty() ? dialog.get() : dialog->findChild<QWidget*>(page_);
    T* widget = scope ? scope->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
  // Clicks a button of the dialog the way a user would (a disabled one does nothing).
  void click(const char* name) {
    if (name == QLatin1String("cmdOK") || name == QLatin1String("cmdCancel")) {
      QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    } else {
      QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }
  }
  bool enabled(const char* name) const { return child<QWidget>(name)->isEnabled(); }
  bool applyEnabled() const { return dialog->buttons()->button(QDialogButtonBox::Apply)->isEnabled(); }
  void pressApply() { QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Apply), Qt::LeftButton); }
  // Types a text into a line edit as a user would, replacing what it held.
  void type(const char* name, const QString& text) {
    QLineEdit* box = edit(name);
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  void selectRow(const char* list, int row) { child<QListWidget>(list)->setCurrentRow(row); }
  QStringList listed(const char* list) const {
    QStringList names;
    const QListWidget* widget = child<QListWidget>(list);
    for (int n = 0; n < widget->count(); ++n) names << widget->item(n)->text();
    return names;
  }
  QString lastBox() const { return prompt_.lastMessage().text; }

  // Applies while a host's handler of the container's notice that `property` changed fails;
  // gives whether the apply succeeded and the repaints it caused.
  struct ApplyOutcome {
    bool applied;
    qsizetype repaints;
  };
  ApplyOutcome applyWhileNoticeFails(const QString& property) {
    auto failing = QObject::connect(control.get(), &Schedule::propertyChanged, [property](const QString& name) {
      if (name == property) throw mv::MvError(5, QStringLiteral("Invalid procedure call"));
    });
    QSignalSpy repaints(control.get(), &Schedule::Repaint);
    prompt_.clear();
    const bool applied = dialog->Apply();
    QObject::disconnect(failing);
    QApplication::processEvents();
    return {applied, repaints.count()};
  }

  // Writes pictures of every page, light and dark, into the folder MV_SNAPSHOTS names.
  void snapshotPages(const QString& stem) {
    const QString folder = mv::snapshotFolder();
    if (folder.isEmpty()) return;
    dialog->show();
    for (bool dark : {false, true}) {
      dialog->setPalette(dark ? mv::darkPalette() : QApplication::palette());
      for (int page = 0; page < dialog->tabs()->count(); ++page) {
        dialog->tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        const QString name = QStringLiteral("%1-%2-%3.png")
                                 .arg(stem, dialog->tabs()->widget(page)->objectName(),
                                      dark ? QStringLiteral("dark") : QStringLiteral("light"));
        EXPECT_TRUE(dialog->grab().save(QDir(folder).filePath(name)));
      }
    }
  }


  std::unique_ptr<SchedulePropertyPages> dialog;

 private:
  QString page_;
};
