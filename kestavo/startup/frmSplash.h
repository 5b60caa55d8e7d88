#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace kestavo {

// The splash shown while the program starts: product name, version, progress. Three seconds
// after it loads it raises StartUp; the main window's load closes it.
class frmSplash : public QWidget {
  Q_OBJECT

 public:
  explicit frmSplash(QWidget* parent = nullptr);

  // Sets the version and product name, moves the progress through 10 to 50 (letting the screen
  // paint between the steps) and starts the timer.
  void Form_Load();
  // The wait between the load and StartUp; 3000 ms unless changed.
  void setDelay(int milliseconds);
  int progress() const;

 signals:
  // Raised once, after the progress went through 60 to 100.
  void StartUp();

 protected:
  // A key changes nothing: the splash neither closes nor hurries.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onTimer();
  void stepProgress(int from, int to);

  QLabel* lblProductName_;
  QLabel* lblVersion_;
  QProgressBar* pb_;
  QTimer* Timer1_;
};

}  // namespace kestavo
