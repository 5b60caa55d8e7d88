#pragma once

#include <QLineEdit>
#include <limits>

namespace mv {

// Lets a one-line box hold a text of any length. Qt's line edit cuts what it is given at 32,767
// characters, possibly between the two halves of a character, and a form that writes the box back
// would store the cut text.
inline void takeAnyLength(QLineEdit* box) { box->setMaxLength(std::numeric_limits<int>::max()); }

}  // namespace mv
