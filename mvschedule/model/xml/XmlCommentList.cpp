/*
 * Walks the top-level nodes of a document and picks out the comments among them. Indexing and
 * counting both run on the iterators, so each call walks from the first node again. Add checks the
 * whole text before it touches the tree, so a refused text leaves no empty comment behind.
 */
#include "mvschedule/model/xml/XmlCommentList.h"

#include <optional>

#include "mvschedule/model/xml/XmlChars.h"
#include "platform/MvError.h"

namespace {

// The node n itself counts, so next() passes the following sibling; otherwise the iteration would
// stay on one comment.
pugi::xml_node nextComment(pugi::xml_node n) {
  while (n && n.type() != pugi::node_comment) n = n.next_sibling();
  return n;
}

}  // namespace

QString XmlCommentList::value(pugi::xml_node comment) { return QString::fromUtf8(comment.value()); }

pugi::xml_node XmlCommentList::next(pugi::xml_node comment, pugi::xml_node) {
  return nextComment(comment.next_sibling());
}

XmlCommentList::iterator XmlCommentList::begin() const {
  return iterator(nextComment(doc_.first_child()), pugi::xml_node());
}

void XmlCommentList::Add(const QString& text, bool beforeRoot) {
  if (text.contains(QLatin1String("--")) || text.endsWith(QLatin1Char('-')))
    throw mv::MvError::plain(QStringLiteral("An XML comment may not contain \"--\" or end with \"-\"."));
  if (const std::optional<mv::xml::UnsavableCharacter> c = mv::xml::firstCharacterNoTextKeeps(text))
    throw mv::MvError::plain(
        QStringLiteral("An XML comment can not hold the character %1.").arg(mv::xml::characterCode(c->character)));
  // Each new comment goes directly before the root, so adding "a" and then "b" gives a, b, root.
  // Without a root it goes to the end.
  pugi::xml_node comment =
      beforeRoot && root_ ? doc_.insert_child_before(pugi::node_comment, root_) : doc_.append_child(pugi::node_comment);
  comment.set_value(text.toUtf8().constData());
}

QString XmlCommentList::operator[](int index) const {
  if (index < 0) return QString();
  iterator it = begin();
  for (; it != end() && index > 0; --index) ++it;
  return it == end() ? QString() : *it;
}

int XmlCommentList::Count() const {
  int count = 0;
  for (iterator it = begin(); it != end(); ++it) ++count;
  return count;
}
