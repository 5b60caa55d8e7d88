#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace mv {

class ControlFactory;

// Implemented by a control library built as a Qt plugin: it registers its ProgIDs when loaded.
class IControlPlugin {
 public:
  virtual ~IControlPlugin() = default;
  virtual void registerControls(ControlFactory& factory) = 0;
};

// Creates controls by ProgID. Libraries register factories directly or from a plugin that is
// loaded on first demand; an unknown ProgID or a missing plugin answers "not available" (nullptr)
// and the caller goes on without the control.
class ControlFactory {
 public:
  using Creator = std::function<QObject*(QWidget* parent)>;

  static ControlFactory& instance();

  // ProgIDs compare without regard to case. A second registration replaces the first.
  void registerControl(const QString& progId, Creator creator);
  void unregisterControl(const QString& progId);
  bool isAvailable(const QString& progId);
  // A new control, owned by parent when one is given; nullptr when not available.
  QObject* create(const QString& progId, QWidget* parent = nullptr);

  // Folders searched for plugins: the MV_PLUGIN_PATH entries, then the folder of the running
  // program and its "lib" and "plugins" neighbours.
  QStringList pluginDirectories() const;
  // Replaces the search folders (tests point this at an empty folder to see "not available").
  void setPluginDirectories(const QStringList& dirs);
  // Back to the default search folders; plugins are looked for again on the next demand.
  void resetPluginDirectories();

 private:
  ControlFactory() = default;
  void loadPlugins();

  QHash<QString, Creator> creators_;
  QStringList pluginDirs_;
  bool customDirs_ = false;
  bool pluginsLoaded_ = false;
};

}  // namespace mv

#define MvControlPlugin_iid "org.mvschedule.IControlPlugin/1.0"
Q_DECLARE_INTERFACE(mv::IControlPlugin, MvControlPlugin_iid)
