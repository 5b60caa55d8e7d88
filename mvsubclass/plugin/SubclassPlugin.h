#pragma once

#include <QObject>

#include "platform/ControlFactory.h"

namespace mv {

// Loaded by name by the control factory; registers the subclass control's ProgID.
class SubclassPlugin : public QObject, public IControlPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID MvControlPlugin_iid)
  Q_INTERFACES(mv::IControlPlugin)

 public:
  void registerControls(ControlFactory& factory) override;
};

}  // namespace mv
