#include <gtest/gtest.h>

#include <QStringList>

#include "mvschedule/model/common/SharedTexts.h"

namespace {

QString read(const char* utf8) { return SharedTexts::text(QUtf8StringView(utf8)); }

}  // namespace

TEST(SharedTexts, AScopeSharesRepeatedTextsAndEveryTextReadsAsConverted) {
  const char* const texts[] = {"Room 7", "Büro ☕", "", "Room 8",
                               "a name longer than any the table keeps, read twice over"};
  EXPECT_NE(read("Room 7").constData(), read("Room 7").constData());  // no scope: no sharing
  const SharedTexts scope;
  for (int round = 0; round < 2; ++round) {
    for (const char* text : texts) EXPECT_EQ(read(text), QString::fromUtf8(text)) << text;
  }
  EXPECT_EQ(read("Room 7").constData(), read("Room 7").constData());
  {
    const SharedTexts nested;
    EXPECT_EQ(read("Büro ☕"), QString::fromUtf8("Büro ☕"));
  }
  // Many texts that must share slots still read right.
  QStringList many;
  for (int i = 0; i < 2000; ++i) many << QStringLiteral("Provider %1").arg(i);
  for (const QString& text : many) EXPECT_EQ(SharedTexts::text(QUtf8StringView(text.toUtf8())), text);
  // Texts of every length kept, each beside a twin that differs in one byte, first or last.
  for (int round = 0; round < 2; ++round) {
    for (int n = 1; n <= 46; ++n) {
      QByteArray text(n, 'r');
      for (int at : {0, n - 1}) {
        QByteArray twin = text;
        twin[at] = 's';
        EXPECT_EQ(SharedTexts::text(QUtf8StringView(text)), QString::fromUtf8(text)) << n;
        EXPECT_EQ(SharedTexts::text(QUtf8StringView(twin)), QString::fromUtf8(twin)) << n << " " << at;
      }
    }
  }
}
