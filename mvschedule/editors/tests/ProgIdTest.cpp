/*
 * Creates the library's controls and parameter objects by ProgID through the shared
 * ControlFactory, then checks the class and parent of what comes back. A second test sets an
 * options object up by property name and passes it through an export from one schedule and an
 * import into another.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "mvschedule/grid/surface/CreatableXMLParameters.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "platform/ControlFactory.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

namespace {

// Every control and creatable class of the library is made by its ProgID, in any letter case.
TEST(ProgIds, EveryCreatableClassIsMadeByItsName) {
  struct Case {
    const char* progId;
    const char* className;
    bool widget;
  };
  // The class name comes from the meta-object and need not match the ProgID: CXMLParameters yields
  // a CreatableXMLParameters.
  const Case cases[] = {
      {"Dozevovid.Schedule", "Schedule", true},
      {"Dozevovid.DozevoviDecurrence", "DozevoviDecurrence", true},
      {"Dozevovid.ScheduleProperties", "ScheduleProperties", true},
      {"Dozevovid.Header", "Header", true},
      {"Dozevovid.TitleBar", "TitleBar", true},
      {"Dozevovid.ThreeDLine", "ThreeDLine", true},
      {"Dozevovid.RepeatButton", "RepeatButton", true},
      {"Dozevovid.CXMLParameters", "CreatableXMLParameters", false},
      {"Dozevovid.CPrinterParameter", "CPrinterParameter", false},
      {"Dozevovid.CHTMLParameters", "CHTMLParameters", false},
      {"dozevovid.schedule", "Schedule", true},
  };
  // Parent of everything made in the loop, so it deletes those objects when the test ends.
  QWidget owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    mv::ControlFactory& factory = mv::ControlFactory::instance();
    EXPECT_TRUE(factory.isAvailable(QString::fromLatin1(c.progId)));
    QObject* made = factory.create(QString::fromLatin1(c.progId), &owner);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), c.className);
    EXPECT_EQ(made->isWidgetType(), c.widget);
    EXPECT_EQ(made->parent(), &owner);
  }
}

// The options made by name are set by property name and go straight to the control.
TEST(ProgIds, XmlParametersMadeByNameDriveAnExportAndImport) {
  mv::ScriptedPrompt prompt;
  // Declared after the prompt it points to, so it is destroyed first.
  mv::ScopedPromptService promptScope{&prompt};
  QTemporaryDir dir;
  Schedule source;
  source.ScheduleItems()->Add(QString(), mv::OleDate::fromDate(QDate(2002, 4, 1)), "Room1", 0.5, 30, "by name");
  // Made without a parent, so the unique_ptr is the sole owner; options below is just a typed view
  // of the same object.
  std::unique_ptr<QObject> made(mv::ControlFactory::instance().create(QStringLiteral("Dozevovid.CXMLParameters")));
  auto* options = qobject_cast<CreatableXMLParameters*>(made.get());
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(made->setProperty("FileName", dir.filePath("saved.qsf")));
  ASSERT_TRUE(made->setProperty("UseProviders", true));
  EXPECT_TRUE(options->UseProviders());
  ASSERT_TRUE(source.ExportXML(*options));
  Schedule target;
  // Emptied first, so that the count of 1 can come only from the import.
  target.ScheduleItems()->Clear();
  ASSERT_TRUE(target.ImportXML(*options));
  ASSERT_EQ(target.ScheduleItems()->Count(), 1);
  // For a name the class does not declare, setProperty() returns false and stores a dynamic
  // property, so the getter still gives an empty key.
  EXPECT_FALSE(made->setProperty("ItemKey", "library only"));
  EXPECT_TRUE(options->ItemKey().isEmpty());
  EXPECT_EQ(prompt.messageCount(), 0) << qPrintable(prompt.lastMessage().text);
}

}  // namespace
