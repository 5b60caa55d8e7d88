#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/SqliteFile.h"

namespace kestavo {

// One row of table `proposal`. Texts missing in the file (NULL) read as empty, numbers as 0,
// dates as invalid.
struct ProposalRow {
  qint64 key = 0;  // `auto`
  QDate date;      // stored as ISO text, yyyy-MM-dd
  QString name, address1, address2, city, state, zip, hphone, wphone, email, saleseng, insnotes;
  int typjob = 0;  // 0 none, 1 Replacement, 2 New System, 3 New Construction, 4 other
  QString typother;
  // typac, typhp, typfn, typeac, typhum, typzn, typ1, typ2: 0 no, 1 yes
  std::array<int, 8> equipment{};
  QString otheq1, otheq2, ques4, ques5, ques6, ques7;
  QDateTime appoint;  // stored as ISO text, yyyy-MM-ddTHH:mm

  friend bool operator==(const ProposalRow&, const ProposalRow&) = default;
};

// The columns a search may look in.
enum class ProposalSearch { Name, Consultant, Date };

// The `proposal` table of a proposals database; appoint.mdb and exportsl.mdb share it.
class ProposalDb {
 public:
  // Adds the row and gives the key the database assigned to it.
  qint64 insert(const ProposalRow& row);
  // Writes every column of the row over the stored row with the row's key; False when no row has
  // that key (nothing is written then).
  bool update(const ProposalRow& row);
  std::optional<ProposalRow> find(qint64 key);
  // The rows whose column holds the text anywhere in it, the text taken literally (quotes, % and _
  // included); letters compare without regard to case. In key order.
  QList<ProposalRow> search(ProposalSearch column, const QString& text);

 protected:
  ProposalDb(const QString& folder, DbKind kind);

 private:
  SqliteFile file_;
};

class AppointDb : public ProposalDb {
 public:
  explicit AppointDb(const QString& dataFolder) : ProposalDb(dataFolder, DbKind::Appoint) {}
};

class ExportDb : public ProposalDb {
 public:
  explicit ExportDb(const QString& dataFolder) : ProposalDb(dataFolder, DbKind::Exportsl) {}
};

}  // namespace kestavo
