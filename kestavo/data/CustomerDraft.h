#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace kestavo {

// The customer on the form when a quit request (a logout, SIGTERM) closed Kestavo before it was
// saved: kept beside the databases until the next start offers it back. The file is private
// (0600; in place of a file the office shared, never readable by others), replaced all-or-nothing
// and on the disk before keep() returns. Anything but a plain file under its name (a link, a pipe,
// a folder) is refused and left as it is.
class CustomerDraft {
 public:
  explicit CustomerDraft(const QString& dataFolder);

  static QString fileName();
  const QString& path() const { return path_; }
  bool exists() const;

  // Keeps the form's fields (names and values as the form gives them). Raises StepError naming
  // the file (DiskFullError for a full volume); a draft kept before stays as it was then.
  void keep(const QJsonObject& fields);
  // The fields kept, or why they cannot be read: a link or anything but a regular file, a file
  // over 64 MB, or one that holds no draft of ours.
  struct Contents {
    std::optional<QJsonObject> fields;
    QString unread;
  };
  Contents read() const;
  // Removes the file. Raises StepError when it stays.
  void clear();

 private:
  QString path_;
};

}  // namespace kestavo
