#pragma once

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace mv {
class PropertyBag;
}

enum TitleBarStyleConstants : qint32 {
  tb3D = 0,       // a text caption with a close "X" that lights up under the mouse
  tbOutLook = 1,  // a thin coloured bar, 18 pixels high, with an optional icon and a close box
};

// A window-like caption strip (the header) above a body area on which the host places its own
// controls. A left press on the header can move the host's window; the close button (and Alt+F4)
// raises CloseButtonClick. Everything is drawn by hand; positions are pixels. Every setter
// repaints (but AllowALTF4 and AllowAsCaption, which only store) and raises propertyChanged; failures
// go to the error box (module "TitleBar").
class TitleBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(quint32 HeaderBarColorInactive READ HeaderBarColorInactive WRITE setHeaderBarColorInactive)
  Q_PROPERTY(QPixmap Icon READ Icon WRITE setIcon)
  Q_PROPERTY(quint32 HeaderBarColorActive READ HeaderBarColorActive WRITE setHeaderBarColorActive)
  Q_PROPERTY(qint32 Style READ Style WRITE setStyle)
  Q_PROPERTY(qint32 Appearance READ Appearance WRITE setAppearance)
  Q_PROPERTY(bool AllowCloseButton READ AllowCloseButton WRITE setAllowCloseButton)
  Q_PROPERTY(bool AllowAsCaption READ AllowAsCaption WRITE setAllowAsCaption)
  Q_PROPERTY(bool AllowALTF4 READ AllowALTF4 WRITE setAllowALTF4)
  Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE setBorderColor)
  Q_PROPERTY(quint32 HeaderBackColor READ HeaderBackColor WRITE setHeaderBackColor)
  Q_PROPERTY(bool AllowBody READ AllowBody WRITE setAllowBody)
  Q_PROPERTY(qint32 ClientLeft READ ClientLeft)
  Q_PROPERTY(qint32 ClientTop READ ClientTop)
  Q_PROPERTY(qint32 ClientWidth READ ClientWidth)
  Q_PROPERTY(qint32 ClientHeight READ ClientHeight)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)

 public:
  static constexpr char kProgId[] = "Dozevovid.TitleBar";
  static constexpr quint32 kBarActive = 6956042;
  static constexpr quint32 kBarInactive = 6723942;

  explicit TitleBar(QWidget* parent = nullptr);
  ~TitleBar() override;

  // tbOutLook bar colour while the control does not hold the focus (0x669966).
  quint32 HeaderBarColorInactive() const { return barInactive_; }
  void setHeaderBarColorInactive(quint32 value);
  // tbOutLook icon, painted 16 x 16; none.
  QPixmap Icon() const { return icon_; }
  void setIcon(const QPixmap& value);
  // tbOutLook bar colour while the control (or a control on it) holds the focus (0x6A240A).
  quint32 HeaderBarColorActive() const { return barActive_; }
  void setHeaderBarColorActive(quint32 value);
  // tb3D (default) or tbOutLook; other values store 0.
  qint32 Style() const { return style_; }
  void setStyle(qint32 value);
  // ac3d (default): a raised edge around the tb3D header; acFlat: a plain outline.
  qint32 Appearance() const { return appearance_; }
  void setAppearance(qint32 value);
  // Draws and handles the tb3D close button (True).
  bool AllowCloseButton() const { return allowCloseButton_; }
  void setAllowCloseButton(bool value);
  // A left press on the header moves the window GetContainerhWnd names (True).
  bool AllowAsCaption() const { return allowAsCaption_; }
  void setAllowAsCaption(bool value);
  // Alt+F4 acts as the close button (True); reads True only while AllowCloseButton is True too.
  bool AllowALTF4() const { return allowAltF4_ && allowCloseButton_; }
  void setAllowALTF4(bool value);
  // Outline of the control, and of a flat header (button shadow, 0x80000010).
  quint32 BorderColor() const { return borderColor_; }
  void setBorderColor(quint32 value);
  // Header background (button face); in tbOutLook also the colour of the close box's X.
  quint32 HeaderBackColor() const { return headerBackColor_; }
  void setHeaderBackColor(quint32 value);
  // False: in tb3D the control is cut to its header (True).
  bool AllowBody() const { return allowBody_; }
  void setAllowBody(bool value);
  // The body area in pixels: left 1, top the header's height, the width less 2, the height below
  // the header less 1 (never below 0).
  qint32 ClientLeft() const { return 1; }
  qint32 ClientTop() const { return headerHeight_; }
  qint32 ClientWidth() const { return width() - 2; }
  qint32 ClientHeight() const { return std::max(0, height() - headerHeight_ - 1); }
  // Body background (button face, 0x8000000F).
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 value);
  // Caption text and the tb3D close glyph (button text, 0x80000012).
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 value);
  // Header text, drawn in tb3D only (empty).
  QString Caption() const { return caption_; }
  void setCaption(const QString& value);
  // Kept and saved only: drawing and the mouse do not depend on it (True). The widget's own
  // enabled state is left alone.
  bool Enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Caption font: the container's font with the face Arial at 10 points.
  QFont Font() const { return font_; }
  void setFont(const QFont& value);

  void Refresh();

  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

  // Geometry as last drawn (absent parts are empty): the header area, the close button's hit box
  // and the icon box, edges included in hit tests.
  QRect HeaderArea() const { return headerArea_; }
  QRect CloseButtonBox() const { return hitBox_; }
  QRect IconBox() const { return iconBox_; }
  qint32 HeaderHeight() const { return headerHeight_; }
  bool IsCloseHovered() const { return hover_; }
  bool IsClosePressed() const { return pressed_; }

 signals:
  void CloseButtonClick(qint32 Button, qint32 Shift);
  void IconClick(qint32 Button, qint32 Shift);
  void BackgroundClick(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void HeaderClick(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void BackgroundDblClick(qint32 Button, qint32 Shift);
  void HeaderDblClick(qint32 Button, qint32 Shift);
  void MouseDown(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void MouseMove(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void MouseUp(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void KeyDown(qint16& KeyCode, qint16& Shift);
  void KeyPress(qint16& KeyAscii);
  void KeyUp(qint16& KeyCode, qint16& Shift);
  void HeaderMouseDown(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void HeaderMouseMove(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void HeaderMouseUp(qint32 Button, qint32 Shift, qint32 X, qint32 Y);
  void Resize();
  // Asks the host for the window a press on the header moves; nullptr (left as is) moves none.
  void GetContainerhWnd(QWidget*& lhWnd);
  void Repaint();
  void propertyChanged(const QString& propertyName);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // Recomputes the header height and the three boxes for the current style and size.
  void computeGeometry();
  void drawStyle(QPainter& painter);
  static bool inBox(const QRect& box, const QPoint& point);
  void setHover(bool value);
  void setPressed(bool value);
  void onFocusChanged(QWidget* old, QWidget* now);
  QFont defaultFont() const;
  template <class F>
  void set(const char* name, bool redraw, F&& body);

  QString caption_;
  bool enabled_ = true;
  quint32 backColor_ = 0x8000000F;
  quint32 foreColor_ = 0x80000012;
  QFont font_;
  quint32 headerBackColor_ = 0x8000000F;
  bool allowBody_ = true;
  quint32 borderColor_ = 0x80000010;
  bool allowAltF4_ = true;
  bool allowAsCaption_ = true;
  bool allowCloseButton_ = true;
  qint32 appearance_ = 1;
  qint32 style_ = tb3D;
  quint32 barActive_ = kBarActive;
  quint32 barInactive_ = kBarInactive;
  QPixmap icon_;

  qint32 headerHeight_ = 0;
  bool hover_ = false;
  bool pressed_ = false;
  bool focus_ = false;
  bool headerPress_ = false;
  QRect headerArea_, hitBox_, iconBox_;
  QPoint pressPoint_;
  QPoint releasePoint_;
  qint32 releaseButton_ = 0;
  qint32 releaseShift_ = 0;
};
