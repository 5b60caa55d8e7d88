/*
 * Shows the items that start on one day and returns the unique key of the one chosen. Choose()
 * builds the dialog, sets the text display and the day, adds a line for each matching item and
 * runs it modally. Double-click and the Enter action both end in SelectComplete(), which stores
 * the result before closing. The text display has to be set before lines are added, since
 * AddAppointment() writes a line's text once.
 */
#include "mvschedule/editors/pickers/frmMoreAppointments.h"

#include <QAction>
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {

constexpr char kModule[] = "frmMoreAppointments";
constexpr int kUniqueKeyRole = Qt::UserRole;
// The size at load (3705 x 2535 twips), also the smallest.
constexpr int kWidth = 247;
constexpr int kHeight = 169;

}  // namespace

frmMoreAppointments::frmMoreAppointments(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmMoreAppointments"));
  setWindowTitle(LoadResString(370));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lvwAppointments"));
  list_->setColumnCount(1);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->header()->setStretchLastSection(true);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { SelectComplete(); });

  auto* actChoose = new QAction(this);
  actChoose->setObjectName(QStringLiteral("actChoose"));
  actChoose->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // The shortcut acts only while the list itself has the focus.
  actChoose->setShortcutContext(Qt::WidgetShortcut);
  connect(actChoose, &QAction::triggered, this, &frmMoreAppointments::SelectComplete);
  list_->addAction(actChoose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  mv::dialogs::swallowHelpKey(this);
  mv::setEnterButton(this);
  // Gives the header a date from the start: day 0 of an OLE date is 30 December 1899. Choose()
  // replaces it with the real day.
  setDisplayDate(0);
  setMinimumSize(kWidth, kHeight);
  resize(kWidth, kHeight);
}

frmMoreAppointments::~frmMoreAppointments() = default;

void frmMoreAppointments::setDisplayDate(double value) {
  mv::reportErrors(kModule, "DisplayDate [Let]", [&] {
    displayDate_ = mv::model::datePart(value);
    list_->setHeaderLabels({mv::model::formatShortDate(displayDate_)});
  });
}

// The line and its key are in place before the owner is looked up, so a missing owner or property
// costs the line only its tool tip.
void frmMoreAppointments::AddAppointment(const std::shared_ptr<CScheduleEl>& oScheduleItem) {
  mv::reportErrors(kModule, "AddAppointment", [&] {
    if (!oScheduleItem) return;
    const CScheduleEl& item = *oScheduleItem;
    auto* line = new QTreeWidgetItem(
        list_, {mv::dialogs::firstLine(textDisplay_ == ttdcSubject ? item.Subject() : item.DisplayText())});
    line->setData(0, kUniqueKeyRole, item.UniqueKey());
    QObject* owner = item.Parent() ? item.Parent()->Parent() : nullptr;
    if (!owner) return;
    // Read through Qt's property system, so the dialog need not know the control's type; a control
    // without this property gives an invalid QVariant.
    const QVariant tipDisplay = owner->property("ToolTipTextDisplay");
    if (!tipDisplay.isValid()) return;
    const qint32 tip = tipDisplay.toInt();
    // Any value other than these two leaves the line without a tool tip.
    if (tip == ttdcDisplayText) line->setToolTip(0, item.DisplayText());
    if (tip == ttdcSubject) line->setToolTip(0, item.Subject());
  });
}

void frmMoreAppointments::SelectComplete() {
  mv::reportErrors(kModule, "SelectComplete", [&] {
    const QTreeWidgetItem* line = list_->currentItem();
    // A line can be current without being selected, so both are asked.
    if (!line || !line->isSelected()) return;
    result_ = DialogResult::accepted(line->data(0, kUniqueKeyRole).toInt());
    accept();
  });
}

void frmMoreAppointments::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  list_->setColumnWidth(0, list_->viewport()->width());
}

DialogResult frmMoreAppointments::Choose(QWidget* parent, CScheduleCol* items, double displayDate,
                                         TextDisplayConstants textDisplay) {
  return mv::reportErrors(kModule, "Form_Load", DialogResult::cancelled(), [&] {
    // If the parent is destroyed while exec() runs, the dialog goes with it and this pointer turns
    // null.
    QPointer<frmMoreAppointments> dialog = new frmMoreAppointments(parent);
    if (items) {
      const QString plural = items->AppointmentsPlural();
      if (!plural.isEmpty()) dialog->setWindowTitle(plural);
    }
    dialog->setTextDisplay(textDisplay);
    dialog->setDisplayDate(displayDate);
    if (items) {
      for (const auto& item : *items) {
        // Compared with the day as passed in, not with the date part that setDisplayDate() keeps,
        // so the caller has to pass a whole day.
        if (mv::OleDate::equal(item->StartDate(), displayDate)) dialog->AddAppointment(item);
      }
    }
    dialog->exec();
    if (!dialog) return DialogResult::cancelled();
    // Copied straight out of the dialog, which goes afterwards: GCC 12 at -O3 takes the move of a
    // named result for a read of uninitialised parts of its variant (-Wmaybe-uninitialized).
    const std::unique_ptr<frmMoreAppointments> ended(dialog.data());
    return ended->Result();
  });
}
