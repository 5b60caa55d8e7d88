#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstddef>
#include <memory>
#include <optional>
#include <pugixml.hpp>

// XmlDoc's reader, shared with XmlSplitDoc.
namespace mv::xml {

// No parse_doctype expansion happens in pugixml; the flag only makes a DOCTYPE visible so that
// Load can refuse it. Whitespace-only text is kept where it is an element's whole text.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype |
                                 pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// What the caller knows of the input, to spare the check work.
enum ParseHint : unsigned {
  kNoHint = 0,
  // The bytes are well-formed UTF-8 (QString::toUtf8 made them).
  kValidUtf8 = 1,
  // Every node is checked, as if nothing were known of the markup: for tests of the shortcuts.
  kCheckEveryNode = 2,
};

// Parses the text where it lies (the tree's texts point into it) and checks it (unless it was
// checked before); throws mv::MvError as XmlDoc::Load does.
std::unique_ptr<pugi::xml_document> parseInPlace(char* data, std::size_t size, pugi::xml_encoding encoding,
                                                 unsigned flags = kParseFlags, bool check = true,
                                                 unsigned hints = kNoHint);

// What the check after parsing may take as known of a UTF-8 input, found before the parse
// rewrites it.
struct InputFacts {
  // Every text the parse makes of it is well-formed UTF-8: the input is, and no numbered
  // character reference in it writes out what is no Unicode character (see givesUtf8).
  bool givesUtf8 = false;
  // See markupMayHoldTreeFaults.
  bool mayHoldTreeFaults = true;
  // A numbered reference in it reads as NUL (perhaps where the parser leaves it as it stands, in
  // a comment, say): see refuseNulReference.
  bool nulReference = false;
  friend bool operator==(const InputFacts&, const InputFacts&) = default;
};

// What the numbered character references of an input (in UTF-8, or an encoding that writes ASCII
// as ASCII) give, as pugixml reads them: all of them Unicode characters other than NUL, and
// whether one reads as NUL.
struct ReferenceFacts {
  bool allGiveCharacters = true;
  bool nul = false;
};
ReferenceFacts referenceFacts(const char* data, std::size_t size);

// Throws the load's refusal when the parser would read a numbered reference in a text or an
// attribute value of the input as NUL: pugixml writes a NUL byte there, and the text would end
// at it. References in comments, CDATA sections and instructions are left as they stand.
void refuseNulReference(const char* data, std::size_t size);
void refuseNulReference(QStringView text);

// Whether every text pugixml makes of this UTF-8 input is well-formed UTF-8 too, without looking
// at each node: the parser cuts the input only at ASCII characters and puts only ASCII in place
// of an entity, so a well-formed input stays well-formed unless a numbered character reference
// writes out what is no Unicode character (a surrogate, a number past U+10FFFF) or NUL (a text
// that ends early is not well-formed either). validUtf8 spares
// the scan for malformed UTF-8 when the caller knows there is none.
bool givesUtf8(const char* data, std::size_t size, bool validUtf8);

// Whether the check after parsing could find a fault on an element of this UTF-8 input: False
// proves that the input holds no document type and no start tag of two or more attributes (an
// XML declaration's attributes aside), so that only the top-level nodes need the check.
bool markupMayHoldTreeFaults(const char* data, std::size_t size);

// Both facts of the input, one scan after the other.
InputFacts factsOf(const char* data, std::size_t size, bool validUtf8);

class PieceCrew;
class FactsScan;

// A text as the parser takes it: the bytes QString::toUtf8 gives, and their facts.
class Utf8Input {
 public:
  Utf8Input();
  Utf8Input(Utf8Input&&) noexcept;
  Utf8Input& operator=(Utf8Input&&) noexcept;
  ~Utf8Input();

  QByteArray bytes;
  // The facts of the bytes as toUtf8Input gave them, which may still be being found in the
  // text they were made from (which outlives this object, or the first call).
  InputFacts facts();
  // The text the bytes were made from.
  QStringView source() const { return source_; }

 private:
  friend std::optional<Utf8Input> toUtf8Input(QStringView, qsizetype, qsizetype, int);
  InputFacts facts_;
  QStringView source_;
  std::unique_ptr<FactsScan> scan_;
};

// A text is cut into pieces of at least kPieceUnits characters, and only when it makes
// kThreadedFromPieces of them: below that, handing out pieces costs more than it saves.
constexpr qsizetype kPieceUnits = qsizetype(1) << 18;
constexpr qsizetype kThreadedFromPieces = 4;

// The text's UTF-8 input; none when its bytes would be more than maxBytes. A text of
// kThreadedFromPieces pieces or more is measured piece by piece on the shared thread pool's
// threads, converted into its place in the bytes the same way, and left to be scanned for the
// facts on those threads while the bytes are parsed; one with a lone surrogate goes through
// toUtf8 whole. helpers: the pool's threads to ask, besides the calling one; when negative, as
// many as the pool runs at once less one (at most 7), and none means the serial path; zero given
// has the calling thread do the pieces alone (for tests).
std::optional<Utf8Input> toUtf8Input(QStringView text, qsizetype maxBytes, qsizetype pieceUnits = kPieceUnits,
                                     int helpers = -1);

// Parses the input's bytes where they lie and checks them with its facts, as parseInPlace does.
std::unique_ptr<pugi::xml_document> parseInPlace(Utf8Input& input, unsigned hints = kNoHint);

// Turns the processing instructions that carry document-level elements back into elements, drops
// what the tree does not model (declaration, other instructions, stray text) and finds the root.
// Older files hold plain elements beside the root, before or after it: the root is the first one
// with element children, else the last one (the writer put "Properties" ahead of the root).
pugi::xml_node settleTopLevel(pugi::xml_document& doc);

}  // namespace mv::xml
