#pragma once

#include <QString>
#include <optional>

namespace mv {

// While one lives, error boxes are held back: its end shows the first of them alone, with a last
// line that counts the others ("... and 99999 more items could not be read"). For reading many
// items of one file, where one box per damaged item would never end. Batches do not nest: an inner
// one leaves the boxes to the outer.
class ErrorBoxBatch {
 public:
  ErrorBoxBatch();
  ~ErrorBoxBatch();
  ErrorBoxBatch(const ErrorBoxBatch&) = delete;
  ErrorBoxBatch& operator=(const ErrorBoxBatch&) = delete;

  // The boxes held back so far, the first included.
  qint64 count() const { return count_; }
  // False when showErrorBox should show its box now.
  static bool hold(qint32 number, const QString& description, const QString& module, const QString& procedure,
                   const std::optional<QString>& header);

 private:
  bool outermost_;
  qint64 count_ = 0;
  qint32 number_ = 0;
  QString description_, module_, procedure_;
  std::optional<QString> header_;
};

}  // namespace mv
