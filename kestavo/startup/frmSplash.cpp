/*
 * Builds the splash window and times the hand-over to the rest of the start. Form_Load() fills in
 * title and version, moves the bar to 50 and starts the timer; when that runs out, the bar goes on
 * to 100 and the StartUp signal is emitted. A receiver connects, and a different delay is set,
 * before Form_Load().
 */
#include "kestavo/startup/frmSplash.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/Version.h"
#include "kestavo/windows/AppIcon.h"

namespace kestavo {
namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(AppTitle());
  QFont font(QStringLiteral("Arial"));
  setFont(font);

  auto* outer = new QFrame(this);
  outer->setObjectName(QStringLiteral("SSPanel1"));
  outer->setFrameShape(QFrame::Panel);
  outer->setFrameShadow(QFrame::Raised);
  outer->setLineWidth(2);
  auto* inner = new QFrame(outer);
  inner->setObjectName(QStringLiteral("SSPanel2"));
  inner->setFrameShape(QFrame::Panel);
  inner->setFrameShadow(QFrame::Sunken);

  auto* imgLogo = label(QStringLiteral("imgLogo"), QString(), inner);
  // Passing the screen's pixel ratio keeps the logo sharp: at ratio 2, 96 by 96 asks for 192 by
  // 192 pixels.
  imgLogo->setPixmap(AppIcon().pixmap(QSize(96, 96), devicePixelRatioF()));
  lblProductName_ = label(QStringLiteral("lblProductName"), QStringLiteral("Kestavo"), inner);
  QFont big = font;
  big.setPointSize(26);
  big.setBold(true);
  lblProductName_->setFont(big);
  lblVersion_ = label(QStringLiteral("lblVersion"), QStringLiteral("Version 00.0.0"), inner);
  auto* lblCompany = label(QStringLiteral("lblCompany"), QStringLiteral("Brondel Software"), inner);
  auto* lblWarning = label(QStringLiteral("lblWarning"),
                           QStringLiteral("Sales appointments and customer proposals for the office."), inner);
  lblWarning->setWordWrap(true);
  auto* Label1 = label(QStringLiteral("Label1"), QStringLiteral("Loading..."), inner);
  pb_ = new QProgressBar(inner);
  pb_->setObjectName(QStringLiteral("pb"));
  pb_->setRange(0, 100);
  pb_->setValue(0);

  auto* texts = new QVBoxLayout;
  texts->addWidget(lblProductName_);
  texts->addWidget(lblVersion_);
  // The stretch takes the spare height and pushes the two labels after it to the bottom.
  texts->addStretch();
  texts->addWidget(lblCompany);
  texts->addWidget(lblWarning);
  auto* top = new QHBoxLayout;
  top->addWidget(imgLogo, 0, Qt::AlignTop);
  top->addSpacing(16);
  top->addLayout(texts, 1);
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(20, 20, 20, 16);
  innerLayout->addLayout(top);
  innerLayout->addSpacing(12);
  innerLayout->addWidget(Label1);
  innerLayout->addWidget(pb_);
  auto* outerLayout = new QVBoxLayout(outer);
  outerLayout->setContentsMargins(6, 6, 6, 6);
  outerLayout->addWidget(inner);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(outer);
  setMinimumWidth(480);

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  // Single shot, so one Form_Load() leads to one StartUp.
  Timer1_->setSingleShot(true);
  Timer1_->setInterval(3000);
  connect(Timer1_, &QTimer::timeout, this, &frmSplash::onTimer);
}

void frmSplash::Form_Load() {
  lblVersion_->setText(QStringLiteral("Version ") + VersionText());
  lblProductName_->setText(AppTitle());
  stepProgress(10, 50);
  // Started after the bar has moved: the event processing in stepProgress() could otherwise
  // deliver a very short delay's timeout before the bar reached 50.
  Timer1_->start();
}

void frmSplash::setDelay(int milliseconds) { Timer1_->setInterval(milliseconds); }

int frmSplash::progress() const { return pb_->value(); }

// Accepting the event ends its handling here, so keys do nothing to the splash.
void frmSplash::keyPressEvent(QKeyEvent* event) { event->accept(); }

void frmSplash::stepProgress(int from, int to) {
  // Both ends count: 10 to 50 sets 10, 20, 30, 40 and 50. Waiting events are handled before each
  // step, so the window can paint, but other queued handlers may run in here as well.
  for (int value = from; value <= to; value += 10) {
    QCoreApplication::processEvents();
    pb_->setValue(value);
  }
}

void frmSplash::onTimer() {
  // Continues one step after the 50 that Form_Load() left. The bar is full before the signal goes
  // out, since a directly connected slot runs to its end inside the emit.
  stepProgress(60, 100);
  emit StartUp();
}

}  // namespace kestavo
