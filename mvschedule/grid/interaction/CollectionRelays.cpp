/*
 * Wires the signals of the control's collections and of its event pass to the control, so that a
 * change in the data marks the cache dirty, asks for a repaint where the view needs one and
 * reaches the host as a Schedule event. Some signals are questions: the collection passes a
 * reference and the lambda writes the answer into it. Flags in state.itemOps hold back part of the
 * host events while the control itself adds or deletes.
 */
#include "mvschedule/grid/interaction/CollectionRelays.h"

#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/transfer/ScheduleModule.h"

CollectionRelays::CollectionRelays(ScheduleContext& context) : d_(context) {}

// The collections and the event pass must exist by now, and the connections stay with these very
// objects: a collection put in their place later has to be connected anew. A second call on the
// same objects would make each handler run twice.
void CollectionRelays::connectAll() {
  connectItems();
  connectResources();
  connectEventPass();
}

void CollectionRelays::connectItems() {
  CScheduleCol* items = d_.items.get();
  Schedule* q = &d_.q;
  // Capturing d by reference binds the lambdas to the context itself, not to this local name, so
  // they stay valid after the method returns. The pointers q and items are captured by value for
  // the same reason.
  ScheduleContext& d = d_;
  // The answer is written through the reference, which works only because the slot runs directly
  // within the emit; a queued connection could not reply. With q as the context object, Qt drops
  // the connection when the control is destroyed.
  QObject::connect(items, &CScheduleCol::GetParent, q, [q](QObject*& parent) { parent = q; });
  QObject::connect(items, &CScheduleCol::GetViewMode, q, [&d](qint32& mode) { mode = d.viewMode(); });
  QObject::connect(items, &CScheduleCol::GoRefresh, q, [&d](qint32) {
    d.report("ScheduleItems_GoRefresh", "", [&] {
      d.cache.SetDirty();
      d.requestRefresh();
    });
  });
  QObject::connect(items, &CScheduleCol::BeforeAdd, q,
                   [&d](double date, const QString& room, double time, qint32 length, bool& cancel, bool quiet) {
                     // A quiet add leaves cancel as the collection set it, so the host cannot stop
                     // it.
                     if (quiet) return;
                     d.report("ScheduleItems_BeforeAdd", "",
                              [&] { d.events.raise<&Schedule::BeforeAdd>(date, room, time, length, cancel); });
                   });
  QObject::connect(items, &CScheduleCol::ValidateAdd, q, [&d](qint32 index) {
    // InternalAdd silences this event only; BeforeAdd and AfterAdd go by quiet alone.
    if (d.state.itemOps.InternalAdd) return;
    d.report("ScheduleItems_ValidateAdd", "", [&] { d.events.raise<&Schedule::ValidateAdd>(index); });
  });
  QObject::connect(items, &CScheduleCol::AfterAdd, q, [&d, items](qint32 index, bool quiet) {
    d.report("ScheduleItems_AfterAdd", "", [&] {
      // Off screen until a pass paints it: an item without a rectangle gets the placeholder, also
      // when no pass ever reaches its date. One moved within the collection keeps its box.
      if (const auto item = items->Item(ItemKey(index)); item && item->Coordinates().Count() == 0)
        item->Coordinates().Add(-3, CMoreApptCorCol::kOffScreen, CMoreApptCorCol::kOffScreen, 0, 0);
      d.cache.SetDirty();
      // A host told of the add finds the new item painted (HitTest, Coordinates); adds nobody
      // hears of share one queued repaint.
      d.requestRefresh();
      // The immediate repaint is paid for only when the event will reach a handler, and it comes
      // before the raise so that the handler sees its result.
      if (!quiet && !d.events.frozen() && d.hostHandles(QMetaMethod::fromSignal(&Schedule::AfterAdd))) d.refresh();
      if (!quiet) d.events.raise<&Schedule::AfterAdd>(index);
    });
  });
  QObject::connect(items, &CScheduleCol::BeforeDelete, q,
                   [&d](qint32 index, QString& prompt, bool& cancel, bool quiet) {
                     if (quiet || d.state.itemOps.InternalDelete) return;
                     d.report("ScheduleItems_BeforeDelete", "",
                              [&] { d.events.raise<&Schedule::BeforeDelete>(index, prompt, cancel); });
                   });
  QObject::connect(items, &CScheduleCol::ValidateDelete, q, [&d, items](qint32 index) {
    d.report("ScheduleItems_ValidateDelete", "", [&] {
      // The item's own dialog goes before the item does.
      if (auto item = items->Item(ItemKey(index))) ScheduleModule::IsApptPropertyWindowOpen(*item, false, true);
      // Raised for internal deletes too, as InternalDelete is not asked here, unlike in
      // BeforeDelete and AfterDelete.
      d.events.raise<&Schedule::ValidateDelete>(index);
    });
  });
  QObject::connect(items, &CScheduleCol::AfterDelete, q, [&d](qint32 index, bool quiet) {
    d.report("ScheduleItems_AfterDelete", "", [&] {
      // An Index of 0 marks an item that is no longer in the collection. The selection is held
      // weakly, so an item already destroyed gives null here. Clearing it before the event keeps a
      // handler from finding the deleted item selected.
      if (auto selected = d.state.selection.SelectedItem.lock(); selected && selected->Index() == 0)
        d.q.setSelectedItem(nullptr);
      d.cache.SetDirty();
      d.requestRefresh();
      if (!quiet && !d.state.itemOps.InternalDelete) d.events.raise<&Schedule::AfterDelete>(index);
    });
  });
  QObject::connect(items, &CScheduleCol::AfterEdit, q, [&d](qint32 index) {
    d.report("ScheduleItems_AfterEdit", "", [&] {
      // Only the height of the all-day band is marked as outdated; no repaint is asked for here.
      d.cache.IsDirtyEventHeaderHeight = true;
      d.events.raise<&Schedule::AfterEdit>(index);
    });
  });
  QObject::connect(items, &CScheduleCol::GoEdit, q, [&d](qint32 index, bool& developerCancelled, bool& cancel) {
    // OpenEditor's result is turned round: true means not cancelled. An index out of range leaves
    // cancel as it came in.
    d.report("ScheduleItems_GoEdit", "", [&] {
      // Asked by the control's own views: an item their host took out opens nothing, quietly.
      if (index >= 1 && index <= d.items->Count()) cancel = !d.itemOps().OpenEditor(index);
    });
    // Outside the index check, so the caller gets this answer even when no editor was opened.
    developerCancelled = d.state.itemOps.EditCancelledByHost;
  });
  QObject::connect(items, &CScheduleCol::BeforeDragFromFile, q,
                   [&d](std::shared_ptr<CScheduleEl> item, bool& cancel) {
                     d.report("m_ScheduleItems_BeforeDragFromFile", "",
                              [&] { d.events.raise<&Schedule::BeforeDragFromFile>(item, cancel); });
                   });
  QObject::connect(items, &CScheduleCol::AfterDragFromFile, q, [&d](std::shared_ptr<CScheduleEl> item) {
    d.report("m_ScheduleItems_AfterDragFromFile", "", [&] { d.events.raise<&Schedule::AfterDragFromFile>(item); });
  });
  QObject::connect(items, &CScheduleCol::AfterRecurrenceEdit, q, [&d](qint32 index, CRecurrence*& pattern) {
    d.report("ScheduleItems_AfterRecurrenceEdit", "",
             [&] { d.events.raise<&Schedule::AfterRecurrenceEdit>(index, pattern); });
  });
}

void CollectionRelays::connectResources() {
  Schedule* q = &d_.q;
  ScheduleContext& d = d_;
  // Room positions feed the items' sort keys, so the overlap groups follow the rooms; while
  // AutoRedraw is off they are rebuilt once, when it comes back on.
  auto roomsChanged = [&d](const char* handler) {
    d.report(handler, "", [&] {
      d.cache.SetDirty();
      if (d.settings.AutoRedraw) {
        d.items->RecalculateConflicts();
      } else {
        d.state.flags.RoomsChangedUnseen = true;
      }
      // The two views excluded here show days without rooms, so the change cannot be seen in them;
      // the dirty cache takes effect when something else causes a repaint.
      if (d.viewMode() != vmcNormalDayTopTimeLeft && d.viewMode() != vmcNormalDayLeftTimeTop) d.requestRefresh();
    });
  };
  QObject::connect(d.rooms.get(), &CRoomCol::ItemAdded, q, [roomsChanged] { roomsChanged("m_Rooms_ItemAdded"); });
  QObject::connect(d.rooms.get(), &CRoomCol::ItemRemoved, q,
                   [roomsChanged] { roomsChanged("m_Rooms_ItemRemoved"); });
  // Unlike adding or removing a room, this does not rebuild the overlap groups.
  QObject::connect(d.rooms.get(), &CRoomCol::Refresh, q, [&d] {
    d.report("m_Rooms_Refresh", "", [&] {
      d.cache.SetDirty();
      if (d.viewMode() != vmcNormalDayTopTimeLeft && d.viewMode() != vmcNormalDayLeftTimeTop) d.requestRefresh();
    });
  });

  // Shared by all three category signals. The repaint is skipped on the provider tab or with the
  // bar off, but the cache is marked either way, so a later paint does not use old data.
  auto categoriesChanged = [&d] {
    d.report("m_Categories_GoRefresh", "", [&] {
      d.cache.SetDirty();
      if (d.settings.SelTab != 2 && d.settings.CategoryBar) d.requestRefresh();
    });
  };
  QObject::connect(d.categories.get(), &CCategoryCol::CatAdded, q, categoriesChanged);
  QObject::connect(d.categories.get(), &CCategoryCol::CatRemoved, q, categoriesChanged);
  QObject::connect(d.categories.get(), &CCategoryCol::GoRefresh, q, categoriesChanged);

  auto providersAddedOrRemoved = [&d] {
    d.report("m_Providers_ItemAdded", "", [&] {
      d.cache.SetDirty();
      // Adding or removing a provider repaints on the provider tab only, while GoRefresh below
      // also repaints with SelTab 0, provided one of the two provider columns is shown.
      if (d.settings.SelTab == 2) d.requestRefresh();
    });
  };
  QObject::connect(d.providers.get(), &CProviderCol::ItemAdded, q, providersAddedOrRemoved);
  QObject::connect(d.providers.get(), &CProviderCol::ItemRemoved, q, providersAddedOrRemoved);
  QObject::connect(d.providers.get(), &CProviderCol::GoRefresh, q, [&d] {
    d.report("m_Providers_GoRefresh", "", [&] {
      d.cache.SetDirty();
      if (d.settings.SelTab != 1 && (d.settings.ShowProviderAvailableTime || d.settings.ShowProviderScheduledTime))
        d.requestRefresh();
    });
  });

  // Both area collections need the same answers about parent and view mode. Their Refresh, like
  // that of the lines, asks for a repaint without marking the cache dirty.
  for (CScheduleAreaCol* areas : {d.noDropAreas.get(), d.outsideAreas.get()}) {
    QObject::connect(areas, &CScheduleAreaCol::GetParent, q, [q](QObject*& parent) { parent = q; });
    QObject::connect(areas, &CScheduleAreaCol::GetViewMode, q, [&d](qint32& mode) { mode = d.viewMode(); });
    QObject::connect(areas, &CScheduleAreaCol::Refresh, q, [&d] { d.requestRefresh(); });
  }
  QObject::connect(d.lines.get(), &CScheduleLineCol::Refresh, q, [&d] { d.requestRefresh(); });
}

void CollectionRelays::connectEventPass() {
  Schedule* q = &d_.q;
  ScheduleContext& d = d_;
  CEventPass* pass = d.eventPass.get();
  // Once the control is gone nobody answers, and alive keeps the value the asker put in. qOverload
  // picks the signal by its parameter types, here and in the next connection.
  QObject::connect(pass, qOverload<bool&>(&CEventPass::IsAlive), q, [](bool& alive) { alive = true; });
  QObject::connect(pass, qOverload<double, qint32, double, qint32, bool, bool&>(&CEventPass::IsEnabledAreaByValues), q,
                   [q](double date, qint32 room, double time, qint32 length, bool timeOnly, bool& enabled) {
                     enabled = q->IsEnabledAreaByValues(date, room, time, length, timeOnly);
                   });
  QObject::connect(pass, &CEventPass::AfterFind, q, [&d] { d.events.raise<&Schedule::AfterFind>(); });
  // The host knows this event under another name, DefaultDialogCancelClick.
  QObject::connect(pass, &CEventPass::PropertiesCancelClick, q,
                   [&d](qint32 index) { d.events.raise<&Schedule::DefaultDialogCancelClick>(index); });
  QObject::connect(pass, &CEventPass::PropertiesCustomButtonClick, q, [&d](const CAppointmentDetailCol& keys) {
    d.events.raise<&Schedule::PropertiesCustomButtonClick>(keys);
  });
}
