#pragma once

#include <QFile>
#include <QRegularExpression>
#include <optional>

#include "kestavo/print/ReportPrinting.h"

// The print preview answered from the test (a printer, a PDF file or Cancel), and every report
// printed since, with where its controls landed.
class ReportScript {
 public:
  struct Printed {
    kestavo::ReportJob job;
    kestavo::ReportLayout layout;
    kestavo::ReportOutcome outcome;
  };

  ReportScript() {
    previousPreview_ = kestavo::ReportPrinting::installPreview(
        [this](QWidget*, const kestavo::ReportJob& job) {
          ++previews;
          previewed = job.title;
          return answer;
        });
    previousObserver_ = kestavo::ReportPrinting::installObserver(
        [this](const kestavo::ReportJob& job, const kestavo::ReportLayout& layout, kestavo::ReportOutcome outcome) {
          printed.push_back({job, layout, outcome});
        });
  }
  ~ReportScript() {
    kestavo::ReportPrinting::installPreview(previousPreview_);
    kestavo::ReportPrinting::installObserver(previousObserver_);
  }
  ReportScript(const ReportScript&) = delete;
  ReportScript& operator=(const ReportScript&) = delete;

  void printTo(const QString& printer) { answer = kestavo::PrintDestination{printer, {}}; }
  void saveAs(const QString& pdf) { answer = kestavo::PrintDestination{{}, pdf}; }
  void cancel() { answer.reset(); }
  const kestavo::ReportLayout& last() const { return printed.back().layout; }

  // Pages of a PDF written by Qt: one page object per page.
  static int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(file.readAll()).count(page));
  }

  std::optional<kestavo::PrintDestination> answer;
  int previews = 0;
  QString previewed;
  std::vector<Printed> printed;

 private:
  kestavo::ReportPrinting::Preview previousPreview_;
  kestavo::ReportPrinting::Observer previousObserver_;
};
