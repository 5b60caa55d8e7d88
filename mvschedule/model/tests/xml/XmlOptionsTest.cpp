/*
 * Pins the starting values of the XML option classes and the setters that change several switches
 * at once. Each test builds its own objects, so no state passes between tests and their order does
 * not matter. The check for a missing SaveDefaults happens at compile time, so breaking it stops
 * the build instead of failing a test.
 */
#include <gtest/gtest.h>

#include "mvschedule/model/xml/CXMLContactParameters.h"
#include "mvschedule/model/xml/CXMLNoteParameters.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"

namespace {

// A call that does not compile makes the concept false instead of an error, which lets the absence
// of the member be asserted.
template <class T>
concept HasSaveDefaults = requires(T t) {
  t.SaveDefaults();
};

TEST(XmlOptions, NewRecordsHoldTheirDefaults) {
  const CXMLParameters schedule;
  EXPECT_TRUE(schedule.SaveDefaults());
  EXPECT_FALSE(schedule.EmployGMT());
  EXPECT_FALSE(schedule.PropertyViewMode());
  EXPECT_FALSE(schedule.PropertyScheduleIncrement());
  EXPECT_FALSE(schedule.UseRooms() || schedule.UseCategories() || schedule.UseProviders() ||
               schedule.UseNoDropAreas() || schedule.UseOutsideAreas());
  EXPECT_TRUE(CXMLTaskParameters().SaveDefaults());
  EXPECT_FALSE(CXMLTaskParameters().UseColumns());
  // The contact and note options have no such switch at all.
  static_assert(HasSaveDefaults<CXMLTaskParameters>);
  static_assert(!HasSaveDefaults<CXMLContactParameters>);
  static_assert(!HasSaveDefaults<CXMLNoteParameters>);
  // Each object is turned into a plain XmlFileOptions, so one loop covers the part common to the
  // four classes.
  for (const XmlFileOptions& o : {XmlFileOptions(CXMLParameters()), XmlFileOptions(CXMLTaskParameters()),
                                  XmlFileOptions(CXMLContactParameters()), XmlFileOptions(CXMLNoteParameters())}) {
    EXPECT_TRUE(o.FileName().isEmpty() && o.XMLString().isEmpty() && o.ItemKey().isEmpty());
    EXPECT_FALSE(o.Overwrite() || o.VerifyOnly() || o.IsNested());
  }
}

TEST(XmlOptions, FileNameIsKeptExactly) {
  // One object takes all the names in turn, so the null name must really replace the one before
  // it.
  CXMLNoteParameters notes;
  for (const QString& name : {QStringLiteral("  /tmp/a b.qnf "), QString(), QStringLiteral("C:\\x\\Ærø.qnf")}) {
    notes.setFileName(name);
    EXPECT_EQ(notes.FileName(), name);
  }
}

TEST(XmlOptions, PropertyAllSwitchesOnBothPropertySwitchesWithoutStoringThem) {
  CXMLParameters p;
  p.setPropertyAll(true);
  EXPECT_TRUE(p.PropertyViewMode());
  EXPECT_TRUE(p.PropertyScheduleIncrement());
  p.setPropertyAll(false);
  EXPECT_FALSE(p.PropertyViewMode());
  // Turning on one switch after both were cleared shows that the two are independent; a remembered
  // "all" state could leak into the other getter.
  p.setPropertyScheduleIncrement(true);
  EXPECT_FALSE(p.PropertyViewMode());
  EXPECT_TRUE(p.PropertyScheduleIncrement());
}

TEST(XmlOptions, UseAllCollectionsSetsEveryCollectionSwitch) {
  CXMLParameters p;
  p.UseAllCollections(true);
  EXPECT_TRUE(p.UseRooms() && p.UseCategories() && p.UseProviders() && p.UseNoDropAreas() && p.UseOutsideAreas());
  p.UseAllCollections(false);
  EXPECT_FALSE(p.UseRooms() || p.UseCategories() || p.UseProviders() || p.UseNoDropAreas() || p.UseOutsideAreas());
}

}  // namespace
