/*
 * Builds the About box in code and answers its two buttons. A small helper makes the text lines
 * alike, so the title, version and contact lines can be selected and copied. Nested layouts put
 * the icon and texts above a line, and the contact lines beside the buttons below it. OK ends the
 * dialog, while System Info shows a message and leaves it open.
 */
#include "kestavo/windows/frmAbout.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/Version.h"
#include "kestavo/windows/AppIcon.h"
#include "platform/EnterKey.h"

namespace kestavo {
namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About ") + AppTitle());
  setModal(true);

  auto* picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  // Asked for at the screen's pixel ratio: at 2.0 the 32 by 32 icon may hold up to 64 by 64 pixels
  // and stays sharp.
  picIcon->setPixmap(AppIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
  auto* lblTitle = label(QStringLiteral("lblTitle"), AppTitle(), this);
  QFont titleFont = lblTitle->font();
  // Scaled from the label's own font, so the title follows the desktop's text size: 10 points
  // become 15.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  auto* lblVersion = label(QStringLiteral("lblVersion"), QStringLiteral("Version ") + AboutVersionText(), this);
  auto* lblDescription = label(QStringLiteral("lblDescription"), QStringLiteral("Sales Consultant Kestavo"), this);
  auto* Label1 = label(QStringLiteral("Label1"), QStringLiteral("Brondel Software Co."), this);
  Label1->setFont(QFont(QStringLiteral("Arial")));
  auto* Label2 = label(QStringLiteral("Label2"), QStringLiteral("Technical support: +1 555 0142"), this);
  auto* Label3 = label(QStringLiteral("Label3"), QStringLiteral("Sales: sales@brondel.example"), this);
  auto* Line1 = new QFrame(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  mv::setEnterButton(this);
  auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  // accept() hides the box and makes exec() return to the caller.
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

  auto* texts = new QVBoxLayout;
  texts->addWidget(lblTitle);
  texts->addWidget(lblVersion);
  texts->addWidget(lblDescription);
  auto* top = new QHBoxLayout;
  top->addWidget(picIcon, 0, Qt::AlignTop);
  top->addSpacing(12);
  // The stretch of 1 gives the spare width to the texts; the icon keeps its size.
  top->addLayout(texts, 1);
  auto* maker = new QVBoxLayout;
  maker->addWidget(Label1);
  maker->addWidget(Label2);
  maker->addWidget(Label3);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdSysInfo);
  buttons->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(maker, 1);
  bottom->addLayout(buttons);
  // Installed on the dialog, this layout takes over the ones added to it, so none needs deleting
  // by hand.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Line1);
  layout->addLayout(bottom);
}

void frmAbout::StartSysInfo() {
  // The tool was found through registry keys; this desktop has none of them, which is the case of
  // a machine without the tool.
  AppMsgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

}  // namespace kestavo
