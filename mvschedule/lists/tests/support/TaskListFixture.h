#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <memory>
#include <ostream>

#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/model/tests/support/TempFolderFixture.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A task list in a temp folder of its own, with a log of the events a test listens to. Error boxes
// are answered by the temp-folder fixture's script and counted.
class TaskListFixture : public TempFolderFixture {
 protected:
  void SetUp() override {
    TempFolderFixture::SetUp();
    list = std::make_unique<TaskList>();
    list->resize(400, 300);
    record(*list, events);
  }
  void TearDown() override {
    list.reset();
    TempFolderFixture::TearDown();
  }

  // Logs the file, add, delete, edit and drag events of a list.
  static void record(TaskList& l, QStringList& log) {
    QObject::connect(&l, &TaskList::XMLImportStart, &l, [&log] { log << "XMLImportStart"; });
    QObject::connect(&l, &TaskList::XMLImportDone, &l, [&log] { log << "XMLImportDone"; });
    QObject::connect(&l, &TaskList::XMLExportStart, &l, [&log] { log << "XMLExportStart"; });
    QObject::connect(&l, &TaskList::XMLExportDone, &l, [&log] { log << "XMLExportDone"; });
    QObject::connect(&l, &TaskList::TaskClick, &l, [&log](qint32 i) { log << QStringLiteral("TaskClick %1").arg(i); });
    QObject::connect(&l, &TaskList::TaskDblClick, &l, [&log](qint32 i) { log << QStringLiteral("TaskDblClick %1").arg(i); });
    QObject::connect(&l, &TaskList::TaskChecked, &l,
                     [&log](qint32 i, bool v) { log << QStringLiteral("TaskChecked %1 %2").arg(i).arg(v); });
    QObject::connect(&l, &TaskList::AfterCellEdit, &l, [&log](qint32 c, qint32 r, const QString& v) {
      log << QStringLiteral("AfterCellEdit %1 %2 %3").arg(c).arg(r).arg(v);
    });
    QObject::connect(&l, &TaskList::BeforeAdd, &l, [&log](std::shared_ptr<CTaskEl>, bool&) { log << "BeforeAdd"; });
    QObject::connect(&l, &TaskList::AfterAdd, &l,
                     [&log](std::shared_ptr<CTaskEl> t) { log << QStringLiteral("AfterAdd %1").arg(t->Index()); });
    QObject::connect(&l, &TaskList::ValidateAdd, &l, [&log](qint32 i) { log << QStringLiteral("ValidateAdd %1").arg(i); });
    QObject::connect(&l, &TaskList::AfterDelete, &l, [&log](qint32 i) { log << QStringLiteral("AfterDelete %1").arg(i); });
    QObject::connect(&l, &TaskList::DragComplete, &l, [&log](qint32& e) { log << QStringLiteral("DragComplete %1").arg(e); });
  }

  // Three columns Subject (text), Due (date), At (time), each 100 wide.
  void addColumns(TaskList& l) {
    l.Columns()->Add("Subject", ctText);
    l.Columns()->Add("Due", ctDate);
    l.Columns()->Add("At", ctTime);
  }
  // A task whose cells hold the texts, appended to the list.
  static std::shared_ptr<CTaskEl> addTask(TaskList& l, const QStringList& cells) {
    auto task = l.Tasks()->Add();
    for (int k = 0; k < cells.size() && k < task->TaskItems()->Count(); ++k) task->TaskItems()->Item(k + 1)->setText(cells[k]);
    return task;
  }
  static QStringList cellsOf(const CTaskEl& task) {
    QStringList out;
    for (const auto& cell : *task.TaskItems()) out << cell->Text();
    return out;
  }
  QStringList tempFiles() const { return QDir(tempFolder()).entryList(QDir::Files); }

  QStringList events;
  std::unique_ptr<TaskList> list;
};
