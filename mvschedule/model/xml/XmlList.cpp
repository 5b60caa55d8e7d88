#include "mvschedule/model/xml/XmlList.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "mvschedule/model/xml/Utf8Text.h"
#include "mvschedule/model/xml/XmlAttribute.h"
#include "mvschedule/model/xml/XmlChars.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/xml/XmlElement.h"

namespace {

using mv::xml::RawHandle;

// The first element from n on, skip left out.
pugi::xml_node elementFrom(pugi::xml_node n, pugi::xml_node skip) {
  const void* const skipped = RawHandle::of(skip);
  while (RawHandle::of(n) && (n.type() != pugi::node_element || RawHandle::of(n) == skipped)) n = n.next_sibling();
  return n;
}

pugi::xml_node firstRaw(pugi::xml_node owner, pugi::xml_node skip, XmlElement*) {
  return elementFrom(owner.first_child(), skip);
}

pugi::xml_node nextRaw(pugi::xml_node cur, pugi::xml_node skip) { return elementFrom(cur.next_sibling(), skip); }

pugi::xml_attribute firstRaw(pugi::xml_node owner, pugi::xml_node, XmlAttribute*) { return owner.first_attribute(); }

pugi::xml_attribute nextRaw(pugi::xml_attribute cur, pugi::xml_node) { return cur.next_attribute(); }

bool sameNameIgnoringAsciiCase(const char* a, const QByteArray& b) {
  const std::size_t n = std::strlen(a);
  if (n != static_cast<std::size_t>(b.size())) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A new document-level element goes after the last one, so the list keeps the order of Add;
// the first goes before the root, ahead of where a reader expects the document's body.
pugi::xml_node addTopLevel(pugi::xml_node doc, pugi::xml_node root) {
  pugi::xml_node last;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && n != root) last = n;
  if (last) return doc.insert_child_after(pugi::node_element, last);
  if (root) return doc.insert_child_before(pugi::node_element, root);
  return doc.append_child(pugi::node_element);
}

// A text the document cannot hold (see Utf8Text) is not written cut short: the first one is noted
// in the document, which then refuses to be written (XmlDoc::XML and Save throw what is noted).
// The savers carry on past an element that fails, so a throw here would leave a file saved
// without the text, after a box for each such text.
void noteUnsavableText(pugi::xml_node owner, const QString& name, const QString& text) {
  pugi::xml_node document = owner.root();
  if (document.child(XmlDoc::kUnsavableTextTarget)) return;
  const mv::xml::UnsavableCharacter found =
      mv::xml::firstCharacterNoTextKeeps(text).value_or(mv::xml::UnsavableCharacter{0, u'\0'});
  // Where it is, for people to find it: the text ahead of it, on one line.
  constexpr qsizetype kShown = 40;
  qsizetype from = std::max<qsizetype>(0, found.position - kShown);
  if (from > 0 && text[from].isLowSurrogate()) ++from;
  QString before = text.mid(from, found.position - from);
  for (QChar& c : before)
    if (c.unicode() < 0x20) c = u' ';
  const QString where =
      before.isEmpty()
          ? QStringLiteral("it begins with")
          : QStringLiteral("after \"%1%2\" it holds").arg(from > 0 ? QStringLiteral("…") : QString(), before);
  const QString message =
      QStringLiteral("The text of \"%1\" can not be saved: %2 the character %3, which no file can hold.")
          .arg(name.isEmpty() ? QString::fromUtf8(owner.name()) : name, where, mv::xml::characterCode(found.character));
  pugi::xml_node note = document.append_child(pugi::node_pi);
  note.set_name(XmlDoc::kUnsavableTextTarget);
  note.set_value(message.toUtf8().constData());
}

}  // namespace

template <class Entry>
Entry XmlList<Entry>::value(Raw raw) {
  return Entry(raw);
}

template <class Entry>
typename XmlList<Entry>::Raw XmlList<Entry>::next(Raw raw, pugi::xml_node skip) {
  return nextRaw(raw, skip);
}

template <class Entry>
typename XmlList<Entry>::iterator XmlList<Entry>::begin() const {
  return iterator(firstRaw(owner_, skip_, static_cast<Entry*>(nullptr)), skip_);
}

template <class Entry>
Entry XmlList<Entry>::Add(const QString& name, const QString& text) {
  if (!owner_) return Entry();
  const mv::xml::Utf8Text n(name), t(text);
  Raw raw;
  if constexpr (std::is_same_v<Entry, XmlElement>) {
    raw = owner_.type() == pugi::node_document ? addTopLevel(owner_, skip_) : owner_.append_child(pugi::node_element);
    raw.set_name(n.data());
    if (!t.keptWhole())
      noteUnsavableText(owner_, name, text);
    else if (!t.isEmpty())
      raw.append_child(pugi::node_pcdata).set_value(t.data());
  } else {
    raw = owner_.append_attribute(n.data());
    if (!t.keptWhole())
      noteUnsavableText(owner_, name, text);
    else
      raw.set_value(t.data());
  }
  return Entry(raw);
}

template <class Entry>
void XmlList<Entry>::Remove(const Entry& entry) {
  if (!owner_) return;
  if constexpr (std::is_same_v<Entry, XmlElement>) {
    if (entry.node_ && entry.node_ != skip_ && entry.node_.parent() == owner_) owner_.remove_child(entry.node_);
  } else {
    owner_.remove_attribute(entry.attr_);
  }
}

template <class Entry>
Entry XmlList<Entry>::Item(const QString& name) const {
  const QByteArray wanted = name.toUtf8();
  for (Raw r = firstRaw(owner_, skip_, static_cast<Entry*>(nullptr)); r; r = nextRaw(r, skip_))
    if (sameNameIgnoringAsciiCase(r.name(), wanted)) return Entry(r);
  return Entry();
}

template <class Entry>
Entry XmlList<Entry>::operator[](int index) const {
  if (index < 0) return Entry();
  Raw r = firstRaw(owner_, skip_, static_cast<Entry*>(nullptr));
  for (; r && index > 0; --index) r = nextRaw(r, skip_);
  return Entry(r);
}

template <class Entry>
int XmlList<Entry>::Count() const {
  int count = 0;
  for (Raw r = firstRaw(owner_, skip_, static_cast<Entry*>(nullptr)); r; r = nextRaw(r, skip_)) ++count;
  return count;
}

template class XmlList<XmlElement>;
template class XmlList<XmlAttribute>;
