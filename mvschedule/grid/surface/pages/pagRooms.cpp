/*
 * Keeps working copies of a schedule's rooms and supplies them to the list handling in
 * NamedListPage. SelectionChanged copies the first control's rooms into rooms_, the overridden
 * entry methods change that list by position, and ApplyChanges replaces the rooms of each control
 * with it. The order of rooms_ is the order in which the rooms are added to a control.
 */
#include "mvschedule/grid/surface/pages/pagRooms.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/pages/ElementCopies.h"
#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {
constexpr char kModule[] = "pagRooms";
}

pagRooms::pagRooms(QWidget* parent) : NamedListPage({kModule, 307, 307, "lstRoom_Click"}, parent) {
  setObjectName(QStringLiteral("pagRooms"));
  // Has to run first: the lines below name and lay out the widgets it creates.
  createListWidgets();
  list_->setObjectName(QStringLiteral("lstRoom"));
  cmdEdit_->setText(QStringLiteral("&Edit"));
  cmdEdit_->setObjectName(QStringLiteral("cmdEdit"));
  EnableControls(-1);

  auto* moves = new QHBoxLayout;
  moves->addWidget(cmdMoveUp_);
  moves->addWidget(cmdMoveDown_);
  moves->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdAdd_);
  buttons->addWidget(cmdEdit_);
  buttons->addWidget(cmdRemove_);
  buttons->addSpacing(mv::twipsToPixels(105));
  buttons->addLayout(moves);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}

QSize pagRooms::designSize() const { return {mv::twipsToPixels(5925), mv::twipsToPixels(3495)}; }

void pagRooms::SelectionChanged(const QList<Schedule*>& controls) {
  // With no control to read, the working rooms and the changed flag stay as they were.
  if (controls.isEmpty() || !controls.first()) return;
  mv::reportErrors(kModule, "PropertyPage_SelectionChanged", [&] {
    rooms_.clear();
    for (const auto& room : *controls.first()->Rooms()) rooms_ << mv::pages::copyOf(*room);
    Redraw();
  });
  setChanged(false);
}

bool pagRooms::ApplyChanges(const QList<Schedule*>& controls) {
  return mv::reportErrors(kModule, "PropertyPage_ApplyChanges", false, [&] {
    for (Schedule* control : controls) {
      if (!control) continue;
      mv::pages::RedrawPause pause(*control);
      CRoomCol* rooms = control->Rooms();
      // Clearing, refilling and the notice are one step, so a failure in any of them brings back
      // this control's rooms. Controls already done keep the new ones.
      mv::pages::replaceOrRestore(*rooms, [&] {
        rooms->Clear();
        for (const auto& working : rooms_) {
          if (auto room = rooms->Add(working->Name())) mv::pages::copyData(*working, *room);
        }
        emit control->propertyChanged(QStringLiteral("Rooms"));
      });
    }
    // Reached only when no control failed; otherwise the page still counts as changed.
    setChanged(false);
    return true;
  });
}

// The names stand in the order of rooms_, so a position in this list is valid for renameEntry,
// removeEntry and swapEntries.
QStringList pagRooms::entryNames() const {
  QStringList names;
  for (const auto& room : rooms_) names << room->Name();
  return names;
}

// The room goes to the end with nothing but its name set.
void pagRooms::addEntry(const QString& name) {
  auto room = std::make_shared<CRoomEl>();
  room->setName(name);
  rooms_ << room;
}

// Changes the copy in place, so its other data stays with it under the new name.
void pagRooms::renameEntry(int position, const QString& name) { rooms_.at(position)->setName(name); }

void pagRooms::removeEntry(int position) { rooms_.removeAt(position); }

void pagRooms::swapEntries(int first, int second) { rooms_.swapItemsAt(first, second); }

qint32 pagRooms::maxEntries() const { return CRoomCol::kMaxRoomCount; }

// Built from the same constant as maxEntries, so the number in the text matches the limit.
QString pagRooms::limitText() const { return ResErrorMaxRoomCount(CRoomCol::kMaxRoomCount).Description(); }
