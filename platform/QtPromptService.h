#pragma once

#include "platform/PromptService.h"

namespace mv {

// The real dialogs: QMessageBox with plain text, QInputDialog, QColorDialog and QFileDialog.
class QtPromptService : public PromptService {
 public:
  PromptResult messageBox(const PromptRequest& request) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
  std::optional<QString> chooseOpenFile(const QString& title, const QString& filter) override;
  int choose(const PromptRequest& request, const QStringList& buttons) override;
};

}  // namespace mv
