/*
 * Routes the plugin's registration request to the control's own ProgID registration.
 */
#include "mvsubclass/plugin/SubclassPlugin.h"

#include "mvsubclass/Subclass.h"

namespace mv {

void SubclassPlugin::registerControls(ControlFactory& factory) { Subclass::registerControl(factory); }

}  // namespace mv
