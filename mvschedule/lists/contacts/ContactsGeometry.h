#pragma once

#include <QStringList>
#include <QtGlobal>
#include <algorithm>

class CContactEl;

// The geometry of the contact cards in pixels of the drawing surface: columns of width w at a
// pitch of w + 14 starting 6 pixels in, the select-tab margin of 34 pixels on the right, and the
// breaks between columns that the user drags to resize them.
struct ContactsGeometry {
  qint32 columnWidth = 180;
  qint32 rowHeight = 17;
  qint32 surfaceWidth = 0;
  qint32 surfaceHeight = 0;
  bool allowTabs = true;
  qint32 firstVisibleColumn = 1;

  qint32 selectorWidth() const { return allowTabs ? 34 : 0; }
  qint32 clientWidth() const { return std::max(0, surfaceWidth - selectorWidth()); }
  qint32 clientHeight() const { return surfaceHeight; }
  qint32 pitch() const { return columnWidth + 14; }
  // Left edge of a visible column from 1.
  qint32 columnLeft(qint32 visibleColumn) const { return (visibleColumn - 1) * pitch() + 6; }
  // Whole columns plus the one cut off at the right.
  qint32 visibleColumnCount() const { return clientWidth() / pitch() + 1; }
  // Columns whose cards, frame included, fit the client width; at least 1. Scrolling and the
  // selection count these: a card in the cut column would be shown in part or not at all.
  qint32 wholeColumnCount() const { return std::max(1, (clientWidth() - 7 - columnWidth) / pitch() + 1); }
  bool overTabMargin(qint32 x) const { return x > clientWidth(); }
  bool overColumnBreak(qint32 x) const {
    const qint32 m = ((x + 2) % pitch() + pitch()) % pitch();
    return m <= 2 || m >= columnWidth + 12;
  }
  // The visible column whose left edge is the last one at or left of x; 0 outside the card band
  // (y from 6 to the client height - 6), left of the first column or right of the client width.
  qint32 columnFromCor(qint32 x, qint32 y) const;
  // The visible column whose card band [left, left + w] holds x: the gaps count as no column.
  qint32 cardColumnAt(qint32 x, qint32 y) const;
};

// The number of tab groups for a client height and text height: one tab per text height + 6
// pixels, less one, at least 1, at most the alphabet's length + 1.
qint32 ContactTabGroupCount(qint32 clientHeight, qint32 textHeight, qint32 alphaLength);
// The texts of the select tabs for k groups: TabAllText alone for k = 1; otherwise TabNumericText
// and the alphabet cut into k runs ("a", "bc", "d-g"), empty runs left out.
QStringList ContactTabTexts(const QString& allText, const QString& numericText, const QString& alphaText, qint32 k);

// What the card layout needs of the control.
struct ContactCardMetrics {
  qint32 clientHeight = 0;
  qint32 rowHeight = 17;
  qint32 extraRows = 0;  // rows per card for the extra fields (0 unless they are displayed)
};
// Places one card after the one before: a card that does not fit under the last one starts the
// next column, even as the first card of a column. column and top carry the place on (start with
// 1 and 6). Writes Column, CardTop, CardHeight and SubItemCount.
void LayoutContactCard(CContactEl& contact, const ContactCardMetrics& metrics, qint32& column, qint32& top);
