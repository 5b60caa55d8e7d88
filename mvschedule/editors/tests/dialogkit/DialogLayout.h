#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include "platform/testing/Snapshots.h"

namespace dialogtest {

// Text kept this many pixels off the edge of its window or tab page.
constexpr int kEdgeGap = 3;

inline QString withoutMnemonics(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The widest line of a text in a font.
inline int textWidth(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// The window and the tab pages a widget sits in: the texts must stay inside each.
inline QList<QWidget*> containersOf(QWidget* widget) {
  QList<QWidget*> containers{widget->window()};
  for (QWidget* w = widget->parentWidget(); w && w != widget->window(); w = w->parentWidget())
    if (qobject_cast<QStackedWidget*>(w->parentWidget()) && qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
      containers << w;
  return containers;
}

inline void checkInside(QWidget* widget, QRect textRect, const QString& what, QStringList& problems) {
  for (QWidget* container : containersOf(widget)) {
    const QRect mapped(widget->mapTo(container, textRect.topLeft()), textRect.size());
    if (mapped.left() < kEdgeGap || mapped.right() > container->width() - 1 - kEdgeGap)
      problems << QStringLiteral("%1 touches the edge of %2").arg(what, container->objectName());
  }
}

// Every text of a shown window that is cut or elided at its present size, or that touches the edge
// of the window or of its tab page: labels, buttons, check and radio boxes, group titles and the
// header sections of lists, each measured with QFontMetrics in its own font. Empty when all fit.
inline QStringList clippedTexts(QWidget& window) {
  // Layout requests travel up one parent per round: let the window settle before measuring.
  for (int round = 0; round < 3; ++round) {
    QApplication::processEvents();
    if (window.layout()) window.layout()->activate();
  }
  QApplication::processEvents();
  QStringList problems;
  const auto visible = [&window](QWidget* w) { return w->isVisibleTo(&window) && w->width() > 0; };
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!visible(label) || label->text().isEmpty() || label->pixmap().isNull() == false) continue;
    if (qobject_cast<QAbstractButton*>(label->parentWidget())) continue;
    const QString what = QStringLiteral("label %1 \"%2\"").arg(label->objectName(), label->text());
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QString text = label->text();
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
      QTextDocument doc;
      doc.setHtml(text);
      text = doc.toPlainText();
    }
    if (label->buddy()) text = withoutMnemonics(text);
    const QFontMetrics fm(label->font());
    if (label->wordWrap()) {
      if (label->heightForWidth(label->width()) > label->height()) problems << what + QStringLiteral(" is cut off");
      continue;
    }
    const int needed = textWidth(fm, text);
    if (needed > room.width()) problems << what + QStringLiteral(" needs %1 px, has %2").arg(needed).arg(room.width());
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int left = room.left();
    if (align & Qt::AlignRight)
      left = room.right() + 1 - needed;
    else if (align & Qt::AlignHCenter)
      left = room.left() + (room.width() - needed) / 2;
    checkInside(label, QRect(left, room.top(), std::min(needed, room.width()), room.height()), what, problems);
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!visible(button) || button->text().isEmpty()) continue;
    if (qobject_cast<QAbstractItemView*>(button->parentWidget())) continue;
    const QString what = QStringLiteral("button %1 \"%2\"").arg(button->objectName(), button->text());
    // The style sizes a button from its text's metrics; less than that cuts the text.
    const int needed = button->sizeHint().width();
    if (needed > button->width()) problems << what + QStringLiteral(" needs %1 px, has %2").arg(needed).arg(button->width());
    checkInside(button, QRect(0, 0, std::min(needed, button->width()), button->height()), what, problems);
  }
  for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
    if (!visible(group) || group->title().isEmpty()) continue;
    const int needed = textWidth(QFontMetrics(group->font()), withoutMnemonics(group->title()));
    if (needed > group->width())
      problems << QStringLiteral("group %1 \"%2\" is cut off").arg(group->objectName(), group->title());
  }
  for (QHeaderView* header : window.findChildren<QHeaderView*>()) {
    if (!visible(header) || header->orientation() != Qt::Horizontal || !header->model()) continue;
    const QFontMetrics fm(header->font());
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int s = 0; s < header->count(); ++s) {
      if (header->isSectionHidden(s)) continue;
      const QString text = header->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const int needed = fm.horizontalAdvance(text) + margin;
      if (needed > header->sectionSize(s))
        problems << QStringLiteral("header %1 section \"%2\" needs %3 px, has %4")
                        .arg(header->parentWidget()->objectName(), text)
                        .arg(needed)
                        .arg(header->sectionSize(s));
    }
  }
  return problems;
}

// Pictures of the window in the light and in the dark palette (<name>.png and <name>-dark.png),
// written into the folder that MV_SNAPSHOTS names, for people to look at; nothing when it is unset.
inline void writePictures(QWidget& window, const QString& name) { mv::writeSnapshots(window, name, {}, QString()); }

}  // namespace dialogtest
