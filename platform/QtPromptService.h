#pragma once

#include "platform/PromptService.h"

namespace mv {

// The real dialogs: QMessageBox with plain text, QInputDialog and QColorDialog.
class QtPromptService : public PromptService {
 public:
  PromptResult messageBox(const PromptRequest& request) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
};

}  // namespace mv
