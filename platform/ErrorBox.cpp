/*
 * Builds the error box text and decides where an error goes: showErrorBox counts it in the
 * thread's innermost divert, else lets the live batch hold it, else shows it through
 * PromptService. Diverts form a stack per thread through previous_, while one batch pointer serves
 * the whole process. When the outermost batch ends, it sends its first error back through
 * showErrorBox.
 */
#include "platform/ErrorBox.h"

#include <new>

#include "platform/ErrorBoxBatch.h"
#include "platform/PromptService.h"

namespace mv {

QString errorBoxText(qint32 number, const QString& description, const QString& module,
                     const QString& procedure, const std::optional<QString>& header) {
  const QString crlf = QStringLiteral("\r\n");
  if (header) return *header + crlf + description + crlf;
  return QStringLiteral("Error Number: ") + QString::number(number) + crlf + QStringLiteral("Module: ") + module +
         crlf + QStringLiteral("Procedure: ") + procedure + crlf + crlf + description + crlf;
}

namespace {
ErrorBoxBatch* g_batch = nullptr;
thread_local ErrorBoxDivert* t_divert = nullptr;
}  // namespace

// Diverts must end in reverse order of creation, because each restores the one it found.
ErrorBoxDivert::ErrorBoxDivert() : previous_(t_divert) { t_divert = this; }

ErrorBoxDivert::~ErrorBoxDivert() { t_divert = previous_; }

ErrorBoxBatch::ErrorBoxBatch() : outermost_(g_batch == nullptr) {
  if (outermost_) g_batch = this;
}

ErrorBoxBatch::~ErrorBoxBatch() {
  if (!outermost_) return;
  // Cleared before showErrorBox runs; otherwise hold would take the summary into this dying batch
  // and no box would appear.
  g_batch = nullptr;
  if (count_ == 0) return;
  QString description = description_;
  if (count_ > 1) {
    // With three errors held, count_ is 3 and the line reads "... and 2 more items could not be
    // read".
    const qint64 more = count_ - 1;
    description += QStringLiteral("\r\n... and %1 more %2 could not be read")
                       .arg(more)
                       .arg(more == 1 ? QStringLiteral("item") : QStringLiteral("items"));
  }
  showErrorBox(number_, description, module_, procedure_, header_);
}

bool ErrorBoxBatch::hold(qint32 number, const QString& description, const QString& module, const QString& procedure,
                         const std::optional<QString>& header) {
  ErrorBoxBatch* batch = g_batch;
  if (!batch) return false;
  if (batch->count_++ == 0) {
    batch->number_ = number;
    batch->description_ = description;
    batch->module_ = module;
    batch->procedure_ = procedure;
    batch->header_ = header;
  }
  return true;
}

void showErrorBox(qint32 number, const QString& description, const QString& module, const QString& procedure,
                  const std::optional<QString>& header) {
  if (t_divert) {
    ++t_divert->count_;
    return;
  }
  if (ErrorBoxBatch::hold(number, description, module, procedure, header)) return;
  try {
    PromptService::current().messageBox(PromptRequest{errorBoxText(number, description, module, procedure, header),
                                                      QStringLiteral("Error!"), pbOKOnly | piExclamation});
  } catch (...) {
    // The box itself never fails its caller.
  }
}

std::pair<qint32, QString> describeException(const std::exception& e) {
  // Tested before the general case so that an MvError keeps its own number and description;
  // exceptions other than this and bad_alloc report 5 with their what() text.
  if (const auto* mv = dynamic_cast<const MvError*>(&e)) return {mv->Number(), mv->Description()};
  if (dynamic_cast<const std::bad_alloc*>(&e)) return {7, QStringLiteral("Out of memory")};
  return {5, QString::fromLocal8Bit(e.what())};
}

}  // namespace mv
