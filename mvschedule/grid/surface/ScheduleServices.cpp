/*
 * Keeps the installed hosted-view factory and dialog service as two non-owning global pointers.
 * Each install returns the pointer it replaced, so a caller can put it back.
 */
#include "mvschedule/grid/surface/HostedViews.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"

namespace {
const HostedViewFactory kNoViews;
const HostedViewFactory* installedViews = nullptr;
ScheduleDialogs* installedDialogs = nullptr;
}  // namespace

// With nothing installed the reference is to kNoViews; ScheduleDialogs::current gives null
// instead.
const HostedViewFactory& HostedViewFactory::current() { return installedViews ? *installedViews : kNoViews; }

const HostedViewFactory* HostedViewFactory::install(const HostedViewFactory* factory) {
  const HostedViewFactory* previous = installedViews;
  installedViews = factory;
  return previous;
}

ScheduleDialogs* ScheduleDialogs::current() { return installedDialogs; }

ScheduleDialogs* ScheduleDialogs::install(ScheduleDialogs* dialogs) {
  ScheduleDialogs* previous = installedDialogs;
  installedDialogs = dialogs;
  return previous;
}
