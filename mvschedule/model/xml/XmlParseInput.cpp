#include "mvschedule/model/xml/XmlParse.h"

#include <QByteArrayView>
#include <QStringEncoder>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/MvError.h"

// The scans the check after parsing relies on, over UTF-8 bytes and over the UTF-16 text they are
// made from. Every character they look at is ASCII, and neither encoding uses an ASCII code for a
// part of any other character: a scan of the text finds what a scan of its bytes finds.
namespace {

template <class Ch>
bool isAscii(Ch c, char ascii) {
  return static_cast<std::make_unsigned_t<Ch>>(c) == static_cast<unsigned char>(ascii);
}

template <class Ch>
bool startsWith(const Ch* at, const Ch* end, std::string_view what) {
  if (size_t(end - at) < what.size()) return false;
  for (size_t i = 0; i < what.size(); ++i)
    if (!isAscii(at[i], what[i])) return false;
  return true;
}

// Just past the first `what` from `from` on; null when there is none.
template <class Ch>
const Ch* after(const Ch* from, const Ch* end, std::string_view what) {
  const Ch* at = std::search(from, end, what.begin(), what.end(), [](Ch c, char a) { return isAscii(c, a); });
  return at == end ? nullptr : at + what.size();
}

// Where the markup the scan follows begins: past a byte order mark and the instructions and
// comments at the start (the declaration, a document-level element with its attributes), each
// taken to end no sooner than its first "?>" or "-->" does. Null when one is left open: the parse
// refuses such an input.
template <class Ch>
const Ch* prologEnd(const Ch* s, const Ch* end) {
  if constexpr (sizeof(Ch) == 1) {
    if (startsWith(s, end, "\xEF\xBB\xBF")) s += 3;
  } else {
    if (s != end && *s == 0xFEFF) ++s;
  }
  for (;;) {
    while (s < end && (isAscii(*s, ' ') || isAscii(*s, '\t') || isAscii(*s, '\r') || isAscii(*s, '\n'))) ++s;
    const Ch* next = startsWith(s, end, "<?")     ? after(s + 2, end, "?>")
                     : startsWith(s, end, "<!--") ? after(s + 4, end, "-->")
                                                  : s;
    if (!next) return nullptr;
    if (next == s) return s;
    s = next;
  }
}

// The number of a numbered character reference as pugixml reads it: "&#" and decimal digits, or
// "&#x" and hexadecimal ones, then ';', kept in 32 bits (a longer number wraps around, as the
// parser's does). Nothing where the parser leaves the text as it stands. s is at the '&'.
template <class Ch>
std::optional<std::uint32_t> numberedReference(const Ch* s, const Ch* end) {
  if (end - s < 3 || !isAscii(s[1], '#')) return std::nullopt;
  const bool hex = isAscii(s[2], 'x');
  const Ch* const digits = s + (hex ? 3 : 2);
  std::uint32_t code = 0;
  for (const Ch* d = digits; d < end; ++d) {
    const auto c = static_cast<std::make_unsigned_t<Ch>>(*d);
    if (c >= '0' && c <= '9')
      code = code * (hex ? 16u : 10u) + (c - '0');
    else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
      code = code * 16u + ((c | 0x20) - 'a' + 10);
    else if (c == ';' && d != digits)
      return code;
    else
      return std::nullopt;
  }
  return std::nullopt;
}

// What the parser writes for the text at s, an '&': the text itself, the UTF-8 of a Unicode
// character, or else a NUL (which ends the text where it stands) or what is no character at all.
enum class Reference { Kept, Character, Nul, NoCharacter };

template <class Ch>
Reference referenceAt(const Ch* s, const Ch* end) {
  const std::optional<std::uint32_t> code = numberedReference(s, end);
  if (!code) return Reference::Kept;
  if (*code == 0) return Reference::Nul;
  return (*code < 0xD800 || *code > 0xDFFF) && *code <= 0x10FFFF ? Reference::Character : Reference::NoCharacter;
}

// Where the parser reads a numbered reference as NUL in a text or an attribute value: the offset
// of its '&' and the name of the element it stands in.
template <class Ch>
struct NulReference {
  qsizetype offset;
  const Ch* name;
  const Ch* nameEnd;
};

// Follows the markup as the parser does, leaving comments, CDATA sections and instructions as they
// stand. Stops at a document type, which the check after parsing refuses anyway.
template <class Ch>
std::optional<NulReference<Ch>> findNulReference(const Ch* const begin, const Ch* const end) {
  std::vector<std::pair<const Ch*, const Ch*>> open;  // the names of the elements open
  const auto isNameEnd = [](Ch c) {
    return isAscii(c, ' ') || isAscii(c, '\t') || isAscii(c, '\r') || isAscii(c, '\n') || isAscii(c, '/') ||
           isAscii(c, '>');
  };
  const auto found = [&](const Ch* at) -> std::optional<NulReference<Ch>> {
    if (referenceAt(at, end) != Reference::Nul) return std::nullopt;
    const auto owner = open.empty() ? std::pair<const Ch*, const Ch*>(at, at) : open.back();
    return NulReference<Ch>{qsizetype(at - begin), owner.first, owner.second};
  };
  for (const Ch* s = begin; s < end;) {
    if (isAscii(*s, '&')) {
      if (auto nul = found(s)) return nul;
      ++s;
      continue;
    }
    if (!isAscii(*s, '<')) {
      ++s;
      continue;
    }
    if (startsWith(s, end, "<!--")) {
      s = after(s + 4, end, "-->");
    } else if (startsWith(s, end, "<![CDATA[")) {
      s = after(s + 9, end, "]]>");
    } else if (startsWith(s, end, "<?")) {
      s = after(s + 2, end, "?>");
    } else if (startsWith(s, end, "<!")) {
      return std::nullopt;
    } else if (startsWith(s, end, "</")) {
      if (!open.empty()) open.pop_back();
      s += 2;
    } else {
      // A start tag: its name, then its attributes up to its '>', whose values may hold references.
      const Ch* const name = s + 1;
      s = name;
      while (s < end && !isNameEnd(*s)) ++s;
      open.emplace_back(name, s);
      Ch quote = 0;
      for (; s < end; ++s) {
        if (quote) {
          if (*s == quote) {
            quote = 0;
          } else if (isAscii(*s, '&')) {
            if (auto nul = found(s)) return nul;
          }
        } else if (isAscii(*s, '"') || isAscii(*s, '\'')) {
          quote = *s;
        } else if (isAscii(*s, '>')) {
          if (isAscii(s[-1], '/')) open.pop_back();
          ++s;
          break;
        }
      }
    }
    if (!s) break;
  }
  return std::nullopt;
}

mv::MvError nulReferenceError(qsizetype offset, const QString& element) {
  return mv::MvError::plain(
      QStringLiteral("The XML document could not be read: it holds a reference to the character U+0000, which no "
                     "text can hold, %1 near offset %2.")
          .arg(element.isEmpty() ? QStringLiteral("outside the elements")
                                 : QStringLiteral("in element \"%1\"").arg(element))
          .arg(offset));
}

// A "<!" that begins neither a comment nor a CDATA section: a document type, or markup the
// parser refuses. b is the '!', markup the first character of the markup (see prologEnd).
template <class Ch>
bool opensDocumentType(const Ch* b, const Ch* markup, const Ch* end) {
  if (b == markup || !isAscii(b[-1], '<')) return false;
  return end - b < 2 || (!isAscii(b[1], '-') && !isAscii(b[1], '['));
}

bool isHighSurrogate(char16_t u) { return (u & 0xFC00) == 0xD800; }
bool isLowSurrogate(char16_t u) { return (u & 0xFC00) == 0xDC00; }

// Where a piece of a text goes in its UTF-8 bytes.
struct PieceSize {
  qsizetype utf8Size = 0;
  bool loneSurrogate = false;
};

// The UTF-8 size of text[from, to) of a text of n units; reads beyond the piece for the halves
// of a pair.
PieceSize measurePiece(const char16_t* text, qsizetype n, qsizetype from, qsizetype to) {
  PieceSize p;
  const auto one = [&](qsizetype i) {
    const char16_t u = text[i];
    if (u < 0x80)
      ++p.utf8Size;
    else if (u < 0x800)
      p.utf8Size += 2;
    else if (isHighSurrogate(u)) {
      if (i + 1 < n && isLowSurrogate(text[i + 1]))
        p.utf8Size += 4;  // the pair's bytes; its low half adds none
      else
        p.loneSurrogate = true;
    } else if (isLowSurrogate(u)) {
      if (i == 0 || !isHighSurrogate(text[i - 1])) p.loneSurrogate = true;
    } else {
      p.utf8Size += 3;
    }
  };
  qsizetype i = from;
#if defined(__SSE2__)
  // Thirty-two ASCII characters at a time.
  const __m128i asciiMask = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; to - i >= 32; i += 32) {
    const auto* v = reinterpret_cast<const __m128i*>(text + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, asciiMask), _mm_setzero_si128())) == 0xFFFF) {
      p.utf8Size += 32;
      continue;
    }
    for (qsizetype k = i; k < i + 32; ++k) one(k);
  }
#endif
  for (; i < to; ++i) one(i);
  return p;
}

// What the scans find in one piece of a text.
struct PieceFacts {
  bool badReference = false;
  bool nulReference = false;
  bool markupFault = false;
  // A quote between two '=' may lie across pieces: whether the piece holds an '=', whether a
  // quote comes before its first one (or anywhere, when it holds none), and whether a quote
  // comes after its last one.
  bool equals = false;
  bool quoteBeforeEquals = false;
  bool quoteAfterEquals = false;
};

// Scans text[from, to) of a text of n units whose markup begins at markup (n + 1 when the scan
// of the markup is settled already); reads beyond the piece, never writes.
PieceFacts scanPiece(const char16_t* text, qsizetype n, qsizetype from, qsizetype to, qsizetype markup) {
  PieceFacts f;
  const char16_t* const end = text + n;
  const auto one = [&](qsizetype i) {
    switch (text[i]) {
      case '&':
        if (!f.nulReference) {
          const Reference r = referenceAt(text + i, end);
          f.badReference |= r == Reference::Nul || r == Reference::NoCharacter;
          f.nulReference = r == Reference::Nul;
        }
        break;
      case '!':
        if (i >= markup && opensDocumentType(text + i, text + markup, end)) f.markupFault = true;
        break;
      case '=':
        if (i < markup) break;
        if (f.equals && f.quoteAfterEquals) f.markupFault = true;
        f.equals = true;
        f.quoteAfterEquals = false;
        break;
      case '"':
      case '\'':
        if (i < markup) break;
        if (f.equals)
          f.quoteAfterEquals = true;
        else
          f.quoteBeforeEquals = true;
        break;
      default:
        break;
    }
  };
  qsizetype i = from;
#if defined(__SSE2__)
  // Sixteen characters at a time, passed over when the scans look at none of them. The test lets
  // '#', '$' and '%' through as well (one range covers '!' to '\''): those few are looked at one
  // by one.
  const __m128i bang = _mm_set1_epi16('!'), rangeTop = _mm_set1_epi16('\'' - '!'), equals = _mm_set1_epi16('=');
  const __m128i zero = _mm_setzero_si128();
  const auto marked = [&](__m128i v) {
    const __m128i inRange = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, bang), rangeTop), zero);
    return _mm_or_si128(inRange, _mm_cmpeq_epi16(v, equals));
  };
  for (; to - i >= 16; i += 16) {
    const auto* v = reinterpret_cast<const __m128i*>(text + i);
    if (_mm_movemask_epi8(_mm_or_si128(marked(_mm_loadu_si128(v)), marked(_mm_loadu_si128(v + 1)))) == 0) continue;
    for (qsizetype k = i; k < i + 16; ++k) one(k);
  }
#endif
  for (; i < to; ++i) one(i);
  return f;
}

// Where the text is cut into pieces: near equal lengths, never between the halves of a pair.
std::vector<qsizetype> pieceBounds(const char16_t* text, qsizetype n, qsizetype pieces) {
  std::vector<qsizetype> bounds(static_cast<size_t>(pieces) + 1);
  for (qsizetype k = 0; k <= pieces; ++k) {
    qsizetype b = k == pieces ? n : qsizetype(double(n) * double(k) / double(pieces));
    if (b > 0 && b < n && isLowSurrogate(text[b]) && isHighSurrogate(text[b - 1])) ++b;
    bounds[size_t(k)] = std::max(b, k ? bounds[size_t(k) - 1] : 0);
  }
  return bounds;
}

}  // namespace

namespace mv::xml {

// Shares out the pieces of a task among the calling thread and a few tasks of Qt's shared thread
// pool, whose threads are kept between loads (starting threads costs here about what a serial
// pass over a few pieces does). The calling thread takes whatever the pool's threads have not
// taken when it waits, so a busy pool only makes the work slower.
class PieceCrew {
 public:
  explicit PieceCrew(unsigned helpers) : helpers_(helpers) {}
  ~PieceCrew() { wait(); }
  PieceCrew(const PieceCrew&) = delete;
  PieceCrew& operator=(const PieceCrew&) = delete;

  // Starts task(0) to task(count - 1) on the pool's threads; wait helps and returns when all are
  // done. A task throws nothing.
  void start(qsizetype count, std::function<void(qsizetype)> task) {
    wait();
    job_ = std::make_shared<Job>();
    job_->task = std::move(task);
    job_->count = count;
    for (unsigned h = 0; h < helpers_; ++h) QThreadPool::globalInstance()->start([job = job_] { job->work(); });
  }
  void run(qsizetype count, std::function<void(qsizetype)> task) {
    start(count, std::move(task));
    wait();
  }
  void wait() {
    if (!job_) return;
    job_->work();
    std::unique_lock lock(job_->mutex);
    job_->finished.wait(lock, [this] { return job_->done == job_->count; });
    // A pool thread that starts after this finds no piece left and never calls the task, whose
    // captures may be gone by then.
    job_.reset();
  }

 private:
  struct Job {
    void work() {
      for (qsizetype k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
        task(k);
        const std::lock_guard lock(mutex);
        if (++done == count) finished.notify_all();
      }
    }
    std::function<void(qsizetype)> task;
    qsizetype count = 0;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    qsizetype done = 0;  // under mutex
  };

  unsigned helpers_;
  std::shared_ptr<Job> job_;
};

// The scan of a text for the facts of its bytes, running on a crew till facts() is asked.
class FactsScan {
 public:
  FactsScan(std::unique_ptr<PieceCrew> crew, QStringView text, std::vector<qsizetype> bounds)
      : crew_(std::move(crew)), text_(text), bounds_(std::move(bounds)), pieces_(bounds_.size() - 1) {
    const auto* u = reinterpret_cast<const char16_t*>(text_.utf16());
    const qsizetype n = text_.size();
    const char16_t* const markup = prologEnd(u, u + n);
    markupLeftOpen_ = !markup;
    const qsizetype markupAt = markup ? markup - u : n + 1;
    crew_->start(qsizetype(pieces_.size()), [this, u, n, markupAt](qsizetype k) {
      pieces_[size_t(k)] = scanPiece(u, n, bounds_[size_t(k)], bounds_[size_t(k) + 1], markupAt);
    });
  }

  // The pieces' threads may still be reading what this holds.
  ~FactsScan() { crew_->wait(); }
  FactsScan(const FactsScan&) = delete;
  FactsScan& operator=(const FactsScan&) = delete;

  InputFacts facts() {
    crew_->wait();
    InputFacts facts;
    facts.givesUtf8 = true;
    facts.mayHoldTreeFaults = markupLeftOpen_;
    bool equals = false, quoted = false;  // an '=' so far, and a quote after the last one
    for (const PieceFacts& f : pieces_) {
      if (f.badReference) facts.givesUtf8 = false;
      if (f.nulReference) facts.nulReference = true;
      if (f.markupFault) facts.mayHoldTreeFaults = true;
      if (!f.equals) {
        quoted = quoted || f.quoteBeforeEquals;
        continue;
      }
      if (equals && (quoted || f.quoteBeforeEquals)) facts.mayHoldTreeFaults = true;
      equals = true;
      quoted = f.quoteAfterEquals;
    }
    return facts;
  }

 private:
  std::unique_ptr<PieceCrew> crew_;
  QStringView text_;
  std::vector<qsizetype> bounds_;
  std::vector<PieceFacts> pieces_;
  bool markupLeftOpen_ = false;
};

Utf8Input::Utf8Input() = default;
Utf8Input::Utf8Input(Utf8Input&&) noexcept = default;
Utf8Input& Utf8Input::operator=(Utf8Input&&) noexcept = default;
Utf8Input::~Utf8Input() = default;

InputFacts Utf8Input::facts() {
  if (scan_) {
    facts_ = scan_->facts();
    scan_.reset();
  }
  return facts_;
}

ReferenceFacts referenceFacts(const char* data, size_t size) {
  ReferenceFacts facts;
  const char* const end = data + size;
  for (const char* s = data; (s = static_cast<const char*>(std::memchr(s, '&', size_t(end - s)))); ++s) {
    const Reference r = referenceAt(s, end);
    if (r == Reference::Nul) {
      facts.nul = true;
      facts.allGiveCharacters = false;
      break;
    }
    if (r == Reference::NoCharacter) facts.allGiveCharacters = false;
  }
  return facts;
}

bool givesUtf8(const char* data, size_t size, bool validUtf8) {
  if (!validUtf8 && !QByteArrayView(data, qsizetype(size)).isValidUtf8()) return false;
  return referenceFacts(data, size).allGiveCharacters;
}

// Looks at the markup without following all of it, so it costs little more than a search for
// two characters. A document type is written "<!DOCTYPE": any "<!" that begins neither a comment
// nor a CDATA section counts. The attributes of one start tag are written name="value" or
// name='value', so between the '=' of one and the '=' of the next (and any '=' in the first's
// value) lies a quote: two '=' in a row with no quote between them are never two attributes of
// one tag.
bool markupMayHoldTreeFaults(const char* data, size_t size) {
  const char* const end = data + size;
  const char* const s = prologEnd(data, end);
  if (!s) return true;
  for (const char* b = s; (b = static_cast<const char*>(std::memchr(b, '!', size_t(end - b)))); ++b)
    if (opensDocumentType(b, s, end)) return true;
  const char* equals = static_cast<const char*>(std::memchr(s, '=', size_t(end - s)));
  while (equals) {
    const char* from = equals + 1;
    const char* next = static_cast<const char*>(std::memchr(from, '=', size_t(end - from)));
    if (!next) break;
    const size_t between = size_t(next - from);
    if (std::memchr(from, '"', between) || std::memchr(from, '\'', between)) return true;
    equals = next;
  }
  return false;
}

InputFacts factsOf(const char* data, size_t size, bool validUtf8) {
  InputFacts facts;
  const ReferenceFacts references = referenceFacts(data, size);
  facts.givesUtf8 = references.allGiveCharacters && (validUtf8 || QByteArrayView(data, qsizetype(size)).isValidUtf8());
  facts.nulReference = references.nul;
  facts.mayHoldTreeFaults = markupMayHoldTreeFaults(data, size);
  return facts;
}

std::optional<Utf8Input> toUtf8Input(QStringView text, qsizetype maxBytes, qsizetype pieceUnits, int helperCount) {
  const qsizetype n = text.size();
  // As many threads as the shared pool runs at once, the calling one among them.
  const unsigned helpers = helperCount >= 0
                               ? unsigned(helperCount)
                               : unsigned(std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 8) - 1);
  pieceUnits = std::max<qsizetype>(pieceUnits, 1);
  Utf8Input input;
  input.source_ = text;
  const auto serial = [&]() -> std::optional<Utf8Input> {
    input.bytes = text.toUtf8();
    if (input.bytes.size() > maxBytes) return std::nullopt;
    // toUtf8 writes a lone surrogate as '?': what it gives is well-formed.
    input.facts_ = factsOf(input.bytes.constData(), size_t(input.bytes.size()), true);
    return std::move(input);
  };
  // Starting the threads costs about what a serial pass over a few pieces does.
  if ((helpers == 0 && helperCount < 0) || n < kThreadedFromPieces * pieceUnits) return serial();

  // A few pieces a thread, so that one slow thread (a busy core) holds up the rest less.
  const qsizetype pieces = std::min<qsizetype>(n / pieceUnits, qsizetype(helpers + 1) * 4);
  const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
  std::vector<qsizetype> bounds = pieceBounds(u, n, pieces);
  auto crew = std::make_unique<PieceCrew>(unsigned(std::min<qsizetype>(helpers, pieces - 1)));

  std::vector<PieceSize> sizes(static_cast<size_t>(pieces));
  crew->run(pieces,
            [&](qsizetype k) { sizes[size_t(k)] = measurePiece(u, n, bounds[size_t(k)], bounds[size_t(k) + 1]); });
  std::vector<qsizetype> offsets(static_cast<size_t>(pieces) + 1);
  for (size_t k = 0; k < sizes.size(); ++k) {
    // A lone surrogate is written as toUtf8 writes it, by toUtf8 itself.
    if (sizes[k].loneSurrogate) return serial();
    offsets[k + 1] = offsets[k] + sizes[k].utf8Size;
  }
  if (offsets.back() > maxBytes) return std::nullopt;

  input.bytes = QByteArray(offsets.back(), Qt::Uninitialized);
  char* const out = input.bytes.data();
  crew->run(pieces, [&](qsizetype k) {
    QStringEncoder encoder(QStringConverter::Utf8);
    const qsizetype from = bounds[size_t(k)];
    const char* const written =
        encoder.appendToBuffer(out + offsets[size_t(k)], text.sliced(from, bounds[size_t(k) + 1] - from));
    Q_ASSERT(written == out + offsets[size_t(k) + 1]);
    Q_UNUSED(written);
  });
  // The facts are found in the text while the caller parses the bytes.
  input.scan_ = std::make_unique<FactsScan>(std::move(crew), text, std::move(bounds));
  return input;
}

void refuseNulReference(const char* data, size_t size) {
  if (const auto nul = findNulReference(data, data + size))
    throw nulReferenceError(nul->offset, QString::fromUtf8(nul->name, nul->nameEnd - nul->name));
}

void refuseNulReference(QStringView text) {
  const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
  if (const auto nul = findNulReference(u, u + text.size()))
    throw nulReferenceError(nul->offset, QStringView(nul->name, nul->nameEnd - nul->name).toString());
}

}  // namespace mv::xml
