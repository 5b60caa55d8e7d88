#include "kestavo/data/SearchFold.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace kestavo::searchfold {
namespace {

struct Special {
  char32_t from;
  std::u16string_view to;
};

// The characters whose full case folding is more than one character (CaseFolding.txt, status F),
// and the Turkish I's. Full folding alone makes İ an i with a combining dot above, which "istanbul"
// does not begin, and leaves ı as it is, apart from I and i; here both are a plain i, so the four
// spellings of the letter find each other whichever keyboard typed the search. Sorted by `from`.
constexpr Special kSpecials[] = {
    {0x00DF, u"ss"}, {0x0130, u"i"}, {0x0131, u"i"}, {0x0149, u"\u02BCn"}, {0x01F0, u"j\u030C"},
    {0x0390, u"\u03B9\u0308\u0301"}, {0x03B0, u"\u03C5\u0308\u0301"}, {0x0587, u"\u0565\u0582"},
    {0x1E96, u"h\u0331"}, {0x1E97, u"t\u0308"}, {0x1E98, u"w\u030A"}, {0x1E99, u"y\u030A"}, {0x1E9A, u"a\u02BE"},
    {0x1E9E, u"ss"}, {0x1F50, u"\u03C5\u0313"}, {0x1F52, u"\u03C5\u0313\u0300"}, {0x1F54, u"\u03C5\u0313\u0301"},
    {0x1F56, u"\u03C5\u0313\u0342"}, {0x1F80, u"\u1F00\u03B9"}, {0x1F81, u"\u1F01\u03B9"}, {0x1F82, u"\u1F02\u03B9"},
    {0x1F83, u"\u1F03\u03B9"}, {0x1F84, u"\u1F04\u03B9"}, {0x1F85, u"\u1F05\u03B9"}, {0x1F86, u"\u1F06\u03B9"},
    {0x1F87, u"\u1F07\u03B9"}, {0x1F88, u"\u1F00\u03B9"}, {0x1F89, u"\u1F01\u03B9"}, {0x1F8A, u"\u1F02\u03B9"},
    {0x1F8B, u"\u1F03\u03B9"}, {0x1F8C, u"\u1F04\u03B9"}, {0x1F8D, u"\u1F05\u03B9"}, {0x1F8E, u"\u1F06\u03B9"},
    {0x1F8F, u"\u1F07\u03B9"}, {0x1F90, u"\u1F20\u03B9"}, {0x1F91, u"\u1F21\u03B9"}, {0x1F92, u"\u1F22\u03B9"},
    {0x1F93, u"\u1F23\u03B9"}, {0x1F94, u"\u1F24\u03B9"}, {0x1F95, u"\u1F25\u03B9"}, {0x1F96, u"\u1F26\u03B9"},
    {0x1F97, u"\u1F27\u03B9"}, {0x1F98, u"\u1F20\u03B9"}, {0x1F99, u"\u1F21\u03B9"}, {0x1F9A, u"\u1F22\u03B9"},
    {0x1F9B, u"\u1F23\u03B9"}, {0x1F9C, u"\u1F24\u03B9"}, {0x1F9D, u"\u1F25\u03B9"}, {0x1F9E, u"\u1F26\u03B9"},
    {0x1F9F, u"\u1F27\u03B9"}, {0x1FA0, u"\u1F60\u03B9"}, {0x1FA1, u"\u1F61\u03B9"}, {0x1FA2, u"\u1F62\u03B9"},
    {0x1FA3, u"\u1F63\u03B9"}, {0x1FA4, u"\u1F64\u03B9"}, {0x1FA5, u"\u1F65\u03B9"}, {0x1FA6, u"\u1F66\u03B9"},
    {0x1FA7, u"\u1F67\u03B9"}, {0x1FA8, u"\u1F60\u03B9"}, {0x1FA9, u"\u1F61\u03B9"}, {0x1FAA, u"\u1F62\u03B9"},
    {0x1FAB, u"\u1F63\u03B9"}, {0x1FAC, u"\u1F64\u03B9"}, {0x1FAD, u"\u1F65\u03B9"}, {0x1FAE, u"\u1F66\u03B9"},
    {0x1FAF, u"\u1F67\u03B9"}, {0x1FB2, u"\u1F70\u03B9"}, {0x1FB3, u"\u03B1\u03B9"}, {0x1FB4, u"\u03AC\u03B9"},
    {0x1FB6, u"\u03B1\u0342"}, {0x1FB7, u"\u03B1\u0342\u03B9"}, {0x1FBC, u"\u03B1\u03B9"}, {0x1FC2, u"\u1F74\u03B9"},
    {0x1FC3, u"\u03B7\u03B9"}, {0x1FC4, u"\u03AE\u03B9"}, {0x1FC6, u"\u03B7\u0342"}, {0x1FC7, u"\u03B7\u0342\u03B9"},
    {0x1FCC, u"\u03B7\u03B9"}, {0x1FD2, u"\u03B9\u0308\u0300"}, {0x1FD3, u"\u03B9\u0308\u0301"},
    {0x1FD6, u"\u03B9\u0342"}, {0x1FD7, u"\u03B9\u0308\u0342"}, {0x1FE2, u"\u03C5\u0308\u0300"},
    {0x1FE3, u"\u03C5\u0308\u0301"}, {0x1FE4, u"\u03C1\u0313"}, {0x1FE6, u"\u03C5\u0342"},
    {0x1FE7, u"\u03C5\u0308\u0342"}, {0x1FF2, u"\u1F7C\u03B9"}, {0x1FF3, u"\u03C9\u03B9"}, {0x1FF4, u"\u03CE\u03B9"},
    {0x1FF6, u"\u03C9\u0342"}, {0x1FF7, u"\u03C9\u0342\u03B9"}, {0x1FFC, u"\u03C9\u03B9"}, {0xFB00, u"ff"},
    {0xFB01, u"fi"}, {0xFB02, u"fl"}, {0xFB03, u"ffi"}, {0xFB04, u"ffl"}, {0xFB05, u"st"}, {0xFB06, u"st"},
    {0xFB13, u"\u0574\u0576"}, {0xFB14, u"\u0574\u0565"}, {0xFB15, u"\u0574\u056B"}, {0xFB16, u"\u057E\u0576"},
    {0xFB17, u"\u0574\u056D"},
};

const Special* specialOf(char32_t c) {
  const auto* found = std::lower_bound(std::begin(kSpecials), std::end(kSpecials), c,
                                       [](const Special& s, char32_t value) { return s.from < value; });
  return found != std::end(kSpecials) && found->from == c ? found : nullptr;
}

void append(QString& text, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    text += QChar(QChar::highSurrogate(c));
    text += QChar(QChar::lowSurrogate(c));
  } else {
    text += QChar(static_cast<char16_t>(c));
  }
}

// Where a character of a key can come from other than from itself, or from the other case of an
// ASCII letter (which NOCASE matches anyway): the characters whose simple folding it is, and the
// special foldings that begin with it.
struct Sources {
  QHash<char32_t, QList<char32_t>> single;
  QHash<char32_t, QList<const Special*>> special;
  // The ASCII characters that come from nothing else; most of a name's.
  bool plainAscii[0x80] = {};

  bool plain(char32_t c) const {
    return c < 0x80 ? plainAscii[c] : !single.contains(c) && !special.contains(c);
  }
};

const Sources& sources() {
  static const Sources table = [] {
    Sources s;
    // Every cased letter lies in the first two planes.
    for (char32_t c = 0x80; c < 0x20000; ++c) {
      if (QChar::isSurrogate(c) || specialOf(c)) continue;
      const char32_t folded = QChar::toCaseFolded(c);
      if (folded != c) s.single[folded] << c;
    }
    for (const Special& special : kSpecials) s.special[special.to.front()] << &special;
    for (char32_t c = 0; c < 0x80; ++c) s.plainAscii[c] = !s.single.contains(c) && !s.special.contains(c);
    return s;
  }();
  return table;
}

}  // namespace

QString key(QStringView text) {
  // Most names are ASCII: written straight into place, as far as they are.
  QString folded(text.size(), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(folded.data());
  qsizetype ascii = 0;
  for (; ascii < text.size() && text[ascii].unicode() < 0x80; ++ascii) {
    const char16_t u = text[ascii].unicode();
    out[ascii] = u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
  }
  folded.truncate(ascii);
  for (qsizetype i = ascii; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < 0x80) {
      folded += QChar(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u);
      continue;
    }
    char32_t c = u;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(u, text[++i].unicode());
    }
    if (const Special* special = specialOf(c)) {
      folded.append(QStringView(special->to.data(), static_cast<qsizetype>(special->to.size())));
    } else {
      append(folded, QChar::toCaseFolded(c));
    }
  }
  return folded;
}

QStringList storedPrefixes(QStringView text, int limit) {
  const QList<uint> folded = key(text).toUcs4();
  const qsizetype size = folded.size();
  const Sources& from = sources();
  // Stored spellings of the key's beginning, each with how much of the key it spells. Each is
  // widened over the characters that have no other spelling, then forks at one that has, until
  // each spells all of the key or they would be too many.
  struct Partial {
    QString prefix;
    qsizetype at;
  };
  const auto partial = [&](QString prefix, qsizetype at) {
    while (at < size && from.plain(folded[at])) append(prefix, folded[at++]);
    return Partial{std::move(prefix), at};
  };
  QList<Partial> open = {partial(QString(), 0)};
  QStringList prefixes;
  while (!open.isEmpty()) {
    QList<Partial> next;
    QStringList whole;
    for (const Partial& p : open) {
      if (p.at == size) {
        whole << p.prefix;
        continue;
      }
      const auto with = [&](char32_t stored) {
        QString prefix = p.prefix;
        append(prefix, stored);
        return prefix;
      };
      const char32_t c = folded[p.at];
      next << partial(with(c), p.at + 1);
      if (const auto single = from.single.constFind(c); single != from.single.cend()) {
        for (char32_t other : *single) next << partial(with(other), p.at + 1);
      }
      const auto special = from.special.constFind(c);
      if (special == from.special.cend()) continue;
      for (const Special* s : *special) {
        const qsizetype length = static_cast<qsizetype>(s->to.size());
        qsizetype same = 0;
        while (same < length && p.at + same < size && folded[p.at + same] == s->to[same]) ++same;
        if (same == length) {
          next << partial(with(s->from), p.at + length);
        } else if (p.at + same == size) {
          // The key ends inside this character's folding ("stras" begins "straße").
          whole << with(s->from);
        }
      }
    }
    if (prefixes.size() + whole.size() + next.size() > std::max(limit, 1)) {
      // The spellings so far begin every longer one.
      for (const Partial& p : open) prefixes << p.prefix;
      break;
    }
    prefixes << whole;
    open = std::move(next);
  }
  std::sort(prefixes.begin(), prefixes.end());
  QStringList kept;
  for (const QString& prefix : prefixes) {
    if (kept.isEmpty() || !prefix.startsWith(kept.last())) kept << prefix;
  }
  return kept;
}

}  // namespace kestavo::searchfold
