#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Every message box, input box, colour dialog and file-open dialog goes through the one installed prompt service,
// so tests can answer them from a script and no test ever waits on a modal window.
namespace mv {

// Button sets, icons and default buttons carry the Windows message-box flag values so that callers
// can still combine them as one flags word.
inline constexpr int pbOKOnly = 0;
inline constexpr int pbOKCancel = 1;
inline constexpr int pbAbortRetryIgnore = 2;
inline constexpr int pbYesNoCancel = 3;
inline constexpr int pbYesNo = 4;
inline constexpr int pbRetryCancel = 5;

inline constexpr int piNone = 0;
inline constexpr int piCritical = 16;
inline constexpr int piQuestion = 32;
inline constexpr int piExclamation = 48;
inline constexpr int piInformation = 64;

inline constexpr int pdDefaultButton1 = 0;
inline constexpr int pdDefaultButton2 = 256;
inline constexpr int pdDefaultButton3 = 512;
enum PromptResult : int {
  prOK = 1,
  prCancel = 2,
  prAbort = 3,
  prRetry = 4,
  prIgnore = 5,
  prYes = 6,
  prNo = 7,
};

struct PromptRequest {
  QString text;   // shown as plain text, never as markup
  QString title;
  int flags = 0;  // button set | icon | default button
  // Technical text for whoever looks into a failure, shown apart from the message on request;
  // none when empty.
  QString details = {};

  int buttons() const { return flags & 0x0F; }
  int icon() const { return flags & 0xF0; }
  // 1-based position of the default button within the set.
  int defaultButton() const { return ((flags & 0xF00) >> 8) + 1; }
  // The answer that pressing Enter gives: the default button of the set.
  PromptResult defaultResult() const;
};

class PromptService {
 public:
  virtual ~PromptService() = default;

  // A modal message box; returns the pressed button (Escape gives Cancel, or the only button).
  virtual PromptResult messageBox(const PromptRequest& request) = 0;
  // A modal input box; nullopt when cancelled.
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                          const QString& defaultText) = 0;
  // A modal colour dialog; the chosen 0x00BBGGRR colour, nullopt when cancelled.
  virtual std::optional<quint32> chooseColor(quint32 initial, const QString& title) = 0;
  // A modal dialog to pick one existing file; its full path, nullopt when cancelled. The filter is
  // in Qt's form ("All Files (*)").
  virtual std::optional<QString> chooseOpenFile(const QString& title, const QString& filter) = 0;
  // A modal message box whose buttons carry the caller's captions, for a choice the standard sets
  // cannot name; the button set in `request.flags` is ignored, its icon and default button are
  // used. Gives the 0-based position of the pressed button; Escape gives the last one. A service
  // that shows no such box answers with the default button.
  virtual int choose(const PromptRequest& request, const QStringList& buttons);

  // The installed service; the Qt dialogs when nobody installed one.
  static PromptService& current();
  // Installs a service (not owned) and returns the previous one; nullptr restores the Qt dialogs.
  static PromptService* install(PromptService* service);
};

// The 0-based default button of a choice among `count` buttons.
int defaultChoice(const PromptRequest& request, int count);

// Shorthand for the usual message box call.
PromptResult MsgBox(const QString& text, int flags = pbOKOnly, const QString& title = QString(),
                    const QString& details = QString());

// Installs a service for the lifetime of a scope and puts the previous one back.
class ScopedPromptService {
 public:
  explicit ScopedPromptService(PromptService* service) : previous_(PromptService::install(service)) {}
  ~ScopedPromptService() { PromptService::install(previous_); }
  ScopedPromptService(const ScopedPromptService&) = delete;
  ScopedPromptService& operator=(const ScopedPromptService&) = delete;

 private:
  PromptService* previous_;
};

}  // namespace mv
