#include "mvschedule/model/xml/XmlDoc.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "mvschedule/model/xml/XmlParse.h"
#include "platform/MvError.h"
#include "platform/ReplaceFile.h"

namespace {

using mv::xml::kParseFlags;

mv::MvError unreadable(const QString& why) {
  return mv::MvError::plain(QStringLiteral("The XML document could not be read: %1").arg(why));
}

mv::MvError tooLarge() { return unreadable(QStringLiteral("it is larger than %1 bytes.").arg(XmlDoc::kMaxInputBytes)); }

bool isUtf8(const char* text) {
  // Nearly every text is ASCII: only a text past its ASCII start needs the full check.
  while (*text && static_cast<unsigned char>(*text) < 0x80) ++text;
  return !*text || QByteArrayView(text, qsizetype(std::strlen(text))).isValidUtf8();
}

// The element a node belongs to, for messages; empty at the top level.
QString ownerName(pugi::xml_node n) {
  if (n.type() != pugi::node_element) n = n.parent();
  return n.type() == pugi::node_element ? QString::fromUtf8(n.name()) : QString();
}

// Offsets are given for the input itself, not for the text of a document-level element.
mv::MvError notUtf8(pugi::xml_node n, bool withOffset) {
  const QString owner = ownerName(n);
  QString where = owner.isEmpty() ? QStringLiteral("outside the elements") : QStringLiteral("in element \"%1\"").arg(owner);
  if (withOffset && n.offset_debug() >= 0) where += QStringLiteral(" near offset %1").arg(n.offset_debug());
  return unreadable(
      QStringLiteral("it holds malformed UTF-8, or a reference to no Unicode character, %1.").arg(where));
}

// pugixml keeps the bytes it is given, writes out any numbered character reference and lets an
// element name an attribute twice. None of these could be written back as it was read, so they
// are refused here, in pugixml's own walk over the tree (no recursion: loaded trees may nest
// deeply). The walk stops at the first fault, and the fault is thrown after it.
class TreeCheck : public pugi::xml_tree_walker {
 public:
  // checkUtf8 is false when the parsed text is known to give well-formed UTF-8 in every node.
  TreeCheck(bool withOffsets, bool checkUtf8) : withOffsets_(withOffsets), checkUtf8_(checkUtf8) {}

  bool for_each(pugi::xml_node& n) override {
    const pugi::xml_node_type type = n.type();
    if (type == pugi::node_doctype)
      return fail(unreadable(QStringLiteral("document type declarations are not accepted.")));
    if (checkUtf8_) {
      // An element has a name alone, a text or comment a value alone; an instruction has both.
      const bool named = type == pugi::node_element || type == pugi::node_pi;
      if ((named && !isUtf8(n.name())) || (type != pugi::node_element && !isUtf8(n.value())))
        return fail(notUtf8(n, withOffsets_));
    } else if (type != pugi::node_element && type != pugi::node_declaration) {
      return true;  // only these two hold attributes
    }
    const pugi::xml_attribute first = n.first_attribute();
    if (!first) return true;
    if (!checkUtf8_ && !first.next_attribute()) return true;  // one name cannot be there twice
    names_.clear();
    for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
      if (checkUtf8_ && (!isUtf8(a.name()) || !isUtf8(a.value()))) return fail(notUtf8(n, withOffsets_));
      names_.emplace_back(a.name());
    }
    std::sort(names_.begin(), names_.end());
    const auto twice = std::adjacent_find(names_.begin(), names_.end());
    if (twice == names_.end()) return true;
    return fail(unreadable(QStringLiteral("element \"%1\" holds two attributes named \"%2\".")
                               .arg(QString::fromUtf8(n.name()), QString::fromUtf8(twice->data()))));
  }

  std::optional<mv::MvError> fault;

 private:
  bool fail(mv::MvError error) {
    fault = std::move(error);
    return false;
  }

  bool withOffsets_;
  bool checkUtf8_;
  std::vector<std::string_view> names_;
};

void checkTree(pugi::xml_document& doc, bool withOffsets, bool checkUtf8 = true) {
  TreeCheck check(withOffsets, checkUtf8);
  doc.traverse(check);
  if (check.fault) throw *check.fault;
}

// The check of a tree whose elements are known to hold no fault (see markupMayHoldTreeFaults) and
// whose texts are known to be well-formed: only the nodes at the top level are left, where an XML
// declaration, with its attributes, can be.
void checkTopLevel(pugi::xml_document& doc) {
  TreeCheck check(true, false);
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    if (!check.for_each(n)) throw *check.fault;
}

void checkParsed(const pugi::xml_parse_result& result) {
  if (!result)
    throw unreadable(
        QStringLiteral("%1 at offset %2.").arg(QString::fromUtf8(result.description())).arg(result.offset));
}

std::unique_ptr<pugi::xml_document> parse(const char* data, size_t size, pugi::xml_encoding encoding,
                                          bool documentElement = false) {
  if (mv::xml::referenceFacts(data, size).nul) mv::xml::refuseNulReference(data, size);
  auto doc = std::make_unique<pugi::xml_document>();
  checkParsed(doc->load_buffer(data, size, kParseFlags, encoding));
  checkTree(*doc, !documentElement);
  return doc;
}


// The payload of an escaped document-level element: '&' and '>' are written as "&amp;" and
// "&gt;", so it cannot hold the "?>" that ends the instruction.
QByteArray escapePayload(const QByteArray& payload) {
  QByteArray out;
  out.reserve(payload.size() + payload.size() / 8);
  for (const char c : payload) {
    if (c == '&')
      out += "&amp;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

mv::MvError damagedDocumentElement() { return unreadable(QStringLiteral("a document-level element is damaged.")); }

QByteArray unescapePayload(std::string_view payload) {
  QByteArray out;
  out.reserve(qsizetype(payload.size()));
  for (size_t i = 0; i < payload.size(); ++i) {
    if (payload[i] != '&') {
      out += payload[i];
    } else if (payload.substr(i, 5) == "&amp;") {
      out += '&';
      i += 4;
    } else if (payload.substr(i, 4) == "&gt;") {
      out += '>';
      i += 3;
    } else {
      throw damagedDocumentElement();
    }
  }
  return out;
}

}  // namespace

namespace mv::xml {

namespace {

// The encodings that write ASCII otherwise than as ASCII bytes, for a decoder.
std::optional<QStringConverter::Encoding> wideEncoding(pugi::xml_encoding encoding) {
  switch (encoding) {
    case pugi::encoding_utf16_le: return QStringConverter::Utf16LE;
    case pugi::encoding_utf16_be: return QStringConverter::Utf16BE;
    case pugi::encoding_utf32_le: return QStringConverter::Utf32LE;
    case pugi::encoding_utf32_be: return QStringConverter::Utf32BE;
    default: return std::nullopt;
  }
}

// The checks after the parse: utf8Input, that the parser was to read the input as UTF-8 and every
// text it makes of it is well-formed; plainMarkup, that besides no element can hold a fault (see
// markupMayHoldTreeFaults). Both are found before the parse, or during it (see toUtf8Input).
void checkScanned(pugi::xml_document& doc, pugi::xml_encoding readAs, bool utf8Input, bool plainMarkup) {
  const bool readAsUtf8 = utf8Input && readAs == pugi::encoding_utf8;
  if (readAsUtf8 && plainMarkup)
    checkTopLevel(doc);
  else
    checkTree(doc, true, !readAsUtf8);
}

}  // namespace

std::unique_ptr<pugi::xml_document> parseInPlace(char* data, size_t size, pugi::xml_encoding encoding,
                                                 unsigned flags, bool check, unsigned hints) {
  // Looked at before the parse, which rewrites the text where it lies; they hold only when the
  // parser read the input as UTF-8 (not as another encoding it found or was told).
  const ReferenceFacts references = check ? referenceFacts(data, size) : ReferenceFacts();
  if (references.nul) refuseNulReference(data, size);
  const bool utf8Input = check && (encoding == pugi::encoding_utf8 || encoding == pugi::encoding_auto) &&
                         references.allGiveCharacters &&
                         ((hints & kValidUtf8) || QByteArrayView(data, qsizetype(size)).isValidUtf8());
  const bool plainMarkup = utf8Input && !(hints & kCheckEveryNode) && !markupMayHoldTreeFaults(data, size);
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result = doc->load_buffer_inplace(data, size, flags, encoding);
  checkParsed(result);
  if (check) {
    // An input in UTF-16 or UTF-32 was converted, not rewritten: its references are read in it
    // here, as the scan of bytes above reads those of an input that writes ASCII as ASCII.
    if (const auto wide = wideEncoding(result.encoding))
      refuseNulReference(QString(QStringDecoder(*wide)(QByteArrayView(data, qsizetype(size)))));
    checkScanned(*doc, result.encoding, utf8Input, plainMarkup);
  }
  return doc;
}

std::unique_ptr<pugi::xml_document> parseInPlace(Utf8Input& input, unsigned hints) {
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result =
      doc->load_buffer_inplace(input.bytes.data(), size_t(input.bytes.size()), kParseFlags, pugi::encoding_utf8);
  checkParsed(result);
  const InputFacts facts = input.facts();
  if (facts.nulReference) refuseNulReference(input.source());
  checkScanned(*doc, result.encoding, facts.givesUtf8,
               facts.givesUtf8 && !(hints & kCheckEveryNode) && !facts.mayHoldTreeFaults);
  return doc;
}

pugi::xml_node settleTopLevel(pugi::xml_document& doc) {
  pugi::xml_node root;
  bool rootHasChildren = false;
  for (pugi::xml_node n = doc.first_child(), next; n; n = next) {
    next = n.next_sibling();
    if (n.type() == pugi::node_element) {
      const bool hasChildren = static_cast<bool>(n.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }));
      if (!rootHasChildren) {
        root = n;
        rootHasChildren = hasChildren;
      }
    } else if (n.type() == pugi::node_pi && (std::strcmp(n.name(), XmlDoc::kDocumentElementTarget) == 0 ||
                                             std::strcmp(n.name(), XmlDoc::kEscapedDocumentElementTarget) == 0)) {
      const QByteArray payload = std::strcmp(n.name(), XmlDoc::kDocumentElementTarget) == 0
                                     ? QByteArray(n.value())
                                     : unescapePayload(n.value());
      const auto inner = parse(payload.constData(), size_t(payload.size()), pugi::encoding_utf8, true);
      int elements = 0;
      for (pugi::xml_node c = inner->first_child(); c; c = c.next_sibling()) elements += c.type() == pugi::node_element;
      if (elements != 1) throw damagedDocumentElement();
      const pugi::xml_node element = inner->document_element();
      doc.insert_copy_before(element, n);
      doc.remove_child(n);
    } else if (n.type() != pugi::node_comment) {
      doc.remove_child(n);
    }
  }
  return root;
}

}  // namespace mv::xml

namespace {

bool isXmlName(const char* name) {
  const auto start = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
  };
  const auto rest = [&](unsigned char c) { return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
  if (!start(static_cast<unsigned char>(*name))) return false;
  while (*++name)
    if (!rest(static_cast<unsigned char>(*name))) return false;
  return true;
}

mv::MvError badName(const char* name) {
  return mv::MvError::plain(QStringLiteral("\"%1\" is not a valid XML name.").arg(QString::fromUtf8(name)));
}

// Text that reads back exactly: carriage returns and control characters go out as character
// references, since a parser would fold a raw "\r\n" into "\n".
void appendEscaped(QByteArray& out, const char* s, bool attribute) {
  const auto plain = [attribute](unsigned char c) {
    return c != '&' && c != '<' && c != '>' && c != '"' && (c >= 0x20 || (!attribute && (c == '\n' || c == '\t')));
  };
  for (; *s; ++s) {
    // Runs of characters that need no escape go out in one piece.
    const char* run = s;
    while (*s && plain(static_cast<unsigned char>(*s))) ++s;
    if (s != run) out.append(run, s - run);
    if (!*s) break;
    const unsigned char c = static_cast<unsigned char>(*s);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        if (c < 0x20 && (attribute || (c != '\n' && c != '\t'))) {
          out += "&#";
          out += QByteArray::number(c);
          out += ';';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

void appendStartTag(QByteArray& out, pugi::xml_node element) {
  if (!isXmlName(element.name())) throw badName(element.name());
  out += '<';
  out += element.name();
  std::vector<std::string_view> names;
  for (pugi::xml_attribute a : element.attributes()) {
    if (!isXmlName(a.name())) throw badName(a.name());
    names.emplace_back(a.name());
    out += ' ';
    out += a.name();
    out += "=\"";
    appendEscaped(out, a.value(), true);
    out += '"';
  }
  if (names.size() > 1) {
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end())
      throw mv::MvError::plain(QStringLiteral("An XML element holds two attributes named \"%1\".")
                                   .arg(QString::fromUtf8(std::adjacent_find(names.begin(), names.end())->data())));
  }
}

bool holdsText(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return true;
  return false;
}

// Writes the element and everything below it without recursion (loaded documents may nest
// deeply). An element is indented among element siblings; the content of an element that holds
// text is written as it is, so that its text reads back unchanged.
void appendTree(QByteArray& out, pugi::xml_node top, bool indent) {
  int rawFrom = indent ? INT_MAX : -1;  // content deeper than this depth is written without layout
  int depth = 0;
  // Capped, or a chain of nested elements would cost the square of its length.
  const auto pad = [&](int d) { out.append(2 * std::min(d, XmlDoc::kMaxIndentDepth), ' '); };
  pugi::xml_node n = top;
  for (;;) {
    const bool laidOut = depth <= rawFrom;
    bool descend = false;
    switch (n.type()) {
      case pugi::node_element:
        if (laidOut) pad(depth);
        appendStartTag(out, n);
        if (!n.first_child()) {
          out += "/>";
          if (laidOut) out += '\n';
        } else {
          out += '>';
          if (laidOut && holdsText(n))
            rawFrom = depth;
          else if (laidOut)
            out += '\n';
          descend = true;
        }
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        appendEscaped(out, n.value(), false);
        break;
      case pugi::node_comment:
        if (laidOut) pad(depth);
        out += "<!--";
        out += n.value();
        out += "-->";
        if (laidOut) out += '\n';
        break;
      default:
        break;
    }
    if (descend) {
      n = n.first_child();
      ++depth;
      continue;
    }
    // Close finished elements until one has a next sibling.
    for (;;) {
      if (n == top) return;
      if (n.next_sibling()) {
        n = n.next_sibling();
        break;
      }
      n = n.parent();
      --depth;
      if (depth < rawFrom) pad(depth);
      out += "</";
      out += n.name();
      out += '>';
      if (depth <= rawFrom) out += '\n';
      if (depth == rawFrom) rawFrom = INT_MAX;
    }
  }
}

}  // namespace

XmlDoc::XmlDoc() : doc_(std::make_unique<pugi::xml_document>()) { root_ = doc_->append_child(pugi::node_element); }

XmlDoc::~XmlDoc() = default;
XmlDoc::XmlDoc(XmlDoc&&) noexcept = default;
XmlDoc& XmlDoc::operator=(XmlDoc&&) noexcept = default;

XmlElement XmlDoc::RootElement() const { return XmlElement(root_); }

XmlList<XmlElement> XmlDoc::DocumentElements() const { return XmlList<XmlElement>(*doc_, root_); }

XmlCommentList XmlDoc::Comments() const { return XmlCommentList(*doc_, root_); }

QByteArray XmlDoc::serialize() const {
  QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  for (pugi::xml_node n = doc_->first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_comment) {
      appendTree(out, n, true);
    } else if (n.type() == pugi::node_element && n == root_) {
      appendTree(out, n, true);
    } else if (n.type() == pugi::node_pi && std::strcmp(n.name(), kUnsavableTextTarget) == 0) {
      throw mv::MvError::plain(QString::fromUtf8(n.value()));
    } else if (n.type() == pugi::node_element) {
      // Names are checked and '>' is escaped in texts, so only a comment can put "?>" in here.
      QByteArray payload;
      appendTree(payload, n, false);
      const bool escaped = payload.contains("?>");
      out += "<?";
      out += escaped ? kEscapedDocumentElementTarget : kDocumentElementTarget;
      out += ' ';
      out += escaped ? escapePayload(payload) : payload;
      out += "?>\n";
    }
  }
  return out;
}

QString XmlDoc::XML() const { return QString::fromUtf8(serialize()); }

void XmlDoc::Clear() {
  doc_->reset();
  buffer_ = QByteArray();
  root_ = doc_->append_child(pugi::node_element);
}

void XmlDoc::Save(const QString& fileName, bool replaceFile, mv::files::Permissions permissions) const {
  const QByteArray bytes = serialize();
  mv::files::Folder::holding(fileName).save(
      mv::files::Folder::nameOf(fileName), replaceFile, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); },
      permissions);
}

QByteArray XmlDoc::readFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw mv::MvError(mv::MvError::kFileNotFound, QStringLiteral("File not found"));
  if (file.size() > kMaxInputBytes) throw tooLarge();
  // Read in chunks: a size can lie (a pipe, a growing file), and one read of the limit would
  // allocate the whole limit up front.
  QByteArray data;
  data.reserve(file.size());
  for (QByteArray chunk; !(chunk = file.read(qint64(1) << 20)).isEmpty();) {
    data += chunk;
    if (data.size() > kMaxInputBytes) throw tooLarge();
  }
  return data;
}

void XmlDoc::loadBuffer(QByteArray data, pugi::xml_encoding encoding) {
  // The whole input parsed where it lies, without the parser's own copy of it (an import of a
  // large file would hold the text three times over): the tree's texts point into data.
  auto doc = mv::xml::parseInPlace(data.data(), size_t(data.size()), encoding);
  const pugi::xml_node root = mv::xml::settleTopLevel(*doc);
  adopt(std::move(doc), std::move(data), root);
}

void XmlDoc::loadInput(mv::xml::Utf8Input input) {
  auto doc = mv::xml::parseInPlace(input);
  const pugi::xml_node root = mv::xml::settleTopLevel(*doc);
  adopt(std::move(doc), std::move(input.bytes), root);
}

void XmlDoc::adopt(std::unique_ptr<pugi::xml_document> doc, QByteArray buffer, pugi::xml_node root) {
  // The old tree goes before the text it points into.
  doc_ = std::move(doc);
  buffer_ = std::move(buffer);
  root_ = root;
}

void XmlDoc::Load(const QString& fileName, const QString& xmlText) {
  if (!fileName.isEmpty()) {
    loadBuffer(readFile(fileName), pugi::encoding_auto);
    return;
  }
  // UTF-8 is never shorter than UTF-16 code units, so a long text is refused before conversion.
  if (xmlText.size() > kMaxInputBytes) throw tooLarge();
  std::optional<mv::xml::Utf8Input> input = mv::xml::toUtf8Input(xmlText, kMaxInputBytes);
  if (!input) throw tooLarge();
  loadInput(std::move(*input));
}
