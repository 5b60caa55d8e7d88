#include "mvschedule/model/ItemKey.h"

#include <QLocale>
#include <cmath>

#include "platform/Numeric.h"

namespace {

bool parsePrefixed(const QString& t, double* value) {
  if (t.size() < 3 || t[0] != u'&') return false;
  const QChar base = t[1].toUpper();
  int radix = base == u'H' ? 16 : base == u'O' ? 8 : 0;
  if (radix == 0) return false;
  bool ok = false;
  const qint64 v = t.mid(2).toLongLong(&ok, radix);
  if (ok && value) *value = static_cast<double>(v);
  return ok;
}

bool parseNumber(const QString& text, double* value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  if (parsePrefixed(t, value)) return true;
  bool ok = false;
  double v = QLocale::c().toDouble(t, &ok);
  if (!ok) v = QLocale::system().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

}  // namespace

ItemKey::ItemKey(const QString& text) : kind_(Text), text_(text) {
  double v = 0;
  if (parseNumber(text, &v)) {
    kind_ = Position;
    position_ = mv::roundToInt(v);
  }
}

QString ItemKey::toString() const {
  switch (kind_) {
    case Position:
      return text_.isEmpty() ? QString::number(position_) : text_;
    case Text:
      return text_;
    case Object:
      break;
  }
  return QString();
}

bool ItemKey::isNumericText(const QString& text) { return parseNumber(text, nullptr); }

double ItemKey::numericValue(const QString& text) {
  double v = 0;
  return parseNumber(text, &v) ? v : 0;
}
