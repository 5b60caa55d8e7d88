/*
 * Runs the control the way a host does: the factory creates it by ProgID, properties and methods
 * are reached by name, and a wheel turn sent to the host's window comes back as an event. The
 * second test takes the plugin away and expects a quiet refusal. Both work on the factory returned
 * by instance(), so what one test changes there can reach the next.
 */
#include <gtest/gtest.h>

#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "mvsubclass/Subclass.h"
#include "mvsubclass/WindowMessages.h"
#include "platform/ControlFactory.h"
#include "platform/testing/ErrorBoxTest.h"

namespace mv {
namespace {

class ControlFactoryPluginTest : public ErrorBoxTest {
 protected:
  void TearDown() override {
    // Undoes setPluginDirectories, which would otherwise leave later tests searching an empty
    // directory.
    ControlFactory::instance().resetPluginDirectories();
    ErrorBoxTest::TearDown();
  }
};

// The way a holder binds the control: by ProgID, then by member and event names only.
TEST_F(ControlFactoryPluginTest, CreatesTheSubclassControlFromItsPlugin) {
  QWidget host;
  host.setGeometry(100, 100, 200, 150);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // The ProgID is written in lower case, unlike kProgId, so the lookup has to ignore case.
  QObject* control = ControlFactory::instance().create("mvsubclass.subclass", &host);
  ASSERT_NE(control, nullptr);
  EXPECT_NE(qobject_cast<Subclass*>(control), nullptr);
  EXPECT_EQ(control->parent(), &host);

  // With the filter on, the wheel is reported only because WM_MOUSEWHEEL is added to Messages
  // below.
  ASSERT_TRUE(control->setProperty("AllEvents", false));
  ASSERT_TRUE(control->setProperty("hWnd", QVariant::fromValue<QWidget*>(&host)));
  auto* messages = control->property("Messages").value<QObject*>();
  ASSERT_NE(messages, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(messages, "Add", Q_ARG(int, WM_MOUSEWHEEL)));

  const QMetaObject* mo = control->metaObject();
  const int index = mo->indexOfSignal(QMetaObject::normalizedSignature("MouseWheel(int,int,int,int,bool)"));
  ASSERT_GE(index, 0);
  QSignalSpy wheel(control, mo->method(index));
  // The global position must lie over host, because the hook compares the widget at that point
  // with the receiver. The vertical delta of -120 is a turn towards the user, hence bScrollDown
  // True.
  QWheelEvent turn(QPointF(20, 20), host.mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(host.windowHandle(), &turn);
  ASSERT_EQ(wheel.count(), 1);
  EXPECT_EQ(wheel.at(0).at(4).toBool(), true);

  bool pluginLoaded = false;
  // Loaders for the same file share its state, so a new one can tell whether the factory loaded
  // the library.
  for (const QString& dir : ControlFactory::instance().pluginDirectories())
    pluginLoaded = pluginLoaded || QPluginLoader(dir + "/libmvsubclassplugin.so").isLoaded();
  EXPECT_TRUE(pluginLoaded);
  delete control;
}

TEST_F(ControlFactoryPluginTest, MissingPluginIsNotAvailableAndNothingFails) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  ControlFactory& factory = ControlFactory::instance();
  // A registration left by an earlier load would let create succeed without any plugin.
  factory.unregisterControl(Subclass::kProgId);
  factory.setPluginDirectories({empty.path()});
  QWidget host;
  EXPECT_FALSE(factory.isAvailable(Subclass::kProgId));
  EXPECT_EQ(factory.create(Subclass::kProgId, &host), nullptr);
  EXPECT_TRUE(host.children().isEmpty());  // and the fixture sees no error box
}

}  // namespace
}  // namespace mv
