#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

// What a control found out about the files dragged over it, by path, each verdict kept while its
// file keeps its size and modification time. A drag asks on every move of the pointer, and reading
// a large file again each time would stall it.
class DroppedFileVerdicts {
 public:
  // The kept verdict on the file at path while the file is unchanged; otherwise check() decides,
  // and its verdict is kept.
  bool verdict(const QString& path, const std::function<bool()>& check);
  // Forgets every verdict (the drag ended).
  void clear() { verdicts_.clear(); }

 private:
  struct Verdict {
    QDateTime modified;
    qint64 size = 0;
    bool passed = false;
  };
  QHash<QString, Verdict> verdicts_;
};
