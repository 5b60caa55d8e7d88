/*
 * Converts between packed colour values, QColor and palette roles. A stored value is first tested
 * for being a system colour; if so its index is looked up in a palette, otherwise its low three
 * bytes are the colour. The functions keep no state, so a system colour follows the palette in
 * force at each call.
 */
#include "platform/ColorRef.h"

#include <cmath>

#include <QGuiApplication>

namespace mv::ColorRef {

bool isSystemColor(quint32 value) {
  // Both the flag and the index must fit: 0x80000018 (24) is a system colour, 0x80000019 (25) is
  // not.
  return (value & kSystemFlag) != 0 && (value & ~kSystemFlag) < static_cast<quint32>(kSystemColorCount);
}

quint32 fromRgb(int red, int green, int blue) {
  // Red sits in the lowest byte, so 255, 128, 0 gives 0x000080FF. Each part is cut to eight bits,
  // not clamped: 256 becomes 0.
  return (static_cast<quint32>(blue & 0xFF) << 16) | (static_cast<quint32>(green & 0xFF) << 8) |
         static_cast<quint32>(red & 0xFF);
}

quint32 fromQColor(const QColor& color) {
  if (!color.isValid()) return 0;
  return fromRgb(color.red(), color.green(), color.blue());
}

QColor systemColor(int index, const QPalette& palette) {
  // Each Windows system colour mapped to the palette role that plays its part here.
  using R = QPalette::ColorRole;
  switch (index) {
    case 0: return palette.color(R::Button);           // scroll bar
    case 1: return palette.color(R::Dark);             // desktop
    case 2: return palette.color(R::Highlight);        // active caption
    case 3: return palette.color(QPalette::Inactive, R::Highlight);  // inactive caption
    case 4: return palette.color(R::Window);           // menu
    case 5: return palette.color(R::Base);             // window background
    case 6: return palette.color(R::Shadow);           // window frame
    case 7: return palette.color(R::WindowText);       // menu text
    case 8: return palette.color(R::Text);             // window text
    case 9: return palette.color(R::HighlightedText);  // caption text
    case 10: return palette.color(R::Window);          // active border
    case 11: return palette.color(R::Window);          // inactive border
    case 12: return palette.color(R::Mid);             // application workspace
    case 13: return palette.color(R::Highlight);
    case 14: return palette.color(R::HighlightedText);
    case 15: return palette.color(R::Button);          // button face
    case 16: return palette.color(R::Mid);             // button shadow
    case 17: return palette.color(QPalette::Disabled, R::Text);  // grey text
    case 18: return palette.color(R::ButtonText);
    case 19: return palette.color(QPalette::Inactive, R::HighlightedText);
    case 20: return palette.color(R::Light);           // button highlight
    case 21: return palette.color(R::Shadow);          // 3-D dark shadow
    case 22: return palette.color(R::Midlight);        // 3-D light
    case 23: return palette.color(R::ToolTipText);
    case 24: return palette.color(R::ToolTipBase);
    default: return QColor(Qt::black);
  }
}

static QPalette currentPalette() {
  // The application palette needs a QGuiApplication; without one, as in a console program, a
  // default palette serves.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

QColor toQColor(quint32 value, const QPalette& palette) {
  if (isSystemColor(value)) return systemColor(static_cast<int>(value & ~kSystemFlag), palette);
  // Flagged values with an index out of range end here too, and their top byte is dropped:
  // 0x80000019 becomes red 25, green 0, blue 0.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

QColor toQColor(quint32 value) { return toQColor(value, currentPalette()); }

quint32 resolve(quint32 value) {
  if (!isSystemColor(value)) return value;
  return fromQColor(toQColor(value));
}

QColor readableOn(const QColor& text, const QColor& background) {
  // Weighted brightness from 0 to 1, with green counting most and blue least.
  const auto luminance = [](const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); };
  // On white, a grey of 128 is about 0.50 away and is kept; a grey of 200 is only about 0.22 away
  // and gives way to black.
  if (std::abs(luminance(text) - luminance(background)) >= 0.4) return text;
  return luminance(background) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace mv::ColorRef
