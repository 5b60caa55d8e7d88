#pragma once

#include "platform/PromptService.h"

class QString;
class QWidget;

namespace mv {

// The least width of a window whose whole title shows in its title bar: the title in the title
// bar's font and room for the window's buttons.
int titleBarWidth(const QString& title, const QWidget* window = nullptr);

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
