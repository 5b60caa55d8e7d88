#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <pugixml.hpp>

#include "mvschedule/model/xml/XmlAttribute.h"
#include "mvschedule/model/xml/XmlCommentList.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "mvschedule/model/xml/XmlList.h"
#include "platform/ReplaceFile.h"

namespace mv::xml {
class Utf8Input;
}

// An XML document as a tree of named elements with text and attributes: one per save, load,
// copy or text conversion.
//
// Handles (XmlElement, XmlAttribute, XmlList, XmlCommentList) refer into the document's tree.
// They stay valid while the document lives, across any number of Adds, until Clear or a
// successful Load replaces the tree; using one after that is undefined. A failed Load leaves the
// document and its handles as they were.
//
// Text layout: a UTF-8 declaration; then, in the order added, the comments and the
// document-level elements, each of the latter as a processing instruction
// <?mv-document-element <Properties ViewMode="9"/>?> (XML allows one top-level element only);
// then the root element, indented by two blanks a level down to kMaxIndentDepth levels (deeper
// lines keep that indent, so the text stays linear in the size of the tree). Load gives back the
// same tree, and also reads a second plain element beside the root (older files put
// "Properties" there): the first element is the root, every other top-level element goes to
// DocumentElements. A document-level element whose text would hold "?>" (a comment read from
// such an older file can) is written with '&' and '>' escaped, under kEscapedDocumentElementTarget.
//
// Load refuses, with an mv::MvError that says why: a document type declaration (no DTD
// processing, no entity expansion), input larger than kMaxInputBytes, malformed UTF-8 (also
// from a character reference to no Unicode character) and an element holding two attributes of
// one name, so that whatever loads can be written and read back unchanged.
class XmlDoc {
 public:
  static constexpr qint64 kMaxInputBytes = qint64(256) * 1024 * 1024;
  // Deepest level whose lines get their own indent.
  static constexpr int kMaxIndentDepth = 32;
  // Targets of the processing instructions that carry a document-level element.
  static constexpr const char* kDocumentElementTarget = "mv-document-element";
  static constexpr const char* kEscapedDocumentElementTarget = "mv-escaped-document-element";
  // Target of the instruction that notes a text the document could not take (see XmlList::Add);
  // never written.
  static constexpr const char* kUnsavableTextTarget = "mv-unsavable-text";

  // A new document: an unnamed root element, nothing else.
  XmlDoc();
  ~XmlDoc();
  XmlDoc(XmlDoc&&) noexcept;
  XmlDoc& operator=(XmlDoc&&) noexcept;
  XmlDoc(const XmlDoc&) = delete;
  XmlDoc& operator=(const XmlDoc&) = delete;

  // The root element; unnamed in a new document (the writer names it), the file's root after Load.
  XmlElement RootElement() const;
  // The further top-level elements, in document order; Add appends one.
  XmlList<XmlElement> DocumentElements() const;
  // The top-level comments, in document order.
  XmlCommentList Comments() const;

  // The whole document as text, the same as Save writes. Throws mv::MvError when an element or
  // attribute name is no XML name (an element left unnamed, say), an element holds two
  // attributes of one name or a text was given that no file can hold (a NUL, half of a surrogate
  // pair; see XmlList::Add): no text is produced that is not well-formed or that lacks a text.
  QString XML() const;
  // Empties the document: back to an unnamed root element alone.
  void Clear();
  // Writes XML() to the file in UTF-8, replacing it atomically: on any failure (mv::MvError naming
  // the file and why) the old file stays as it was. A name that is no plain file (a link, a pipe, a
  // device) or a read-only file is refused and left as it is; without `replaceFile` any file there,
  // also one that appears while the document is written, stays. A replaced file keeps its mode, a
  // new one gets what `permissions` says.
  void Save(const QString& fileName, bool replaceFile = true,
            mv::files::Permissions permissions = mv::files::Permissions::Kept) const;
  // Replaces the whole tree with the document read from the file, or from xmlText when fileName
  // is empty. Throws mv::MvError when the file cannot be opened (number 53) or the input is no
  // readable XML or is refused (see above).
  void Load(const QString& fileName, const QString& xmlText = QString());

 private:
  friend class XmlSplitDoc;
  QByteArray serialize() const;
  // The bytes of the file, refused as Load refuses them.
  static QByteArray readFile(const QString& fileName);
  // Load with the input's bytes, as the parser finds or is told their encoding.
  void loadBuffer(QByteArray data, pugi::xml_encoding encoding);
  // Load with a text's UTF-8 input.
  void loadInput(mv::xml::Utf8Input input);
  // Takes a parsed tree, the text its texts point into and its root.
  void adopt(std::unique_ptr<pugi::xml_document> doc, QByteArray buffer, pugi::xml_node root);

  // The loaded text, which the tree's texts point into: declared first, so it outlives the tree.
  QByteArray buffer_;
  std::unique_ptr<pugi::xml_document> doc_;
  pugi::xml_node root_;
};
