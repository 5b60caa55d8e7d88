#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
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

  // The pages of a PDF as poppler renders them (pdftoppm), in grey at `dpi`; none when it could not.
  static QList<QImage> pdfPictures(const QString& path, int dpi) {
    QTemporaryDir folder;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), path,
                                              folder.filePath(QStringLiteral("page"))});
    const bool rendered =
        render.waitForFinished(30000) && render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0;
    if (!rendered) return {};
    QList<QImage> pages;
    // Named page-1.pgm, or page-01.pgm and on for ten pages or more: in order once sorted.
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
      pages << QImage(folder.filePath(name));
    return pages;
  }
  // The text poppler reads from a PDF (pdftotext), pages in order; empty when it could not.
  static QString pdfText(const QString& path) {
    QProcess read;
    read.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!read.waitForFinished(30000) || read.exitStatus() != QProcess::NormalExit || read.exitCode() != 0) return {};
    return QString::fromUtf8(read.readAllStandardOutput());
  }

  std::optional<kestavo::PrintDestination> answer;
  int previews = 0;
  QString previewed;
  std::vector<Printed> printed;

 private:
  kestavo::ReportPrinting::Preview previousPreview_;
  kestavo::ReportPrinting::Observer previousObserver_;
};
