#pragma once

#include <QString>
#include <pugixml.hpp>

#include "mvschedule/model/xml/XmlIterator.h"

class XmlAttribute;
class XmlElement;

template <class Entry>
struct XmlListTraits;
template <>
struct XmlListTraits<XmlElement> {
  using Raw = pugi::xml_node;
};
template <>
struct XmlListTraits<XmlAttribute> {
  using Raw = pugi::xml_attribute;
};

// The child elements (XmlList<XmlElement>) or attributes (XmlList<XmlAttribute>) of an element,
// or the document-level elements beside the root. A cheap handle into the document, valid as long
// as the entries it lists (see XmlDoc.h).
//
// Range-for is the way to walk a list: Count, operator[] and Item walk the list from its start,
// so a loop over an index is quadratic.
template <class Entry>
class XmlList {
  using Raw = typename XmlListTraits<Entry>::Raw;

 public:
  using iterator = XmlIterator<XmlList, Raw, Entry>;

  XmlList() = default;

  // Appends an entry with this name (may be empty and set later through setName) and text, and
  // returns it. A document-level element goes after the last one, or before the root when it is
  // the first. A text holding a NUL or half of a surrogate pair, which no file can hold, is not
  // added: the document notes it and refuses to be written (XmlDoc::XML).
  Entry Add(const QString& name, const QString& text = QString());
  // Takes the entry, and everything below it, out of the document; its handles (and those of
  // whatever was below it) are no longer valid. An entry of another list is left alone.
  void Remove(const Entry& entry);
  // The first entry, in document order, whose name equals this one regardless of ASCII letter
  // case ("properties" finds "Properties"); a null entry when there is none.
  Entry Item(const QString& name) const;
  // The entry at this position (0 = first); a null entry when out of range.
  Entry operator[](int index) const;
  int Count() const;

  iterator begin() const;
  iterator end() const { return iterator(Raw(), skip_); }

 private:
  friend class XmlDoc;
  friend class XmlElement;
  friend iterator;
  static Entry value(Raw raw);
  static Raw next(Raw raw, pugi::xml_node skip);
  // The entries of owner; skip (the root, for the document-level list) is left out.
  explicit XmlList(pugi::xml_node owner, pugi::xml_node skip = pugi::xml_node()) : owner_(owner), skip_(skip) {}

  pugi::xml_node owner_;
  pugi::xml_node skip_;
};

extern template class XmlList<XmlElement>;
extern template class XmlList<XmlAttribute>;
