#include "mvschedule/grid/interaction/DragRun.h"

#include <QDrag>
#include <QPointer>
#include <memory>

#include "mvschedule/model/transfer/DragMimeData.h"
#include "platform/ClockTimer.h"
#include "platform/OwnDrag.h"

namespace {

DragRun::Runner& runner() {
  static DragRun::Runner installed;
  return installed;
}

// One drag between its start and its completion.
struct Pending {
  QPointer<QObject> owner;
  QPointer<DragMimeData> data;
  QPointer<mv::ClockTimer> bound;
  DragRun::Completion done;
  Qt::DropAction action = Qt::IgnoreAction;
  bool returned = false;  // exec (or the runner) gave its action
  bool gone = false;      // the drag object was deleted
  bool finished = false;

  void finish(Qt::DropAction taken) {
    if (finished) return;
    finished = true;
    // A request that comes after this, once the source has let go, gets nothing.
    if (data) data->Retire();
    if (bound) bound->deleteLater();
    const DragRun::Completion call = std::move(done);
    if (owner && call) call(taken);
  }
};

}  // namespace

DragRun::Runner DragRun::installRunner(Runner replacement) {
  Runner previous = std::move(runner());
  runner() = std::move(replacement);
  return previous;
}

void DragRun::start(QObject* source, DragMimeData* data, Qt::DropActions offered, Qt::DropAction preferred,
                    QObject* owner, Completion done) {
  auto pending = std::make_shared<Pending>();
  pending->owner = owner;
  pending->data = data;
  pending->done = std::move(done);
  auto* drag = new QDrag(source);
  // No tip window of ours may lie between the pointer and the drop target while the drag runs.
  mv::beginOwnDrag(*drag);
  drag->setMimeData(data);
  // Connected to the owner, so nothing runs for a control that is gone.
  QObject::connect(drag, &QObject::destroyed, owner, [pending] {
    pending->gone = true;
    if (pending->returned) pending->finish(pending->action);
  });
  // A copy of the runner: a drag's handler may install another one meanwhile.
  const Runner run = runner();
  const Qt::DropAction action = run ? run(*drag, offered, preferred) : drag->exec(offered, preferred);
  pending->action = action;
  pending->returned = true;
  if (pending->gone) {
    pending->finish(action);
    return;
  }
  if (!pending->owner) return;
  auto* bound = new mv::ClockTimer(pending->owner);
  bound->setInterval(kAnswerBoundMs);
  QObject::connect(bound, &mv::ClockTimer::timeout, pending->owner, [pending] { pending->finish(Qt::IgnoreAction); });
  pending->bound = bound;
  bound->start();
}

qint32 DragRun::deliveredEffect(Qt::DropAction action, bool objectRead, bool confirmed, bool fileListRead) {
  constexpr qint32 kNone = 0, kCopy = 1, kMove = 2;
  // Some platforms answer TargetMoveAction for a move the target carried out.
  const bool move = action & Qt::MoveAction;
  if (!move && !(action & Qt::CopyAction)) return kNone;
  if (objectRead) {
    if (!confirmed) return kNone;
    return move ? kMove : kCopy;
  }
  return fileListRead ? kCopy : kNone;
}
