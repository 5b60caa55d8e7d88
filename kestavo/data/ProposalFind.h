#pragma once

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>

#include "kestavo/data/SqliteFile.h"

namespace kestavo {

// What the proposal finder lists of one proposal.
struct FoundProposal {
  QString name;
  QDate date;
  QString saleseng;
  qint64 key = 0;
};

// The finder's searches. `All` is the list the finder opens with.
enum class FindKind {
  All,         // every proposal with a name, by name
  Name,        // names that begin with the text, without regard to case (of any letter, as
               // searchfold::key compares); by name, then latest first
  Date,        // dates whose ISO text begins with the text (a whole date: that day); latest first
  Consultant,  // the consultant named by the text, without regard to case (of any letter, as
               // searchfold::key compares); by consultant, latest first
};

// One search over the proposals of a data folder, read a batch at a time so a long list can be
// shown as it arrives. The search text is bound, never part of the statement; LIKE wildcards in
// it stand for themselves. An empty text lists every proposal whose searched column holds a value.
// Holds its own connection until it is destroyed: destroy it before writing to the table.
class ProposalFinder {
 public:
  ProposalFinder(const QString& dataFolder, FindKind kind, const QString& text);
  ~ProposalFinder();

  // Up to `count` further rows; fewer (maybe none) once the search is at its end.
  QList<FoundProposal> next(int count);
  bool atEnd() const { return atEnd_; }

 private:
  std::unique_ptr<SqliteFile> file_;
  QSqlQuery query_;
  // Whether a row the query gave is one the search asks for; none: every row is.
  std::function<bool(const FoundProposal&)> matches_;
  bool atEnd_ = false;
};

// The indexes the finder's searches read; made once per file.
void ensureFindIndexes(SqliteFile& appoint);

// Removes the proposals with these keys from appoint.mdb; keys no row has are passed over.
// The number of proposals removed.
int deleteProposals(const QString& dataFolder, const QList<qint64>& keys);

// Empties the proposal table of exportsl.mdb and fills it with the exported columns of the
// proposals with these keys, in this order, each under a new key. All or nothing.
void fillExportCopy(const QString& dataFolder, const QList<qint64>& keys);

// The columns an export carries, in their order.
const QStringList& exportedColumns();

}  // namespace kestavo
