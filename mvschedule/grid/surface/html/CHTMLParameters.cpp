#include "mvschedule/grid/surface/html/CHTMLParameters.h"

#include <QWidget>

#include "platform/ControlFactory.h"
#include "platform/ErrorBox.h"

CHTMLParameters::CHTMLParameters(QObject* parent) : QObject(parent) {}

namespace {

// Hosts create the options object by name, like the controls.
[[maybe_unused]] const bool kRegistered = [] {
  mv::ignoreErrors([] {
    mv::ControlFactory::instance().registerControl(
        QString::fromLatin1(CHTMLParameters::kProgId),
        [](QWidget* parent) -> QObject* { return new CHTMLParameters(parent); });
  });
  return true;
}();

}  // namespace
