#include <gtest/gtest.h>

#include <string>

#include "mvschedule/model/tests/support/ParseOutcome.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/xml/XmlParse.h"
#include "platform/MvError.h"

namespace {

// Texts whose scans find something, alone or across a cut.
QString sampleTexts(int i) {
  const QString cases[] = {
      QStringLiteral("<r>plain text</r>"),
      QStringLiteral("<r a=\"1\" b=\"2\"/>"),
      QStringLiteral("<r><n>1+1=2, 2+2=4 \"quoted\"</n></r>"),
      QStringLiteral("<r><n>a=\"b\" c=\"d\"</n></r>"),
      QStringLiteral("<r a='1'><c b='2'/></r>"),
      QStringLiteral("<r>x=</r><q>'</q><r>=y</r>"),
      QStringLiteral("<!DOCTYPE r><r/>"),
      QStringLiteral("<r><![CDATA[<!x>]]><!-- c --></r><!"),
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mv-document-element <P a=\"1\" b=\"2\"/>?>\n"
                     "<!-- c -->\n<r>x=y</r>"),
      QStringLiteral("<?xml version=\"1.0\"?><!-- open"),
      QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"1\"/>"),
      QStringLiteral("<r>a&#13;b&#x41;&#233;&#x1F600;&#X41;&#65 &amp;</r>"),
      QStringLiteral("<r>&#xD800;</r>"),
      QStringLiteral("<r>&#x0000000D800;&#1114112;</r>"),
      QStringLiteral("<r>&#0;</r>"),
      QStringLiteral("<r>&#65</r>&#"),
      QStringLiteral("<r>Gr\u00f6\u00dfe \u00b7 \u65e5\u672c\u8a9e \U0001F600\U0001F600\U0001F600\U0001F600</r>"),
      QStringLiteral("<r>a") + QChar(0xD800) + QStringLiteral("b</r>"),
      QChar(0xDC00) + QStringLiteral("<r>a</r>"),
      QStringLiteral("<r>a</r>") + QChar(0xD83D),
  };
  return i < int(std::size(cases)) ? cases[i] : QString();
}

// What an input from toUtf8Input holds, facts included.
struct Outcome {
  QByteArray bytes;
  mv::xml::InputFacts facts;
};

Outcome outcomeOf(mv::xml::Utf8Input input) { return {input.bytes, input.facts()}; }

}  // namespace

// However a text is cut into pieces and whoever does them, the pieces give the bytes toUtf8 gives
// and the facts the scans of those bytes find; a cut never parts the halves of a pair or a
// reference from its digits.
TEST(Utf8Input, PiecesGiveTheBytesAndFactsOfTheWholeText) {
  const struct {
    qsizetype pieceUnits;
    int helpers;
    int everyPad;  // handing pieces to threads costs much in the sanitizer build
  } cuts[] = {{1, 0, 1}, {5, 0, 1}, {16, 0, 1}, {2, 2, 11}};
  for (int i = 0; !sampleTexts(i).isEmpty(); ++i) {
    for (int pad = 0; pad <= 33; ++pad) {
      // Slides the text over the cuts and over the blocks of characters looked at together.
      const QString text = QString(pad, QLatin1Char(' ')) + sampleTexts(i) + QString(33 - pad, QLatin1Char('\n'));
      SCOPED_TRACE(text.toStdString());
      const QByteArray bytes = text.toUtf8();
      const mv::xml::InputFacts facts = mv::xml::factsOf(bytes.constData(), size_t(bytes.size()), true);
      for (const auto& cut : cuts) {
        if (pad % cut.everyPad) continue;
        SCOPED_TRACE(cut.pieceUnits);
        auto input = mv::xml::toUtf8Input(text, bytes.size(), cut.pieceUnits, cut.helpers);
        ASSERT_TRUE(input);
        const Outcome got = outcomeOf(std::move(*input));
        EXPECT_EQ(got.bytes, bytes);
        EXPECT_EQ(got.facts.givesUtf8, facts.givesUtf8);
        EXPECT_EQ(got.facts.mayHoldTreeFaults, facts.mayHoldTreeFaults);
        EXPECT_EQ(got.facts.nulReference, facts.nulReference);
      }
    }
  }
}

TEST(Utf8Input, RefusesATextWhoseBytesPassTheLimit) {
  const QString text = QStringLiteral("<r>Gr\u00f6\u00dfe \U0001F600 \u65e5\u672c</r>").repeated(4);
  const qsizetype size = text.toUtf8().size();
  for (const qsizetype pieceUnits : {qsizetype(1), mv::xml::kPieceUnits}) {
    EXPECT_FALSE(mv::xml::toUtf8Input(text, size - 1, pieceUnits, 1)) << pieceUnits;
    const auto input = mv::xml::toUtf8Input(text, size, pieceUnits, 1);
    ASSERT_TRUE(input) << pieceUnits;
    EXPECT_EQ(input->bytes.size(), size);
  }
}

// A text cut into pieces, scanned on other threads while it is parsed, parses as its bytes whole
// do: the same tree, the same refusals, with the fault at a cut.
TEST(Utf8Input, PiecesParseAsTheWholeBytesDo) {
  QString body;
  for (int i = 0; i < 40; ++i) body += QStringLiteral("<i>Gr\u00f6\u00dfe %1 \U0001F600 a&#13;b</i>\n").arg(i);
  const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n");
  const QString tail = QStringLiteral("</r>\n");
  const struct {
    const char* what;
    QString inserted;
    const char* outcome;  // the start of the outcome
  } cases[] = {
      {"nothing", QString(), "tree: "},
      {"an attribute", QStringLiteral("<a n=\"1\"/>"), "tree: "},
      {"a lone surrogate", QString(QChar(0xD800)), "tree: "},
      {"a reference to a surrogate", QStringLiteral("&#xD800;"), "refused: "},
      {"an attribute named twice", QStringLiteral("<a n=\"1\" n=\"2\"/>"), "refused: "},
      {"a document type", QStringLiteral("<!DOCTYPE r>"), "refused: "},
      {"an unclosed element", QStringLiteral("<a>"), "refused: "},
  };
  constexpr int kHelpers = 3;
  constexpr qsizetype kPieceUnits = 64;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In the middle, where a cut lies: the text is cut in an even number of pieces.
    const qsizetype middle = body.indexOf(QLatin1Char('<'), body.size() / 2 - 20);
    const QString text = head + body.first(middle) + c.inserted + body.sliced(middle) + tail;
    ASSERT_GE(text.size(), mv::xml::kThreadedFromPieces * kPieceUnits);
    auto input = mv::xml::toUtf8Input(text, XmlDoc::kMaxInputBytes, kPieceUnits, kHelpers);
    ASSERT_TRUE(input);
    const std::string cut = parseOutcome([&] { return mv::xml::parseInPlace(*input); });
    EXPECT_EQ(cut.rfind(c.outcome, 0), 0u) << cut.substr(0, 200);
    QByteArray bytes = text.toUtf8();
    const std::string whole = parseOutcome([&] {
      return mv::xml::parseInPlace(bytes.data(), size_t(bytes.size()), pugi::encoding_utf8, mv::xml::kParseFlags, true,
                                   mv::xml::kValidUtf8);
    });
    EXPECT_EQ(cut, whole);
  }
}
