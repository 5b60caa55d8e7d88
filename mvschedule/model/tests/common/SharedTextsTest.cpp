#include <gtest/gtest.h>

#include <QStringList>

#include "mvschedule/model/common/SharedTexts.h"
#include "mvschedule/model/common/ShortTextHash.h"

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

// Two texts of one hash that a file alternates between (two categories, say) are both kept.
TEST(SharedTexts, TwoTextsOfOneSlotAlternatingAreBothShared) {
  QByteArray first("Category 0"), second;
  const auto slotOf = [](const QByteArray& t) { return mv::shortTextHash(t.constData(), size_t(t.size())) & 0x1FF; };
  for (int i = 1; second.isEmpty(); ++i) {
    const QByteArray candidate = "Category " + QByteArray::number(i);
    if (slotOf(candidate) == slotOf(first)) second = candidate;
  }
  const SharedTexts scope;
  const QString a = SharedTexts::text(QUtf8StringView(first));
  const QString b = SharedTexts::text(QUtf8StringView(second));
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(SharedTexts::text(QUtf8StringView(first)).constData(), a.constData());
    EXPECT_EQ(SharedTexts::text(QUtf8StringView(second)).constData(), b.constData());
  }
  EXPECT_EQ(a, QString::fromUtf8(first));
  EXPECT_EQ(b, QString::fromUtf8(second));
}
