#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QCheckBox;
namespace mv {
class PropertyBag;
}

enum DisplayTypeConstants : qint32 {
  dtcHorizontal = 0,
  dtcVertical = 1,
};

enum BevelConstants : qint32 {
  bcInset = 0,   // grey above (or left of) white
  bcOutset = 1,  // white above grey
};

// A separator line, horizontal or vertical, etched (grey and white) or flat (one line of LineColor).
// A horizontal line may carry a caption that interrupts it, like the title of a group box, with a
// check box beside it. Sizes are pixels of the control (twips / 15). Every setter repaints and
// raises propertyChanged; failures go to the error box (module "ThreeDLine").
class ThreeDLine : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool Checked READ IsChecked WRITE setChecked)
  Q_PROPERTY(bool AllowChecked READ AllowChecked WRITE setAllowChecked)
  Q_PROPERTY(quint32 LineColor READ LineColor WRITE setLineColor)
  Q_PROPERTY(qint32 Appearance READ Appearance WRITE setAppearance)
  Q_PROPERTY(qint32 Alignment READ Alignment WRITE setAlignment)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(qint32 DisplayMode READ DisplayMode WRITE setDisplayMode)
  Q_PROPERTY(qint32 Bevel READ Bevel WRITE setBevel)

 public:
  static constexpr char kProgId[] = "Dozevovid.ThreeDLine";
  static constexpr quint32 kGrey = 0x808080;
  static constexpr quint32 kWhite = 0xFFFFFF;

  explicit ThreeDLine(QWidget* parent = nullptr);
  ~ThreeDLine() override;

  // State of the check box beside the caption (False). Setting it ticks or unticks the box, which
  // raises the Checked event once when the state changes. (Read as IsChecked: Checked is the event.)
  bool IsChecked() const { return checked_; }
  void setChecked(bool value);
  // Shows the check box beside the caption of a horizontal line aligned left or right (False).
  bool AllowChecked() const { return allowChecked_; }
  void setAllowChecked(bool value);
  // Colour of the flat line (0, black).
  quint32 LineColor() const { return lineColor_; }
  void setLineColor(quint32 value);
  // ac3d (1, default) or acFlat (0), stored as given.
  qint32 Appearance() const { return appearance_; }
  void setAppearance(qint32 value);
  // Caption position: 0 left (default), 1 right, 2 centre.
  qint32 Alignment() const { return alignment_; }
  void setAlignment(qint32 value);
  // Caption font (the container's).
  QFont Font() const { return font_; }
  void setFont(const QFont& value);
  // Caption colour (button text, 0x80000012).
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 value);
  // Background (button face, 0x8000000F).
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 value);
  QString Caption() const { return caption_; }
  void setCaption(const QString& value);
  // dtcHorizontal (default) or dtcVertical; other values store 0. A change gives the control a
  // length of 100 pixels in the new direction.
  qint32 DisplayMode() const { return displayMode_; }
  void setDisplayMode(qint32 value);
  // bcInset (default) or bcOutset; any value but 1 stores 0.
  qint32 Bevel() const { return bevel_; }
  void setBevel(qint32 value);

  void Refresh();

  void InitProperties();
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

  QCheckBox* checkBox() const { return check_; }
  QSize sizeHint() const override;

 signals:
  void Resize();
  void Checked(bool Value);
  void propertyChanged(const QString& propertyName);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutLine();
  void onBoxToggled(bool ticked);
  template <class F>
  void set(const char* name, F&& body);
  template <class T>
  void assignAndRefresh(const char* name, T& field, const T& value);
  QFont containerFont() const;

  QCheckBox* check_;
  bool checked_ = false;
  bool allowChecked_ = false;
  quint32 lineColor_ = 0;
  qint32 appearance_ = 1;
  qint32 alignment_ = 0;
  QFont font_;
  quint32 foreColor_ = 0x80000012;
  quint32 backColor_ = 0x8000000F;
  QString caption_;
  qint32 displayMode_ = dtcHorizontal;
  qint32 bevel_ = bcInset;
  bool layingOut_ = false;
  bool handlingBox_ = false;
};
