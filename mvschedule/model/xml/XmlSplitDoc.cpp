#include "mvschedule/model/xml/XmlSplitDoc.h"

#include <QStringView>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "mvschedule/model/xml/XmlParse.h"
#include "platform/MvError.h"

namespace {

template <class Ch>
unsigned code(Ch c) {
  return static_cast<std::make_unsigned_t<Ch>>(c);
}

bool isSpace(unsigned c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameStart(unsigned c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

unsigned asciiLower(unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The markup of a text in UTF-8 (char) or UTF-16 (char16_t) code units: every character the
// splitter looks for is ASCII, so both are read alike.
template <class Ch>
class Scanner {
 public:
  Scanner(const Ch* text, qsizetype size) : s_(text), n_(size) {}

  qsizetype find(qsizetype from, char c) const {
    if (from >= n_) return -1;
    if constexpr (sizeof(Ch) == 1) {
      const void* at = std::memchr(s_ + from, c, size_t(n_ - from));
      return at ? static_cast<const Ch*>(at) - s_ : -1;
    } else {
      const qsizetype at = QStringView(s_ + from, n_ - from).indexOf(QLatin1Char(c));
      return at < 0 ? -1 : from + at;
    }
  }
  qsizetype find(qsizetype from, std::string_view what) const {
    for (;;) {
      const qsizetype at = find(from, what[0]);
      if (at < 0) return -1;
      if (startsWith(at, what)) return at;
      from = at + 1;
    }
  }
  bool startsWith(qsizetype at, std::string_view what) const {
    if (at + qsizetype(what.size()) > n_) return false;
    for (size_t i = 0; i < what.size(); ++i)
      if (code(s_[at + qsizetype(i)]) != static_cast<unsigned char>(what[i])) return false;
    return true;
  }
  bool nameIs(qsizetype begin, qsizetype end, QLatin1StringView name) const {
    if (end - begin != name.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i)
      if (asciiLower(code(s_[begin + i])) != asciiLower(static_cast<unsigned char>(name[i].toLatin1()))) return false;
    return true;
  }
  QString text(qsizetype begin, qsizetype end) const {
    if constexpr (sizeof(Ch) == 1)
      return QString::fromUtf8(s_ + begin, end - begin);
    else
      return QStringView(s_ + begin, end - begin).toString();
  }

 private:
  const Ch* s_;
  qsizetype n_;
};

// Whether pugixml reads these bytes as UTF-8 (as the items are read) and they hold no NUL, which
// would end its read early.
bool plainUtf8(const QByteArray& data) {
  if (data.isEmpty() || std::memchr(data.constData(), 0, size_t(data.size()))) return false;
  const auto byte = [&](qsizetype i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : 0u; };
  if (byte(0) == 0xFE || byte(0) == 0xFF) return false;  // UTF-16 or UTF-32 marks
  const qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  if (!data.sliced(start).startsWith("<?xml")) return true;
  const qsizetype end = data.indexOf("?>", start);
  const QByteArray declaration = (end < 0 ? data.sliced(start) : data.sliced(start, end - start)).toLower();
  const qsizetype encoding = declaration.indexOf("encoding");
  if (encoding < 0) return true;
  QByteArray value = declaration.sliced(encoding + 8).trimmed();
  if (!value.startsWith('=')) return false;
  value = value.sliced(1).trimmed();
  return value.startsWith("\"utf-8\"") || value.startsWith("'utf-8'");
}

// The length of the text in UTF-8, or more.
qint64 utf8Size(QStringView text) {
  qint64 size = 0;
  for (const QChar c : text) size += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
  return size;
}

// Never thrown for an input that Load accepted.
mv::MvError mismatch() {
  return mv::MvError::plain(QStringLiteral("The XML document could not be read: its items do not match its markup."));
}

constexpr unsigned kRunFlags = mv::xml::kParseFlags | pugi::parse_fragment;

}  // namespace

XmlSplitDoc::XmlSplitDoc(const QString& group, QLatin1StringView item) : group_(group), item_(item) {}

void XmlSplitDoc::Load(const QString& fileName, const QString& xmlText) {
  groups_.clear();
  text_ = QString();
  bytes_ = QByteArray();
  if (!fileName.isEmpty()) {
    QByteArray data = XmlDoc::readFile(fileName);
    if (plainUtf8(data)) {
      bytes_ = std::move(data);
      if (split(bytes_.constData(), bytes_.size())) return;
      data = std::move(bytes_);
      bytes_ = QByteArray();
    }
    doc_.loadBuffer(std::move(data), pugi::encoding_auto);
    return;
  }
  // What is too long for XmlDoc is left to it to refuse.
  if (xmlText.size() <= XmlDoc::kMaxInputBytes && !xmlText.contains(QChar(0)) &&
      (xmlText.size() * 3 <= XmlDoc::kMaxInputBytes || utf8Size(xmlText) <= XmlDoc::kMaxInputBytes)) {
    text_ = xmlText;
    if (split(reinterpret_cast<const char16_t*>(text_.constData()), text_.size())) return;
    text_ = QString();
  }
  doc_.Load(QString(), xmlText);
}

// Finds the items by the markup alone, parses the rest and then every item once. Any doubt (markup
// it does not follow, a part that does not parse or does not match) ends it with False and
// nothing changed: Load then reads the input whole, and refuses it where it must.
template <class Ch>
bool XmlSplitDoc::split(const Ch* s, qsizetype n) {
  const Scanner<Ch> scan(s, n);
  std::vector<Group> groups;
  qsizetype pos = 0;
  int depth = 0;
  // The root is the first top-level element with element children.
  bool rootChosen = false, candidate = false, inRoot = false;
  qsizetype group = -1, itemStart = -1;
  const auto close = [&](qsizetype end) {
    if (depth == 3 && itemStart >= 0) {
      groups[size_t(group)].items_.push_back({itemStart, end});
      itemStart = -1;
    } else if (depth == 2) {
      group = -1;
    } else if (depth == 1) {
      inRoot = candidate = false;
    }
    --depth;
  };
  for (;;) {
    const qsizetype lt = scan.find(pos, '<');
    if (lt < 0) break;
    if (lt + 1 >= n) return false;
    const unsigned next = code(s[lt + 1]);
    if (next == '!' || next == '?') {
      qsizetype end = -1;
      if (scan.startsWith(lt, "<!--")) {
        end = scan.find(lt + 4, "-->");
        if (end >= 0) end += 3;
      } else if (scan.startsWith(lt, "<![CDATA[")) {
        end = scan.find(lt + 9, "]]>");
        if (end >= 0) end += 3;
      } else if (next == '?') {
        end = scan.find(lt + 2, "?>");
        if (end >= 0) end += 2;
      }
      if (end < 0) return false;  // a document type, or markup left open
      pos = end;
      continue;
    }
    if (next == '/') {
      const qsizetype gt = scan.find(lt + 2, '>');
      if (gt < 0 || depth == 0) return false;
      pos = gt + 1;
      close(pos);
      continue;
    }
    if (!isNameStart(next)) return false;
    qsizetype nameEnd = lt + 1;
    while (nameEnd < n && !isSpace(code(s[nameEnd])) && code(s[nameEnd]) != '/' && code(s[nameEnd]) != '>') ++nameEnd;
    qsizetype gt = nameEnd;
    for (; gt < n && code(s[gt]) != '>'; ++gt) {
      const unsigned c = code(s[gt]);
      if ((c == '"' || c == '\'') && (gt = scan.find(gt + 1, char(c))) < 0) return false;
    }
    if (gt >= n) return false;
    const bool empty = code(s[gt - 1]) == '/';
    pos = gt + 1;
    ++depth;
    if (depth == 1) {
      candidate = !rootChosen;
    } else if (depth == 2) {
      if (candidate && !rootChosen) rootChosen = inRoot = true;
      if (inRoot && scan.text(lt + 1, nameEnd).compare(group_, Qt::CaseInsensitive) == 0) {
        groups.emplace_back();
        group = qsizetype(groups.size()) - 1;
      }
    } else if (depth == 3 && group >= 0) {
      Group& g = groups[size_t(group)];
      if (scan.nameIs(lt + 1, nameEnd, item_))
        itemStart = lt;
      else
        g.itemsBefore_.push_back(g.Count());
    }
    if (empty) close(pos);
  }
  if (depth != 0) return false;
  bool anyItem = false;
  for (const Group& g : groups) {
    for (const Group::Range& r : g.items_) {
      anyItem = true;
      // A UTF-16 text is turned into UTF-8 in parts: a half of a surrogate pair at a part's edge
      // could read otherwise than in the whole.
      if constexpr (sizeof(Ch) == 2) {
        if ((r.begin > 0 && QChar::isSurrogate(s[r.begin - 1])) || (r.end < n && QChar::isSurrogate(s[r.end])))
          return false;
      }
    }
  }
  if (!anyItem) return false;

  QByteArray rest;
  qsizetype from = 0;
  for (const Group& g : groups) {
    for (const Group::Range& r : g.items_) {
      appendUtf8(rest, from, r.begin);
      from = r.end;
    }
  }
  appendUtf8(rest, from, n);
  try {
    // What toUtf8 makes of a text is well-formed: its scan for malformed UTF-8 is spared.
    auto doc = sizeof(Ch) == 1 ? mv::xml::parseInPlace(rest.data(), size_t(rest.size()), pugi::encoding_auto)
                               : mv::xml::parseInPlace(rest.data(), size_t(rest.size()), pugi::encoding_utf8,
                                                       mv::xml::kParseFlags, true, mv::xml::kValidUtf8);
    const pugi::xml_node root = mv::xml::settleTopLevel(*doc);
    // The groups found in the markup are the root's children of that name, each with the other
    // children counted.
    size_t k = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element ||
          QString::fromUtf8(child.name()).compare(group_, Qt::CaseInsensitive) != 0)
        continue;
      if (k == groups.size()) return false;
      Group& g = groups[k++];
      g.element_ = XmlElement(child);
      size_t others = 0;
      for (pugi::xml_node c = child.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (XmlElement(c).NameIs(item_)) return false;
        ++others;
      }
      if (others != g.itemsBefore_.size()) return false;
    }
    if (k != groups.size()) return false;
    groups_ = std::move(groups);
    for (const Group& g : groups_) forEachItem(g, [](const XmlElement&) { return true; }, true);
    doc_.adopt(std::move(doc), std::move(rest), root);
    return true;
  } catch (const mv::MvError&) {
    groups_.clear();
    return false;
  }
}

void XmlSplitDoc::appendUtf8(QByteArray& out, qsizetype begin, qsizetype end) const {
  if (begin >= end) return;
  if (text_.isNull())
    out.append(bytes_.constData() + begin, end - begin);
  else
    out.append(QStringView(text_).sliced(begin, end - begin).toUtf8());
}

const XmlSplitDoc::Group* XmlSplitDoc::GroupOf(const XmlElement& element) const {
  for (const Group& g : groups_)
    if (g.element_ == element) return &g;
  return nullptr;
}

bool XmlSplitDoc::ForEachItem(const Group& group, const std::function<bool(const XmlElement&)>& read) const {
  // Load checked every item.
  return forEachItem(group, read, false);
}

bool XmlSplitDoc::forEachItem(const Group& group, const std::function<bool(const XmlElement&)>& read,
                              bool check) const {
  for (const Run& run : RunsOf(group)) {
    const std::unique_ptr<ParsedRun> parsed = parseRun(group, run, check);
    for (const XmlElement& item : parsed->items_)
      if (!read(item)) return false;
  }
  return true;
}

std::vector<XmlSplitDoc::Run> XmlSplitDoc::RunsOf(const Group& group) const {
  std::vector<Run> runs;
  for (size_t first = 0; first < group.items_.size();) {
    size_t last = first;
    while (last + 1 < group.items_.size() && group.items_[last + 1].end - group.items_[first].begin <= kRunBytes)
      ++last;
    runs.push_back({first, last});
    first = last + 1;
  }
  return runs;
}

std::unique_ptr<XmlSplitDoc::KeptItem> XmlSplitDoc::Keep(const XmlElement& item) {
  auto kept = std::make_unique<KeptItem>();
  kept->doc_.append_copy(item.node_);
  return kept;
}

std::unique_ptr<XmlSplitDoc::ParsedRun> XmlSplitDoc::ParseRun(const Group& group, const Run& run) const {
  // Load checked every item.
  return parseRun(group, run, false);
}

std::unique_ptr<XmlSplitDoc::ParsedRun> XmlSplitDoc::parseRun(const Group& group, const Run& run, bool check) const {
  // A run is the text from its first item to its last: what lies between (space, comments, the
  // group's other children) is parsed along and passed over.
  auto parsed = std::make_unique<ParsedRun>();
  appendUtf8(parsed->text_, group.items_[run.first].begin, group.items_[run.last].end);
  parsed->doc_ = mv::xml::parseInPlace(parsed->text_.data(), size_t(parsed->text_.size()), pugi::encoding_utf8,
                                       kRunFlags, check, text_.isNull() ? mv::xml::kNoHint : mv::xml::kValidUtf8);
  parsed->items_.reserve(run.last - run.first + 1);
  for (pugi::xml_node n = parsed->doc_->first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || !XmlElement(n).NameIs(item_)) continue;
    if (parsed->items_.size() > run.last - run.first) throw mismatch();
    parsed->items_.push_back(XmlElement(n));
  }
  if (parsed->items_.size() != run.last - run.first + 1) throw mismatch();
  return parsed;
}
