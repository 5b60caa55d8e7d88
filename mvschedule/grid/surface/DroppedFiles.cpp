#include "mvschedule/grid/surface/DroppedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMimeData>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

namespace DroppedFiles {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':'); }

bool isNameChar(QChar c) {
  return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') || c.unicode() >= 0x80;
}

// Reads the name starting at pos, moving pos past it.
QString readName(const QString& text, qsizetype& pos) {
  const qsizetype start = pos;
  while (pos < text.size() && isNameChar(text[pos])) ++pos;
  return text.mid(start, pos - start);
}

// The start of the next tag of an element: skips text, comments and processing instructions.
// -1 when the text ends first.
qsizetype nextMarkup(const QString& text, qsizetype pos) {
  for (;;) {
    pos = text.indexOf(QLatin1Char('<'), pos);
    if (pos < 0) return -1;
    if (text.mid(pos, 4) == QLatin1String("<!--")) {
      const qsizetype end = text.indexOf(QLatin1String("-->"), pos + 4);
      if (end < 0) return -1;
      pos = end + 3;
    } else if (text.mid(pos, 2) == QLatin1String("<?")) {
      const qsizetype end = text.indexOf(QLatin1String("?>"), pos + 2);
      if (end < 0) return -1;
      pos = end + 2;
    } else {
      return pos;
    }
  }
}

// The end of a start tag whose name ends at pos: the position after its ">", and whether it was
// "/>". Quoted attribute values may hold ">". -1 when the text ends first.
qsizetype endOfStartTag(const QString& text, qsizetype pos, bool& selfClosing) {
  QChar quote;
  for (; pos < text.size(); ++pos) {
    const QChar c = text[pos];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('>')) {
      selfClosing = pos > 0 && text[pos - 1] == QLatin1Char('/');
      return pos + 1;
    }
  }
  return -1;
}

QString rootElementOf(const QString& text) {
  QString firstElement;
  qsizetype pos = 0;
  for (;;) {
    pos = nextMarkup(text, pos);
    if (pos < 0) return firstElement;
    if (text.mid(pos, 2) == QLatin1String("<!")) return {};  // a document type, or no XML at all
    ++pos;
    const QString name = readName(text, pos);
    if (name.isEmpty() || !isNameStart(name[0])) return {};
    if (firstElement.isEmpty()) firstElement = name;
    bool selfClosing = false;
    pos = endOfStartTag(text, pos, selfClosing);
    if (pos < 0) return firstElement;
    if (selfClosing) continue;
    // An element with content: the document element when its content starts with an element.
    const qsizetype inner = nextMarkup(text, pos);
    if (inner < 0) return name;
    if (inner + 1 < text.size() && isNameStart(text[inner + 1])) return name;
    const qsizetype close = text.indexOf(QLatin1String("</") + name, inner);
    if (close < 0) return firstElement;
    pos = text.indexOf(QLatin1Char('>'), close);
    if (pos < 0) return firstElement;
  }
}

}  // namespace

std::optional<QStringList> localFiles(const QMimeData* data) {
  if (!data || !data->hasFormat(kUriList)) return std::nullopt;
  const QByteArray list = data->data(kUriList);
  QStringList files;
  QSet<QString> seen;
  qsizetype start = 0;
  while (start < list.size()) {
    qsizetype end = list.indexOf('\n', start);
    if (end < 0) end = list.size();
    const QByteArray line = list.mid(start, end - start).trimmed();
    start = end + 1;
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QUrl url = QUrl::fromEncoded(line);
    if (!url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    if (seen.contains(path)) continue;
    if (files.size() == kMaxFiles) return std::nullopt;
    seen.insert(path);
    files << path;
  }
  if (files.isEmpty()) return std::nullopt;
  return files;
}

std::optional<RegularFile> regularFile(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  RegularFile file;
  file.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
  file.size = st.st_size;
  return file;
}

QString peekRootElement(const QString& path) {
  if (!regularFile(path)) return {};
  // No following of a link planted since the check, and no waiting on a FIFO swapped in.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes(kPeekBytes, Qt::Uninitialized);
  struct stat st {};
  ssize_t got = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::read(fd, bytes.data(), size_t(bytes.size()));
  ::close(fd);
  if (got <= 0) return {};
  bytes.truncate(got);
  const auto encoding = QStringConverter::encodingForData(bytes);
  QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
  return rootElementOf(decode(bytes));
}

}  // namespace DroppedFiles
