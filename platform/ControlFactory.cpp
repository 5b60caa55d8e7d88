/*
 * Creates controls by name from registered creator functions. Names are lower-cased on every
 * access, so case does not matter. A name not yet known triggers one scan of the plugin folders,
 * in which plugins add their creators to this same factory, and then a second look.
 */
#include "platform/ControlFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QWidget>

namespace mv {

ControlFactory& ControlFactory::instance() {
  static ControlFactory factory;
  return factory;
}

void ControlFactory::registerControl(const QString& progId, Creator creator) {
  creators_.insert(progId.toLower(), std::move(creator));
}

void ControlFactory::unregisterControl(const QString& progId) { creators_.remove(progId.toLower()); }

bool ControlFactory::isAvailable(const QString& progId) {
  if (!creators_.contains(progId.toLower())) loadPlugins();
  return creators_.contains(progId.toLower());
}

QObject* ControlFactory::create(const QString& progId, QWidget* parent) {
  if (!isAvailable(progId)) return nullptr;
  try {
    // A creator that throws gives the same null result as an unknown name, so callers have one
    // failure to handle.
    return creators_.value(progId.toLower())(parent);
  } catch (...) {
    return nullptr;
  }
}

QStringList ControlFactory::pluginDirectories() const {
  // A list set by the caller replaces the default folders, even when it is empty.
  if (customDirs_) return pluginDirs_;
  QStringList dirs;
  const QString env = qEnvironmentVariable("MV_PLUGIN_PATH");
  if (!env.isEmpty()) dirs << env.split(QDir::listSeparator(), Qt::SkipEmptyParts);
  // The program's folder is known only once an application object exists.
  if (QCoreApplication::instance()) {
    const QString appDir = QCoreApplication::applicationDirPath();
    dirs << appDir << QDir(appDir).filePath(QStringLiteral("../lib")) << QDir(appDir).filePath(QStringLiteral("plugins"));
  }
  return dirs;
}

void ControlFactory::setPluginDirectories(const QStringList& dirs) {
  pluginDirs_ = dirs;
  customDirs_ = true;
  // Lets the next unknown name scan again; creators registered earlier stay.
  pluginsLoaded_ = false;
}

void ControlFactory::resetPluginDirectories() {
  pluginDirs_.clear();
  customDirs_ = false;
  pluginsLoaded_ = false;
}

void ControlFactory::loadPlugins() {
  if (pluginsLoaded_) return;
  // Set before the scan, so a plugin that asks for an unknown name while registering does not
  // start another one.
  pluginsLoaded_ = true;
  for (const QString& dirPath : pluginDirectories()) {
    QDir dir(dirPath);
    if (!dir.exists()) continue;
    const QStringList files = dir.entryList({QStringLiteral("*.so")}, QDir::Files);
    for (const QString& file : files) {
      // The metadata can be read without loading the library. The loader's end does not unload it,
      // so registered creators stay callable.
      QPluginLoader loader(dir.absoluteFilePath(file));
      // Only our own control plugins: anything else in the folder is left unloaded.
      if (loader.metaData().value(QStringLiteral("IID")).toString() != QLatin1String(MvControlPlugin_iid)) continue;
      if (auto* plugin = qobject_cast<IControlPlugin*>(loader.instance())) plugin->registerControls(*this);
    }
  }
}

}  // namespace mv
