/*
 * Turns a question into a signal: each method starts from a false answer, emits the overload with
 * the extra bool& and returns what the handlers wrote there. When several handlers answer, the
 * last one to write decides.
 */
#include "mvschedule/model/common/CEventPass.h"

#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CEventPass";
}

CEventPass::CEventPass(QObject* parent) : QObject(parent) {}

bool CEventPass::IsAlive() {
  return mv::reportErrors(kModule, "IsAlive", false, [&] {
    bool alive = false;
    emit IsAlive(alive);
    return alive;
  });
}

bool CEventPass::IsEnabledAreaByValues(double dtDate, qint32 lRoom, double dtTime, qint32 plLength,
                                       bool pbCheckTimeOnly) {
  return mv::reportErrors(kModule, "IsEnabledAreaByValues", false, [&] {
    bool enabled = false;
    emit IsEnabledAreaByValues(dtDate, lRoom, dtTime, plLength, pbCheckTimeOnly, enabled);
    return enabled;
  });
}
