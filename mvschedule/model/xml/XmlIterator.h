#pragma once

#include <cstddef>
#include <iterator>
#include <pugixml.hpp>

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
  friend bool operator==(const XmlIterator& a, const XmlIterator& b) { return a.cur_ == b.cur_; }

 private:
  friend Owner;
  XmlIterator(Raw cur, pugi::xml_node skip) : cur_(cur), skip_(skip) {}
  Raw cur_;
  pugi::xml_node skip_;
};
