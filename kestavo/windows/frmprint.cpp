#include "kestavo/windows/frmprint.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/print/KestavoReports.h"
#include "kestavo/print/ReportPrinting.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/windows/DateField.h"
#include "platform/Clock.h"
#include "platform/EnterKey.h"

namespace kestavo {
namespace {

// Rows as wide as the list, not as their text: a name wider than the list ends in "…" there.
class ListRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(0, QStyledItemDelegate::sizeHint(option, index).height());
  }
};

// A list box whose chosen text, when wider than the box, ends in "…" instead of being cut off, and
// whose list drops open within the dialog, its long names ending in "…" too.
class ElidingComboBox : public QComboBox {
 public:
  explicit ElidingComboBox(QWidget* parent) : QComboBox(parent) {
    // Rows of a plain list end a long text in "…"; the menu-like rows some styles draw cut it off.
    setItemDelegate(new ListRowDelegate(this));
    // Qt's lists of a box cut a long text in the middle; a name is read from its start.
    view()->setTextElideMode(Qt::ElideRight);
  }

  void showPopup() override {
    QComboBox::showPopup();
    // Qt opens the list as wide as its longest name, up to the whole screen: it keeps to the
    // dialog, from the box's left edge to the dialog's right one, and no narrower than the box.
    QWidget* popup = view()->window();
    const int left = mapToGlobal(QPoint(0, 0)).x();
    const int room = window()->mapToGlobal(QPoint(window()->width(), 0)).x() - left;
    const int widest = std::max(width(), room);
    const QRect list = popup->geometry();
    if (list.width() > widest) popup->setGeometry(left, list.top(), widest, list.height());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The style draws the label one pixel in from each side of the edit field.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

}  // namespace

frmprint::frmprint(const AppFolders& folders, QWidget* parent) : QDialog(parent), folders_(folders) {
  setObjectName(QStringLiteral("frmprint"));
  setWindowTitle(QStringLiteral("Print"));

  auto* title = new QLabel(QStringLiteral("Print Sales Consultant Schedule"), this);
  title->setObjectName(QStringLiteral("Label1"));
  QFont big = title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.25);
  title->setFont(big);

  consultant_ = new ElidingComboBox(this);
  consultant_->setObjectName(QStringLiteral("cmbconsultant_0"));
  // A long name must not widen the dialog: the box keeps the width of 20 characters, and a name
  // wider than that shows whole in its tip.
  consultant_->setMinimumContentsLength(20);
  consultant_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(consultant_, &QComboBox::currentTextChanged, consultant_, &QComboBox::setToolTip);
  start_ = new DateField(DateField::Kind::Date, this);
  start_->setObjectName(QStringLiteral("fpdtime_2"));
  end_ = new DateField(DateField::Kind::Date, this);
  end_->setObjectName(QStringLiteral("fpdtime_3"));

  auto* fields = new QGridLayout;
  const char* captions[3] = {"Sales &Consultant", "&Start Date", "&End Date"};
  QWidget* editors[3] = {consultant_, start_, end_};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QLatin1String(captions[i]), this);
    label->setObjectName(QStringLiteral("Label3_%1").arg(i));
    label->setBuddy(editors[i]);
    fields->addWidget(label, i, 0);
    fields->addWidget(editors[i], i, 1);
  }

  const char* buttonCaptions[3] = {"Close", "Print &Selected Consultant", "Print &All Consultants"};
  auto* row = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QLatin1String(buttonCaptions[i]), this);
    button->setObjectName(QStringLiteral("vbtprint_%1").arg(i));
    connect(button, &QPushButton::clicked, this, [this, i] { vbtprint_Click(i); });
    buttons_[std::size_t(i)] = button;
  }
  // Enter in a date box must not print.
  mv::setEnterButton(this);
  row->addWidget(buttons_[btSelected]);
  row->addWidget(buttons_[btAll]);
  row->addStretch(1);
  row->addWidget(buttons_[btClose]);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(fields);
  layout->addSpacing(8);
  layout->addLayout(row);

  Form_Load();
}

frmprint::~frmprint() = default;

void frmprint::Form_Load() {
  consultant_->clear();
  const QList<ConsultantRow> consultants = UsersDb(folders_.programFolder).consultantsByName();
  for (const ConsultantRow& c : consultants) {
    consultant_->addItem(c.name);
    consultant_->setItemData(consultant_->count() - 1, c.name, Qt::ToolTipRole);
  }
  consultant_->setCurrentIndex(consultants.isEmpty() ? -1 : 0);
  const QDate today = mv::Clock::current().now().date();
  start_->setDate(today);
  end_->setDate(today);
}

void frmprint::vbtprint_Click(int index) {
  switch (index) {
    case btClose: close(); break;
    case btSelected: printSchedule(true); break;
    case btAll: printSchedule(false); break;
    default: break;
  }
}

void frmprint::printSchedule(bool oneConsultant) {
  const std::optional<QDateTime> first = start_->value();
  const std::optional<QDateTime> last = end_->value();
  if (!first || !last) {
    AppMsgBox(QStringLiteral("Enter the start date and the end date of the schedule to print."),
              mv::pbOKOnly | mv::piExclamation);
    (first ? end_ : start_)->setFocus();
    return;
  }
  // No consultant to choose: nobody's appointments are selected, and the schedule prints empty.
  std::optional<QString> consultant;
  if (oneConsultant) consultant = consultant_->currentText();
  QList<AppointmentRow> rows;
  const bool read = reportErrors("frmprint", "vbtprint_Click", false, [&] {
    if (!oneConsultant || !consultant->isEmpty())
      rows = ScheduleDb(folders_.dataFolder).loadForReport(first->date(), last->date(), consultant);
    return true;
  });
  if (!read) return;
  const ReportJob job{QStringLiteral("Sales Consultant Schedule"), scheduleReportDesign(), scheduleReportRows(rows)};
  // Cancelling the preview keeps the dialog for another choice; a print closes it.
  const std::optional<ReportOutcome> outcome = ReportPrinting::print(this, job);
  if (outcome == ReportOutcome::Printed) accept();
}

}  // namespace kestavo
