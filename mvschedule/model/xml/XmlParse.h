#pragma once

#include <cstddef>
#include <memory>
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

// Whether the check after parsing could find a fault on an element of this UTF-8 input: False
// proves that the input holds no document type and no start tag of two or more attributes (an
// XML declaration's attributes aside), so that only the top-level nodes need the check.
bool markupMayHoldTreeFaults(const char* data, std::size_t size);

// Turns the processing instructions that carry document-level elements back into elements, drops
// what the tree does not model (declaration, other instructions, stray text) and finds the root.
// Older files hold plain elements beside the root, before or after it: the root is the first one
// with element children, else the last one (the writer put "Properties" ahead of the root).
pugi::xml_node settleTopLevel(pugi::xml_document& doc);

}  // namespace mv::xml
