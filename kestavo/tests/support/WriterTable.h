#pragma once

#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <functional>

#include "platform/ScriptedPrompt.h"
#include "platform/testing/OutputNames.h"

// The office at Kestavo's questions while a table of output names runs: Yes to a question about
// replacing files, OK to the first full-disk warning (so the copy is tried) and Cancel once the
// copy found the disk full.
class OfficePrompt : public mv::ScriptedPrompt {
 public:
  mv::PromptResult messageBox(const mv::PromptRequest& request) override {
    mv::ScriptedPrompt::messageBox(request);
    if (request.text.startsWith(QStringLiteral("Disk Full")))
      return request.text.contains(QStringLiteral("\r\nFile: ")) ? mv::prCancel : mv::prOK;
    return mv::prYes;
  }
};

// Runs the table against one of Kestavo's writers. A refusal may take several boxes (the disk-full
// warning, the question, the report): together they count once, and must name the file and why.
// `said` are the texts of success and of the questions, which are no refusal.
inline void checkKestavoWriter(const OutputNames& names, const std::function<bool(const QString&)>& write,
                               const QStringList& said) {
  OfficePrompt office;
  mv::ScopedPromptService scope(&office);
  int refusals = 0;
  QString told;
  names.check(
      [&](const QString& path) {
        office.clear();
        const bool written = write(path);
        QStringList texts;
        for (const auto& asked : office.asked()) {
          bool expected = false;
          for (const QString& text : said) expected = expected || asked.request.text.startsWith(text);
          if (!expected) texts << asked.request.text;
        }
        if (!texts.isEmpty()) {
          ++refusals;
          told = texts.join(QStringLiteral("\n"));
        }
        return written;
      },
      [&] { return refusals; }, [&] { return told; });
}

// Kestavo's full disk is told as the office knows it: "Disk Full, Please insert a new disk." and
// the file.
inline void expectDiskFullAsKestavoSaysIt(OutputNames& names) {
  for (OutputNames::Case& c : names.cases) {
    if (c.refusal == QStringLiteral("the disk is full")) c.refusal = QStringLiteral("Disk Full, Please insert a new disk.");
  }
}

// Every folder and file under the path open to every user, so rows written as "nobody" reach the
// program's own folders as the program's user does.
inline void openToEveryone(const QString& root) {
  ::chmod(QFile::encodeName(root).constData(), 0777);
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) continue;
    ::chmod(QFile::encodeName(path).constData(), info.isDir() ? 0777 : 0666);
  }
}
