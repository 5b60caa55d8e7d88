#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

// The test programs draw with the same faces on every machine, whatever fonts it has installed,
// so that pixel and text-width checks mean the same on a developer's desktop as in CI.
namespace {

TEST(TestFonts, EveryFamilyListedIsDrawnInTheDejaVuFacesTheProjectInstalls) {
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
  const QStringList faces{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")};
  for (const QString& family : families)  // Qt adds its generic names ("Sans Serif") to the list
    EXPECT_TRUE(faces.contains(QFontInfo(QFont(family)).family())) << family.toStdString();
}

TEST(TestFonts, FamiliesTheCodeAsksForAreDrawnInDejaVu) {
  struct Case {
    const char* asked;
    const char* drawn;
  };
  for (const Case& c : {Case{"Arial", "DejaVu Sans"}, Case{"Tahoma", "DejaVu Sans"}, Case{"Comic Sans MS", "DejaVu Sans"},
                        Case{"MS Sans Serif", "DejaVu Sans"}, Case{"Helvetica", "DejaVu Sans"},
                        Case{"A Desktop's Own Font", "DejaVu Sans"}, Case{"Courier New", "DejaVu Sans Mono"},
                        Case{"Courier", "DejaVu Sans Mono"}, Case{"Times New Roman", "DejaVu Serif"},
                        Case{"Times", "DejaVu Serif"}}) {
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.asked))).family(), QString::fromLatin1(c.drawn)) << c.asked;
    QFont bold(QString::fromLatin1(c.asked));
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), QString::fromLatin1(c.drawn)) << c.asked << " bold";
  }
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family(), QStringLiteral("DejaVu Sans Mono"));
}

}  // namespace
