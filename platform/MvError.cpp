/*
 * Fills the error; what_ copies description_, which must therefore be initialised first.
 */
#include "platform/MvError.h"

namespace mv {

MvError::MvError(qint32 number, QString description)
    : number_(number), description_(std::move(description)), what_(description_.toStdString()) {}

}  // namespace mv
