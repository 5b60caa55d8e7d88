#pragma once

#include <cstddef>
#include <iterator>
#include <pugixml.hpp>

namespace mv::xml {

// The one pointer a pugixml handle is, read inline: pugixml's own comparisons are calls into its
// library, and a walk compares at every step.
struct RawHandle : pugi::xml_node {
  static const void* of(const pugi::xml_node& n) { return n.*(&RawHandle::_root); }
};

inline bool sameHandle(const pugi::xml_node& a, const pugi::xml_node& b) { return RawHandle::of(a) == RawHandle::of(b); }
inline bool sameHandle(const pugi::xml_attribute& a, const pugi::xml_attribute& b) { return a == b; }

}  // namespace mv::xml

// Walks the entries of an XML list (XmlList, XmlCommentList) in document order. Owner supplies
// static value(Raw) and next(Raw, skip); skip is a node the walk leaves out (the root, among the
// document-level elements).
template <class Owner, class Raw, class Value>
class XmlIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Value;

  XmlIterator() = default;
  Value operator*() const { return Owner::value(cur_); }
  XmlIterator& operator++() {
    cur_ = Owner::next(cur_, skip_);
    return *this;
  }
  XmlIterator operator++(int) {
    XmlIterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator==(const XmlIterator& a, const XmlIterator& b) {
    return mv::xml::sameHandle(a.cur_, b.cur_);
  }

 private:
  friend Owner;
  XmlIterator(Raw cur, pugi::xml_node skip) : cur_(cur), skip_(skip) {}
  Raw cur_;
  pugi::xml_node skip_;
};
