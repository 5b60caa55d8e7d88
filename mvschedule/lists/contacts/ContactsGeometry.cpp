/*
 * Turns pixel positions into card columns, cuts the alphabet into texts for the select tabs and
 * places cards one below another. Column and tab results depend on nothing but the values at hand.
 * The card layout writes into the contact and hands column and top on to the next call, so cards
 * must be placed in order.
 */
#include "mvschedule/lists/contacts/ContactsGeometry.h"

#include "mvschedule/lists/contacts/CContactEl.h"

qint32 ContactsGeometry::columnFromCor(qint32 x, qint32 y) const {
  if (!(y > 5 && y <= clientHeight() - 6)) return 0;
  if (x > clientWidth()) return 0;
  qint32 found = 0;
  for (qint32 c = 1;; ++c) {
    const qint32 left = columnLeft(c);
    if (left >= clientWidth() || left > x) break;
    found = c;
  }
  return found;
}

qint32 ContactsGeometry::cardColumnAt(qint32 x, qint32 y) const {
  const qint32 c = columnFromCor(x, y);
  return c > 0 && x <= columnLeft(c) + columnWidth ? c : 0;
}

qint32 ContactTabGroupCount(qint32 clientHeight, qint32 textHeight, qint32 alphaLength) {
  const qint32 v = clientHeight / (textHeight + 6);
  qint32 k = std::max(v - 1, 1);
  if (alphaLength + 1 < k) k = alphaLength + 1;
  return k;
}

QStringList ContactTabTexts(const QString& allText, const QString& numericText, const QString& alphaText, qint32 k) {
  if (k <= 1) return {allText};
  QStringList tabs{numericText};
  const qint32 length = qint32(alphaText.size());
  const qint32 p = length / k;
  const qint32 q = length % k;
  QList<qint32> counts(k, p);
  if (q > 0)
    for (qint32 r = 0; r < k; ++r)
      if (r % q != 0) ++counts[r];
  // The last run also gets the whole remainder, so the runs reach the alphabet's end; mid cuts off
  // any excess. For 26 letters and k = 4 the counts 6, 7, 6, 9 give a-f, g-m, n-s, t-z.
  if (p * k != length) counts[k - 1] += length - p * k;
  qint32 at = 0;
  for (qint32 r = 0; r < k; ++r) {
    const QString part = alphaText.mid(std::min(at, length), counts[r]);
    at += counts[r];
    if (part.isEmpty()) continue;
    if (part.size() <= 2) tabs << part;
    else tabs << part.left(1) + u'-' + part.right(1);
  }
  return tabs;
}

void LayoutContactCard(CContactEl& contact, const ContactCardMetrics& m, qint32& column, qint32& top) {
  contact.SubItemCount = 0;
  qint32 d = m.rowHeight;
  if (!contact.HeaderOnly()) {
    contact.SubItemCount = contact.FilledFieldCount() + m.extraRows;
    d += contact.SubItemCount * m.rowHeight;
  }
  // With height 200 and cards of 85, the tops are 6 and 97; the third would end at 273 and moves
  // to the next column.
  if (m.clientHeight < top + d) {
    ++column;
    top = 6;
  }
  contact.Column = column;
  contact.CardTop = top;
  contact.CardHeight = d;
  top += d + 6;
}
