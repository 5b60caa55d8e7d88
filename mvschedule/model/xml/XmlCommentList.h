#pragma once

#include <QString>
#include <pugixml.hpp>

#include "mvschedule/model/xml/XmlIterator.h"

// The comments at the top level of an XmlDoc, in document order. A cheap handle into the
// document (see XmlDoc.h for how long it stays valid). Range-for yields each comment's text.
class XmlCommentList {
 public:
  using iterator = XmlIterator<XmlCommentList, pugi::xml_node, QString>;

  XmlCommentList() = default;

  // Adds a comment with exactly this text: just before the root element when beforeRoot is true,
  // else at the end of the document. Throws mv::MvError for a text XML cannot hold in a comment
  // (one holding "--", ending with "-", or holding a NUL or half of a surrogate pair).
  void Add(const QString& text, bool beforeRoot = true);
  // The text of the comment at this position (0 = first); empty when out of range.
  QString operator[](int index) const;
  int Count() const;

  iterator begin() const;
  iterator end() const { return iterator(); }

 private:
  friend class XmlDoc;
  friend iterator;
  static QString value(pugi::xml_node comment);
  static pugi::xml_node next(pugi::xml_node comment, pugi::xml_node);
  XmlCommentList(pugi::xml_node doc, pugi::xml_node root) : doc_(doc), root_(root) {}

  pugi::xml_node doc_;
  pugi::xml_node root_;
};
