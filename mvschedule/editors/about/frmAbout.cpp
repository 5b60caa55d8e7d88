/*
 * Builds and shows the About box. The constructor turns the LibraryInfo texts into labels, adds
 * two buttons and fixes the window's size. ScheduleDialogs::AboutBox is defined here as well and
 * leads to ShowModal, which waits until the box closes and then deletes it. Errors on the way are
 * reported under the module name.
 */
#include "mvschedule/editors/about/frmAbout.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "mvschedule/editors/about/LibraryInfo.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

namespace {

constexpr char kModule[] = "frmAbout";

QLabel* textLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // Plain text keeps a label from reading its text as markup. The mouse can select it, so an
  // address can be copied although it is no link.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About ") + LibraryInfo::ProductName());
  // CustomizeWindowHint drops the default title bar parts, so just the title and the close button
  // are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  picIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(QSize(48, 48), devicePixelRatioF()));
  picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  auto* lblTitle = textLabel(
      "lblTitle", LibraryInfo::ProductName() + u'\n' + LibraryInfo::VersionLine() + u'\n' + LibraryInfo::Trademarks(),
      this);
  auto* lblComments = textLabel("lblComments",
                                QStringLiteral("Please send questions, comments,\nand suggestions to:\n") +
                                    LibraryInfo::ContactAddress(),
                                this);
  auto* lblWeb = textLabel("lblWeb", LibraryInfo::WebAddress(), this);
  auto* linEtched = new QFrame(this);
  linEtched->setObjectName(QStringLiteral("linEtched"));
  linEtched->setFrameShape(QFrame::HLine);
  linEtched->setFrameShadow(QFrame::Sunken);
  auto* lblLegal = textLabel("lblLegal", LibraryInfo::LegalNotice(), this);

  auto* cmdOk = new QPushButton(QStringLiteral("OK"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  mv::setEnterButton(this, cmdOk);
  auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

  auto* grid = new QGridLayout(this);
  grid->addWidget(picIcon, 0, 0);
  grid->addWidget(lblTitle, 0, 1, 1, 2);
  grid->addWidget(lblComments, 1, 0, 1, 3);
  grid->addWidget(lblWeb, 2, 0, 1, 3);
  grid->addWidget(linEtched, 3, 0, 1, 3);
  // The notice spans rows 4 and 5 beside the two buttons, and row 5 takes the spare height, which
  // keeps the buttons together at the top.
  grid->addWidget(lblLegal, 4, 0, 2, 2);
  grid->addWidget(cmdOk, 4, 2);
  grid->addWidget(cmdSysInfo, 5, 2, Qt::AlignTop);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(5, 1);
  // Not resizable: at least the design size (6180 x 4605 twips), more when the texts need it.
  lblLegal->setMinimumWidth(260);
  // adjustSize comes first so that size() holds what the layout needs. At 15 twips a pixel the
  // design size is 6180 / 15 = 412 by 4605 / 15 = 307, and expandedTo takes the larger value for
  // width and height separately.
  adjustSize();
  setFixedSize(size().expandedTo(QSize(412, 307)));
}

void frmAbout::ShowModal(QWidget* parent) {
  mv::reportErrors(kModule, "Form_Load", [&] {
    // If the parent is destroyed while the box is open, the box goes with it; the pointer is then
    // null and the delete below does nothing.
    QPointer<frmAbout> box = new frmAbout(parent);
    box->exec();
    delete box.data();
  });
}

void frmAbout::StartSysInfo() {
  mv::reportErrors(kModule, "cmdSysInfo_Click", [&] {
    // No system information tool is named anywhere on this desktop, and the box starts no program.
    mv::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), mv::pbOKOnly | mv::piExclamation,
               QStringLiteral("Error!"));
  });
}

void ScheduleDialogs::AboutBox(QWidget* parent) { frmAbout::ShowModal(parent); }
