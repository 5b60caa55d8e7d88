#pragma once

#include <QtGlobal>

// One row height or column width of a picture the print engine lays out, in twips.
class CPrintRowEl {
 public:
  explicit CPrintRowEl(qint32 length) : length_(length) {}
  qint32 Length() const { return length_; }

 private:
  qint32 length_;
};
