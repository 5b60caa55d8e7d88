#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace mv {

// What the desktop does with a file: open it with the program registered for its type, and show
// the icon of its type. Attached files and dragged-out files open only through here, so a path is
// always handed on as one argument and never becomes part of a command text. Tests install a double.
class DesktopHandler {
 public:
  virtual ~DesktopHandler() = default;

  // Opens the local file with the desktop's program for its type; False when nothing opened it.
  virtual bool openFile(const QString& path) = 0;
  // The icon the desktop shows for files of this name's type; a null icon when it has none.
  virtual QIcon fileIcon(const QString& path) = 0;
  // Hands a web or mail link to the desktop's browser or mail program; False when nothing took it.
  // Callers check the link first (see the contact editor): only http, https and mailto come here.
  virtual bool openUrl(const QUrl& url) = 0;

  // The installed handler; the desktop's own (QDesktopServices) when nobody installed one.
  static DesktopHandler& current();
  // Installs a handler (not owned) and returns the previous one; nullptr restores the desktop's.
  static DesktopHandler* install(DesktopHandler* handler);
};

// A handler for tests: records every path it was asked to open and opens nothing.
class RecordingDesktopHandler : public DesktopHandler {
 public:
  bool openFile(const QString& path) override {
    opened_.append(path);
    return openResult_;
  }
  QIcon fileIcon(const QString& path) override {
    iconAsked_.append(path);
    return icon_;
  }
  bool openUrl(const QUrl& url) override {
    urls_.append(url);
    return openResult_;
  }

  const QStringList& opened() const { return opened_; }
  const QStringList& iconAsked() const { return iconAsked_; }
  const QList<QUrl>& urls() const { return urls_; }
  void setOpenResult(bool result) { openResult_ = result; }
  void setIcon(const QIcon& icon) { icon_ = icon; }

 private:
  QStringList opened_;
  QStringList iconAsked_;
  QList<QUrl> urls_;
  bool openResult_ = true;
  QIcon icon_;
};

class ScopedDesktopHandler {
 public:
  explicit ScopedDesktopHandler(DesktopHandler* handler) : previous_(DesktopHandler::install(handler)) {}
  ~ScopedDesktopHandler() { DesktopHandler::install(previous_); }
  ScopedDesktopHandler(const ScopedDesktopHandler&) = delete;
  ScopedDesktopHandler& operator=(const ScopedDesktopHandler&) = delete;

 private:
  DesktopHandler* previous_;
};

}  // namespace mv
