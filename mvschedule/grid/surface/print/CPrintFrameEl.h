#pragma once

#include <QImage>
#include <QtGlobal>

// One frame of a picture the print engine lays out: the cell at (Row, Column), 1-based, and its
// picture. Pictures stay in memory; a frame without one prints blank.
class CPrintFrameEl {
 public:
  CPrintFrameEl(qint32 row, qint32 column) : row_(row), column_(column) {}

  qint32 Row() const { return row_; }
  qint32 Column() const { return column_; }
  const QImage& Picture() const { return picture_; }
  // Keeps a copy of the picture (Qt shares the pixels until either side changes them).
  void setPicture(const QImage& picture) { picture_ = picture; }
  bool HasPicture() const { return !picture_.isNull(); }

 private:
  qint32 row_;
  qint32 column_;
  QImage picture_;
};
