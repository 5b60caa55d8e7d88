#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

namespace mv {
class ClockTimer;
class PropertyBag;
}  // namespace mv

// A small push button that raises Click once when the left button goes down and then, while it is
// held and the mouse stays on the control, again after InitPause and then every ClickRate (the
// timer runs on the installed clock). Dragging off the control stops the repeats for the rest of
// that press. Space or Enter clicks from the keyboard. Draws its picture in a two-pixel 3-D frame
// that looks raised or pressed.
class RepeatButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool AllowRepeat READ AllowRepeat WRITE setAllowRepeat)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(QPixmap Icon READ Icon WRITE setIcon)
  Q_PROPERTY(qint32 InitPause READ InitPause WRITE setInitPause)
  Q_PROPERTY(qint32 ClickRate READ ClickRate WRITE setClickRate)

 public:
  static constexpr char kProgId[] = "Dozevovid.RepeatButton";
  static constexpr qint32 kMaxDelay = 1000;

  explicit RepeatButton(QWidget* parent = nullptr);
  ~RepeatButton() override;

  // False: one Click per press (True).
  bool AllowRepeat() const { return allowRepeat_; }
  void setAllowRepeat(bool value) { allowRepeat_ = value; }
  // False: mouse input is ignored (True). Kept apart from the widget's own enabled state.
  bool Enabled() const { return enabled_; }
  void setEnabled(bool value);
  void AboutBox();
  // Background (button face, 0x8000000F).
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 value);
  // Picture drawn on the button, unscaled, shifted by a pixel while pressed; none.
  QPixmap Icon() const { return icon_; }
  void setIcon(const QPixmap& value);
  // Milliseconds from the first click to the first repeat (400), 1 to 1000. 0 or less raises
  // 0x80040000 "The InitPause must be greater than 0!", above 1000 "The InitPause must be less than
  // 1000!"; a refused value changes nothing.
  qint32 InitPause() const { return initPause_; }
  void setInitPause(qint32 value);
  // Milliseconds between repeats (20), 1 to 1000, refused as InitPause is ("The ClickRate must ...").
  qint32 ClickRate() const { return clickRate_; }
  void setClickRate(qint32 value);
  // Raises Click once, whatever the state.
  void ManualPress();
  void Refresh();

  // Reading clamps ClickRate and InitPause into 1 to 1000, so a bag can never make a timer spin.
  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag);

  bool IsLeftPressed() const { return leftPressed_; }
  QSize sizeHint() const override { return {16, 16}; }

 signals:
  void Click();
  void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
  void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
  void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
  void propertyChanged(const QString& propertyName);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setLeftPressed(bool value, bool cursorInside);
  bool inside(const QPoint& point) const;
  void onTick();

  mv::ClockTimer* timer_;
  qint32 clickRate_ = 20;
  qint32 initPause_ = 400;
  quint32 backColor_ = 0x8000000F;
  bool enabled_ = true;
  bool allowRepeat_ = true;
  QPixmap icon_;
  bool leftPressed_ = false;
  bool mouseDown_ = false;
  QPoint lastPos_;
};
