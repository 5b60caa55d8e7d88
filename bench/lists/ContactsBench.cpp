// The contact list: importing a contact file (every contact inserted at its sorted place, names
// in random order) and repainting after the selection moved. Both should cost the same per contact
// (import) or per repaint at 1000 and 10000 contacts.
#include <benchmark/benchmark.h>

#include <QDragMoveEvent>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "bench/BenchSupport.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/model/xml/CXMLContactParameters.h"

namespace {

// A contact file of n contacts whose last names come in random order.
QString contactFile(int n) {
  benchApplication();
  Contacts source;
  source.setAutoRedraw(false);
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
  std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
  for (int i : order) {
    auto c = source.ContactsCollection()->Add(QStringLiteral("Ann"), QString(), QStringLiteral("Name%1").arg(i, 6, 10, QLatin1Char('0')));
    c->setAddress(QStringLiteral("Main St %1").arg(i));
    c->setPhoneHome(QStringLiteral("555 %1").arg(i));
  }
  CXMLContactParameters out;
  source.ExportXML(out);
  // Written in sorted order; shuffle the contact elements so that the import inserts anywhere.
  QStringList parts = out.XMLString().split(QStringLiteral("<Contact>"));
  const QString head = parts.takeFirst();
  QString& last = parts.last();
  const qsizetype tail = last.indexOf(QStringLiteral("</Contacts>"));
  const QString end = last.mid(tail);
  last.truncate(tail);
  std::shuffle(parts.begin(), parts.end(), *QRandomGenerator::global());
  return head + QStringLiteral("<Contact>") + parts.join(QStringLiteral("<Contact>")) + end;
}

void BM_Contacts_Import(benchmark::State& state) {
  keepFreedMemory();
  const int n = int(state.range(0));
  const QString text = contactFile(n);
  Contacts control;
  control.resize(800, 600);
  for (auto _ : state) {
    CXMLContactParameters in;
    in.setXMLString(text);
    control.ImportXML(&in);
    state.PauseTiming();
    if (control.ContactsCollection()->Count() != n) state.SkipWithError("import lost contacts");
    control.setAutoRedraw(false);
    control.ContactsCollection()->Clear();
    control.setAutoRedraw(true);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Contacts_Import)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Contacts_Repaint(benchmark::State& state) {
  keepFreedMemory();
  benchApplication();  // the control comes before the contact file that would make it
  const int n = int(state.range(0));
  Contacts control;
  control.resize(800, 600);
  CXMLContactParameters in;
  in.setXMLString(contactFile(n));
  control.ImportXML(&in);
  control.Refresh();
  // The cards of the first page take turns being selected.
  const int visible = std::min(n, 20);
  int next = 0;
  for (auto _ : state) {
    control.setSelectedItem(control.ContactsCollection()->Item(1 + next));
    control.Refresh();
    next = (next + 1) % visible;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Contacts_Repaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A contact file of about mb megabytes dragged over the control: the first move reads it, the
// 100 moves measured after it should not, whatever the file's size.
void BM_Contacts_DragOver(benchmark::State& state) {
  benchApplication();
  const qint64 bytes = state.range(0) * 1024 * 1024;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dropped.qcf"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no contact file");
    file.write("<MvContact><Contacts>");
    for (int i = 0; file.size() < bytes - 200; ++i)
      file.write(QStringLiteral("<Contact><NameLast>Name%1</NameLast><Address>Main St %1</Address></Contact>")
                     .arg(i)
                     .toUtf8());
    file.write("</Contacts></MvContact>");
  }
  Contacts control;
  control.resize(800, 600);
  control.setAllowDragFromFile(true);
  QWidget* surface = control.findChild<QWidget*>(QStringLiteral("picScreen"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at(50, 50);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &enter);
  auto move = [&](QPoint p) {
    QDragMoveEvent event(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
    return event.isAccepted();
  };
  if (!move(at)) return state.SkipWithError("the contact file was refused");
  constexpr int kMoves = 100;
  for (auto _ : state)
    for (int i = 0; i < kMoves; ++i) benchmark::DoNotOptimize(move(at + QPoint(i % 7, i % 5)));
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_Contacts_DragOver)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
