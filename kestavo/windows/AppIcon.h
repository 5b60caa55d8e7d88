#pragma once

#include <QIcon>

namespace kestavo {

// The application's icon, a calendar page drawn at every size it is asked for, so it stays
// sharp on any screen.
QIcon AppIcon();

}  // namespace kestavo
