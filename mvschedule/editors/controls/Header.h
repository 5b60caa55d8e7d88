#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace mv {
class PropertyBag;
}

enum HeaderIconSizeConstants : qint32 {
  hiBigIcon = 0,    // 32 pixels square
  hiSmallIcon = 1,  // 16 pixels square
};

enum BorderStyleConstants : qint32 {
  bcNone = 0,
  bcFixedSingle = 1,  // a one-pixel outline and one pixel more margin
};

enum IconAlignmentConstants : qint32 {
  iaLeft = 0,
  iaRight = 1,
};

// A caption bar with large text and an optional icon, meant to sit at the top of a form: a header
// area inside a margin of the control's own colour, the caption, the icon and an optional outline.
// Lengths in the events are twips (15 to a pixel). Every setter applies the value, repaints and
// raises propertyChanged with the property's name; failures go to the error box (module "Header").
class Header : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
  Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
  Q_PROPERTY(qint32 MousePointer READ MousePointer WRITE setMousePointer)
  Q_PROPERTY(qint32 IconAlignment READ IconAlignment WRITE setIconAlignment)
  Q_PROPERTY(qint32 BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(qint32 IconSize READ IconSize WRITE setIconSize)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(bool HasSpacer READ HasSpacer WRITE setHasSpacer)
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(quint32 HeaderBackColor READ HeaderBackColor WRITE setHeaderBackColor)
  Q_PROPERTY(quint32 HeaderForeColor READ HeaderForeColor WRITE setHeaderForeColor)
  Q_PROPERTY(QPixmap Icon READ Icon WRITE setIcon)

 public:
  static constexpr char kProgId[] = "Dozevovid.Header";

  // A header with the defaults below (no caption, no icon).
  explicit Header(QWidget* parent = nullptr);
  ~Header() override;

  // Tool tip of the caption, icon, outline and header area (empty).
  QString ToolTipText() const { return toolTipText_; }
  void setToolTipText(const QString& value);
  // Picture of the custom pointer (pointer value 99); none.
  QPixmap MouseIcon() const { return mouseIcon_; }
  void setMouseIcon(const QPixmap& value);
  // Pointer over the caption, icon and header area (0, the default pointer).
  qint32 MousePointer() const { return mousePointer_; }
  void setMousePointer(qint32 value);
  // iaRight (default); any value other than 0 stores 1.
  qint32 IconAlignment() const { return iconAlignment_; }
  void setIconAlignment(qint32 value);
  // bcNone (default); 1 stores 1, anything else 0.
  qint32 BorderStyle() const { return borderStyle_; }
  void setBorderStyle(qint32 value);
  // hiBigIcon (default); any value other than 0 stores 1.
  qint32 IconSize() const { return iconSize_; }
  void setIconSize(qint32 value);
  // True (default): the control's height follows the caption and the icon.
  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool value);
  // Caption font: like the control's own font with the face Arial, 18 points, bold. Setting a
  // font also sets the widget's own font.
  QFont Font() const { return font_; }
  void setFont(const QFont& value);
  // True (default): a margin of 4 pixels around the header area.
  bool HasSpacer() const { return hasSpacer_; }
  void setHasSpacer(bool value);
  QString Caption() const { return caption_; }
  void setCaption(const QString& value);
  // Colour of the margin around the header area (button face, 0x8000000F).
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 value);
  // Colour of the header area (application workspace, 0x8000000C).
  quint32 HeaderBackColor() const { return headerBackColor_; }
  void setHeaderBackColor(quint32 value);
  // Caption colour (caption text, 0x80000009).
  quint32 HeaderForeColor() const { return headerForeColor_; }
  void setHeaderForeColor(quint32 value);
  // Picture in the icon place; none.
  QPixmap Icon() const { return icon_; }
  void setIcon(const QPixmap& value);

  // Lays the control out again and repaints it.
  void Refresh();
  // The library's About box, modal.
  void AboutBox();

  // The property bag: the design defaults of a header just placed on a form (its caption is its
  // object name), reading (values taken as stored, not normalised) and writing.
  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

  // The parts as laid out, in pixels of the control (empty when absent).
  QRect HeaderRect() const { return headerRect_; }
  QRect CaptionRect() const { return captionRect_; }
  QRect IconRect() const { return iconRect_; }
  QRect OutlineRect() const { return outlineRect_; }

  QSize sizeHint() const override;

 signals:
  void Click();
  void DblClick();
  void IconClick(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void TextClick(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseDown(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseMove(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  void MouseUp(qint16 Button, qint16 Shift, qint32 X, qint32 Y);
  // Tells the container that a persisted property changed.
  void propertyChanged(const QString& propertyName);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum class Part { None, Control, HeaderArea, Caption, Icon };
  Part partAt(const QPoint& point) const;
  QRect partRect(Part part) const;
  // Mouse events come from the control, the caption and the icon, relative to that part, in twips.
  bool raisesMouseEvents(Part part) const { return part != Part::HeaderArea && part != Part::None; }
  QPoint twipsIn(Part part, const QPoint& point) const;
  void layoutParts();
  void applyPointerAndTips();
  void defaults();
  template <class F>
  void set(const char* name, F&& body);
  template <class T>
  void assignAndRefresh(const char* name, T& field, const T& value);

  quint32 backColor_ = 0x8000000F;
  quint32 headerBackColor_ = 0x8000000C;
  quint32 headerForeColor_ = 0x80000009;
  QString caption_;
  QPixmap icon_;
  QFont font_;
  bool hasSpacer_ = true;
  bool autoSize_ = true;
  qint32 iconSize_ = hiBigIcon;
  qint32 borderStyle_ = bcNone;
  qint32 iconAlignment_ = iaRight;
  qint32 mousePointer_ = 0;
  QPixmap mouseIcon_;
  QString toolTipText_;

  QRect headerRect_, captionRect_, iconRect_, outlineRect_;
  bool layingOut_ = false;
  Part pressedPart_ = Part::None;
  bool afterDoubleClick_ = false;
};
