#include <gtest/gtest.h>

#include <QByteArray>
#include <QUuid>

#include "mvschedule/model/appointments/KeyText.h"

// The reader takes a key straight from the document's UTF-8 only where the general way through a
// text would keep the same GUID; every other text must be left to that way.
TEST(KeyText, GuidReadFromUtf8IsTheKeyATextMakes) {
  const struct {
    const char* what;
    QByteArray text;
    bool direct;  // whether fromGuidText reads it
  } cases[] = {
      {"as GetGUID writes it", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", true},
      {"every digit at its largest", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", true},
      {"all zero", "00000000-0000-0000-0000-000000000000", true},
      {"lower case", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", false},
      {"in braces", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", false},
      {"a dash out of place", "0F1E2D3C4-B5A-6978-8796-A5B4C3D2E1F0", false},
      {"a letter past F", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1FG", false},
      {"a byte past ASCII", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1\xC3\xA9", false},
      {"a zero byte inside", QByteArray("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F\0", 36), false},
      {"one digit short", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = QString::fromUtf8(c.text);
    const KeyText general(text);
    const std::optional<KeyText> direct = KeyText::fromGuidText(QUtf8StringView(c.text));
    ASSERT_EQ(direct.has_value(), c.direct);
    EXPECT_EQ(general.isUuid(), c.direct);
    if (direct) {
      EXPECT_TRUE(*direct == general);
      EXPECT_EQ(direct->toString(), text);
      EXPECT_EQ(direct->uuid(), QUuid::fromString(text));
    }
    // Any case reads as the same GUID where the text is one.
    const std::optional<QUuid> any = KeyText::guidOf(text);
    if (c.direct) {
      ASSERT_TRUE(any.has_value());
      EXPECT_EQ(*any, general.uuid());
      EXPECT_EQ(KeyText::guidOf(text.toLower()), any);
    }
  }
}

// Every byte in every digit's place: read directly exactly when it is an upper-case digit.
TEST(KeyText, GuidReadFromUtf8RefusesEveryByteButAnUpperCaseDigit) {
  const QByteArray guid("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
  for (int at = 0; at < guid.size(); ++at) {
    if (guid[at] == '-') continue;
    for (int byte = 0; byte < 256; ++byte) {
      QByteArray text = guid;
      text[at] = static_cast<char>(byte);
      const bool digit = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F');
      const std::optional<KeyText> direct = KeyText::fromGuidText(QUtf8StringView(text));
      ASSERT_EQ(direct.has_value(), digit) << at << " " << byte;
      if (digit) {
        EXPECT_TRUE(*direct == KeyText(QString::fromLatin1(text))) << at << " " << byte;
      }
    }
  }
}
