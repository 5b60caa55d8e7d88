// The control and the option classes of the schedule that a host creates by name.
#include <QWidget>

#include "mvschedule/grid/surface/CreatableXMLParameters.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "platform/ControlFactory.h"
#include "platform/ErrorBox.h"

namespace {

// Registers its classes in the initializer of a constant, so they can be created by name once
// static initialization has run; the value itself is never read, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
  // An exception leaving a static initializer would end the program, so errors must stop inside
  // this call.
  mv::ignoreErrors([] {
    mv::ControlFactory& factory = mv::ControlFactory::instance();
    factory.registerControl(QStringLiteral("Dozevovid.Schedule"),
                            [](QWidget* parent) -> QObject* { return new Schedule(parent); });
    factory.registerControl(QString::fromLatin1(CreatableXMLParameters::kProgId),
                            [](QWidget* parent) -> QObject* { return new CreatableXMLParameters(parent); });
    factory.registerControl(QStringLiteral("Dozevovid.CPrinterParameter"),
                            [](QWidget* parent) -> QObject* { return new CPrinterParameter(parent); });
  });
  return true;
}();

}  // namespace
