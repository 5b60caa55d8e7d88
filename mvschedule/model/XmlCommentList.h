#pragma once

#include <QString>
#include <iterator>
#include <pugixml.hpp>

// The comments at the top level of an XmlDoc, in document order. A cheap handle into the
// document (see XmlDoc.h for how long it stays valid). Range-for yields each comment's text.
class XmlCommentList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = QString;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = QString;

    iterator() = default;
    QString operator*() const;
    iterator& operator++();
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.cur_ == b.cur_; }

   private:
    friend class XmlCommentList;
    explicit iterator(pugi::xml_node cur) : cur_(cur) {}
    pugi::xml_node cur_;
  };

  XmlCommentList() = default;

  // Adds a comment with exactly this text: just before the root element when beforeRoot is true,
  // else at the end of the document. Throws mv::MvError for a text XML cannot hold in a comment
  // (one holding "--" or ending with "-").
  void Add(const QString& text, bool beforeRoot = true);
  // The text of the comment at this position (0 = first); empty when out of range.
  QString operator[](int index) const;
  int Count() const;

  iterator begin() const;
  iterator end() const { return iterator(); }

 private:
  friend class XmlDoc;
  XmlCommentList(pugi::xml_node doc, pugi::xml_node root) : doc_(doc), root_(root) {}

  pugi::xml_node doc_;
  pugi::xml_node root_;
};
