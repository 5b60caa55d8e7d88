#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QPoint>
#include <QTemporaryDir>

#include "platform/MvError.h"
#include "platform/PropertyBag.h"
#include "platform/testing/OutputNames.h"

namespace mv {
namespace {

TEST(PropertyBag, NamesCompareWithoutRegardToCase) {
  PropertyBag bag;
  bag.WriteProperty("AllEvents", false, true);
  EXPECT_TRUE(bag.contains("allevents"));
  EXPECT_EQ(bag.ReadProperty("ALLEVENTS", true), QVariant(false));
  bag.WriteProperty("allEvents", 5);
  EXPECT_EQ(bag.names(), QStringList{"AllEvents"});
  EXPECT_EQ(bag.ReadProperty("AllEvents"), QVariant(5));
}

TEST(PropertyBag, ValueEqualToDefaultIsNotStoredAndReadsBackAsDefault) {
  PropertyBag bag;
  bag.WriteProperty("Caption", "x", "");
  bag.WriteProperty("Caption", "", "");
  EXPECT_FALSE(bag.contains("Caption"));
  EXPECT_TRUE(bag.isEmpty());
  EXPECT_EQ(bag.ReadProperty("Caption", "dflt"), QVariant("dflt"));
}

// A bag holding every kind the file keeps, with names and texts that need escaping.
PropertyBag sampleBag() {
  PropertyBag bag;
  bag.WriteProperty("Enabled", false);
  bag.WriteProperty("ColumnWidth", -75);
  bag.WriteProperty("BackColor", 0x80000012u);
  bag.WriteProperty("MinDate", 37257.0);
  bag.WriteProperty("Fraction", 0.1 + 0.2);
  bag.WriteProperty("HeaderDateFormat", QStringLiteral("dddd\rdd-mmm-yyyy\tx\\y · Ærø\n"));
  bag.WriteProperty("RoomName(1)", QStringLiteral(""));
  bag.WriteProperty("Tab\tName", QStringLiteral("v"));
  QFont font(QStringLiteral("Arial"), 13);
  font.setBold(true);
  font.setItalic(true);
  bag.WriteProperty("Font", font);
  bag.WriteProperty("Background", QByteArray("\x89PNG\r\n\x1a\n\0binary", 15));
  return bag;
}

TEST(PropertyBagFile, EveryKindOfValueReadsBackEqualInItsOrder) {
  const PropertyBag bag = sampleBag();
  QTemporaryDir dir;
  const QString path = dir.filePath("form.bag");
  bag.SaveToFile(path);
  PropertyBag read;
  read.LoadFromFile(path);
  EXPECT_EQ(read.names(), bag.names());
  for (const QString& name : bag.names()) {
    EXPECT_EQ(read.ReadProperty(name), bag.ReadProperty(name)) << name.toStdString();
    EXPECT_EQ(read.ReadProperty(name).typeId(), bag.ReadProperty(name).typeId()) << name.toStdString();
  }
  // Names still compare without regard to case after the round trip.
  EXPECT_EQ(read.ReadProperty("columnwidth"), QVariant(-75));
}

TEST(PropertyBagFile, FailedSaveLeavesTheOldFileAndFailedLoadTheOldBag) {
  QTemporaryDir dir;
  const QString path = dir.filePath("form.bag");
  sampleBag().SaveToFile(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();

  PropertyBag unsavable;
  unsavable.WriteProperty("A", 1);
  unsavable.WriteProperty("Point", QPoint(1, 2));
  EXPECT_THROW(unsavable.SaveToFile(path), MvError);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  f.close();

  PropertyBag kept;
  kept.WriteProperty("Keep", 1);
  for (const QByteArray& text :
       {QByteArray("not a bag\n"), QByteArray("MvPropertyBag 1\nA\tint\t12x\n"),
        QByteArray("MvPropertyBag 1\nA\tbool\tTrue\nB\tint\n"), QByteArray("MvPropertyBag 1\nA\tstring\tbad\\q\n")}) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    EXPECT_THROW(kept.LoadFromFile(path), MvError) << text.toStdString();
    EXPECT_EQ(kept.names(), QStringList{"Keep"});
  }
  const qint32 missing = [&] {
    try {
      kept.LoadFromFile(dir.filePath("missing.bag"));
    } catch (const MvError& e) {
      return e.Number();
    }
    return 0;
  }();
  EXPECT_EQ(missing, MvError::kFileNotFound);
}

// Saved over a named pipe, a bag replaced the pipe with a file. Anything but a free name or a plain
// file this user may replace raises error 75 naming the file and why, and is left as it is.
TEST(PropertyBagFile, SavesOnlyToAFreeNameOrAPlainFile) {
  const PropertyBag bag = sampleBag();
  const OutputNames names;
  int errors = 0;
  QString lastError;
  names.check(
      [&](const QString& path) {
        try {
          bag.SaveToFile(path);
        } catch (const MvError& e) {
          EXPECT_EQ(e.Number(), 75);
          ++errors;
          lastError = e.Description();
          return false;
        }
        PropertyBag read;
        read.LoadFromFile(path);
        EXPECT_EQ(read.names(), bag.names());
        return true;
      },
      [&] { return errors; }, [&] { return lastError; });
}

TEST(PropertyBagFile, ReadsCrLfLinesAndBlankLines) {
  const PropertyBag bag = PropertyBag::fromText("MvPropertyBag 1\r\n\r\nViewMode\tint\t9\r\nName\tstring\ta\\tb\r\n");
  EXPECT_EQ(bag.ReadProperty("viewmode"), QVariant(9));
  EXPECT_EQ(bag.ReadProperty("Name"), QVariant(QStringLiteral("a\tb")));
  EXPECT_EQ(bag.names().size(), 2);
}

}  // namespace
}  // namespace mv
