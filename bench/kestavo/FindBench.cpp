#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>

#include "bench/BenchSupport.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ProposalFind.h"
#include "kestavo/data/SqliteFile.h"

using namespace kestavo;

namespace {

void needSqlDriver() {
  // Made once and never destroyed: a QApplication that dies with the static objects at exit
  // outlives Qt's own globals and crashes the program after the figures are printed.
  benchApplication();
}

// A data folder whose appoint.mdb holds `total` proposals, stored in shuffled order, named
// "Customer 000000" on: every prefix "Customer 00ddd" names ten of them at either size.
const QString& proposals(int total) {
  static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
  std::unique_ptr<QTemporaryDir>& folder = folders[total];
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    ensureDatabase(folder->path(), DbKind::Appoint);
    std::vector<int> order(total);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    SqliteFile file(dbPath(folder->path(), DbKind::Appoint));
    SqliteFile::Transaction t(file, QStringLiteral("bench"));
    QSqlQuery add = file.prepare(QStringLiteral("INSERT INTO proposal (name, date, saleseng) VALUES (?, ?, ?)"),
                                 QStringLiteral("bench"));
    for (int n : order) {
      file.run(add,
               {QStringLiteral("Customer %1").arg(n, 6, 10, QChar(u'0')),
                QDate(2020, 1, 1).addDays(n % 1500).toString(Qt::ISODate), QStringLiteral("Consultant %1").arg(n % 10)},
               QStringLiteral("bench"));
    }
    add = QSqlQuery();
    t.commit();
  }
  static QString path;
  path = folder->path();
  return path;
}

}  // namespace

// One finder search by name prefix as the user runs it: open, search, read the rows found.
// Per-query time should not grow with the table (the name index).
static void BM_Kestavo_Find(benchmark::State& state) {
  needSqlDriver();
  const QString folder = proposals(static_cast<int>(state.range(0)));
  int prefix = 0;
  qint64 found = 0;
  for (auto _ : state) {
    ProposalFinder finder(folder, FindKind::Name, QStringLiteral("customer 00%1").arg(prefix, 3, 10, QChar(u'0')));
    found += finder.next(500).size();
    prefix = (prefix + 1) % 1000;
  }
  if (found != state.iterations() * 10) state.SkipWithError("a prefix did not find its ten proposals");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Kestavo_Find)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
