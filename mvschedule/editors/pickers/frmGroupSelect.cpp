/*
 * Runs a modal choice among the occurrences of one series. PickOccurrences() hands the control's
 * settings to the dialog, shows it and takes the outcome from Result(). In between, fill() turns
 * the matching items into checkable rows that carry their unique keys, and Ok() turns the ticked
 * rows back into key sets. buildColumns() and fill() share showDate_ and showRoom_, so the header
 * and the cells stay in step only if both go by these flags. fitColumns() shares out the width
 * once the columns, the rows or the window have changed.
 */
#include "mvschedule/editors/pickers/frmGroupSelect.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mvschedule/editors/dialogkit/DialogKit.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"

namespace {

constexpr char kModule[] = "frmGroupSelect";
// Set on column 0 by fill() and read back by Ok(); it is the row's only link to its item.
constexpr int kUniqueKeyRole = Qt::UserRole;
// The design size: 5790 x 4890 twips; the width stays, the height may grow from 163 pixels.
constexpr int kWidth = 386;
constexpr int kHeight = 326;
constexpr int kMinHeight = 163;

// Frames the list's check boxes in a colour of the palette between its text and its base. The
// style's own frame follows the window colour, which on a dark base leaves an unticked box
// invisible.
class CheckFrameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  // The base style draws first, so the frame lies on top of its indicator. Other primitives pass
  // through unchanged.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorItemViewItemCheck) return;
    const QColor text = option->palette.color(QPalette::Text);
    const QColor base = option->palette.color(QPalette::Base);
    // Three parts text to two parts base for each channel: text 0 on base 255 gives 510 / 5 = 102,
    // text 255 on base 0 gives 765 / 5 = 153. The frame thus differs from the base on light and
    // dark palettes alike.
    auto mix = [](int t, int b) { return (3 * t + 2 * b) / 5; };
    painter->save();
    painter->setPen(QColor(mix(text.red(), base.red()), mix(text.green(), base.green()), mix(text.blue(), base.blue())));
    painter->setBrush(Qt::NoBrush);
    // With a pen one pixel wide, drawRect() covers one pixel more than the rectangle's width and
    // height; shrinking it by one keeps the frame inside the indicator.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};

QPushButton* button(int textId, const char* name, QWidget* parent) {
  auto* b = new QPushButton(LoadResString(textId), parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

frmGroupSelect::frmGroupSelect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmGroupSelect"));
  setWindowTitle(LoadResString(371));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lvwItems"));
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setUniformRowHeights(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // fitColumns() hands out all widths itself; a stretching last section would override the one it
  // sets for the time column.
  list_->header()->setStretchLastSection(false);
  auto* checkFrames = new CheckFrameStyle;
  // QWidget::setStyle() does not take ownership, so the list is made the parent and the style goes
  // when the list goes.
  checkFrames->setParent(list_);
  list_->setStyle(checkFrames);

  auto* cmdSelectAll = button(347, "cmdSelect0", this);
  auto* cmdUnselectAll = button(348, "cmdSelect1", this);
  auto* cmdOk = button(332, "cmdButton0", this);
  auto* cmdCancel = button(333, "cmdButton1", this);
  mv::setEnterButton(this);
  connect(cmdSelectAll, &QPushButton::clicked, this, &frmGroupSelect::SelectAll);
  connect(cmdUnselectAll, &QPushButton::clicked, this, &frmGroupSelect::UnselectAll);
  connect(cmdOk, &QPushButton::clicked, this, &frmGroupSelect::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdSelectAll, cmdUnselectAll, cmdOk, cmdCancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  mv::dialogs::swallowHelpKey(this);
  buildColumns();
  // Long button texts may need more room than the design gives: a minimum hint of 420 fixes the
  // width at 420, one of 300 leaves it at 386.
  const int width = std::max(kWidth, minimumSizeHint().width());
  setFixedWidth(width);
  setMinimumHeight(kMinHeight);
  resize(width, kHeight);
}

frmGroupSelect::~frmGroupSelect() = default;

CRoomCol* frmGroupSelect::Rooms() const { return rooms_.data(); }
// The picker does not own the rooms; the QPointer reads null once they are destroyed. The columns
// are not rebuilt here, so the room column follows only at the next setViewMode() or
// setScheduleItems().
void frmGroupSelect::setRooms(CRoomCol* value) { rooms_ = value; }
CScheduleCol* frmGroupSelect::ScheduleItems() const { return items_.data(); }

void frmGroupSelect::setViewMode(ViewModeConstants value) {
  mv::reportErrors(kModule, "ViewMode [Let]", [&] {
    viewMode_ = value;
    buildColumns();
  });
}

// The collection supplies the noun of the first header and, when setRooms() gave nothing, the room
// list, so the columns are worked out again.
void frmGroupSelect::setScheduleItems(CScheduleCol* value) {
  items_ = value;
  buildColumns();
}

// Sets both flags before writing the header. With rooms present, a normal room view gets text,
// room and time, a normal day view text, date and time, and the other views all four columns.
void frmGroupSelect::buildColumns() {
  showDate_ = viewMode_ != vmcNormalRoomTopTimeLeft && viewMode_ != vmcNormalRoomLeftTimeTop;
  const CRoomCol* rooms = roomList();
  showRoom_ = rooms && rooms->Count() > 0 && viewMode_ != vmcNormalDayTopTimeLeft && viewMode_ != vmcNormalDayLeftTimeTop;
  // The empty string only holds the place of the text column; writeNoun() puts its caption in.
  QStringList headers{QString()};
  if (showDate_) headers << LoadResString(302);
  if (showRoom_) headers << LoadResString(307);
  headers << LoadResString(329);
  list_->setColumnCount(static_cast<int>(headers.size()));
  list_->setHeaderLabels(headers);
  writeNoun();
  // Rows already there were made for the old columns and are built anew. This also puts the ticks
  // back to the selected item alone.
  if (selected_) fill();
  fitColumns();
}

const CRoomCol* frmGroupSelect::roomList() const {
  if (rooms_) return rooms_.data();
  return items_ ? items_->Rooms() : nullptr;
}

void frmGroupSelect::writeNoun() {
  const QString noun = items_ ? items_->AppointmentsSingular() : QString();
  list_->headerItem()->setText(0, noun.isEmpty() ? LoadResString(369) : noun);
}

void frmGroupSelect::setSelectedItem(const std::shared_ptr<CScheduleEl>& value) {
  selected_ = value;
  mv::reportErrors(kModule, "SelectedItem", [&] { fill(); });
}

void frmGroupSelect::fill() {
  list_->clear();
  if (!selected_ || !items_) return;
  const QString timeFormat = timeFormat_ == Hour12 ? QStringLiteral("hh:nn AM/PM") : QStringLiteral("hh:nn");
  const QString groupId = selected_->GroupId();
  QTreeWidgetItem* selectedRow = nullptr;
  for (const auto& item : *items_) {
    if (item->GroupId().compare(groupId, Qt::CaseInsensitive) != 0) continue;
    // Cells are appended in the order in which buildColumns() appends the headers: text, date,
    // room, time. A column changed in one place only would put values under the wrong header.
    QStringList cells{textDisplay_ == ttdcSubject ? item->Subject() : item->DisplayText()};
    if (showDate_) cells << mv::model::formatShortDate(item->StartDate());
    if (showRoom_) cells << mv::dialogs::roomName(roomList(), item->Room());
    cells << (item->IsEvent() ? QStringLiteral("<Event>") : mv::model::formatDate(item->GetStartTime(), timeFormat));
    auto* row = new QTreeWidgetItem(list_, cells);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setData(0, kUniqueKeyRole, item->UniqueKey());
    // Compares the pointers, so the tick goes to the very object that was opened. If the
    // collection does not hold that object, no row is ticked or made current.
    const bool isSelected = item == selected_;
    row->setCheckState(0, isSelected ? Qt::Checked : Qt::Unchecked);
    if (isSelected) selectedRow = row;
  }
  if (selectedRow) {
    list_->setCurrentItem(selectedRow);
    list_->scrollToItem(selectedRow);
  }
  writeNoun();
  fitColumns();
}

void frmGroupSelect::SelectAll() {
  for (int r = 0; r < list_->topLevelItemCount(); ++r) list_->topLevelItem(r)->setCheckState(0, Qt::Checked);
}

void frmGroupSelect::UnselectAll() {
  for (int r = 0; r < list_->topLevelItemCount(); ++r) list_->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
}

// The result is set back to cancelled first, so a failure while collecting leaves it so. The
// dialog closes through accept() even when no row is ticked; callers therefore go by Result() and
// not by the dialog's return code.
void frmGroupSelect::Ok() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    result_ = DialogResult::cancelled();
    CAppointmentDetailCol keys;
    if (selected_ && items_) {
      for (int r = 0; r < list_->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = list_->topLevelItem(r);
        if (row->checkState(0) != Qt::Checked) continue;
        const qint32 uniqueKey = row->data(0, kUniqueKeyRole).toInt();
        // The group and cluster ids come from the selected item for all rows; only the index and
        // the key differ from row to row.
        keys.Add(items_->GetUniqueIndex(uniqueKey), selected_->GroupId(), selected_->ClusterId(), uniqueKey);
      }
    }
    if (keys.Count() > 0) result_ = DialogResult::accepted(std::move(keys));
  });
  accept();
}

void frmGroupSelect::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitColumns();
}

void frmGroupSelect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list has its real width only now: sized earlier, the columns were cut to a few letters.
  list_->doItemsLayout();
  fitColumns();
}

void frmGroupSelect::fitColumns() {
  // Date, room and time fit their header and their longest value; the text takes the rest.
  const int columns = list_->columnCount();
  const int width = list_->viewport()->width();
  if (columns < 2 || width <= 0) return;
  const QHeaderView* header = list_->header();
  // QTreeView makes sizeHintForColumn() protected, while QAbstractItemView has it public, hence
  // the call through the base class.
  const QAbstractItemView* view = list_;
  int others = 0;
  for (int c = 1; c < columns; ++c) {
    const int fitted = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
    list_->setColumnWidth(c, fitted);
    others += fitted;
  }
  const int text = std::max(view->sizeHintForColumn(0), header->sectionSizeHint(0));
  // The text column gets the rest, but at least the smaller of its own need and half the viewport.
  // In a viewport of 380, others of 150 leave it 230; others of 300 and a text of 250 give max(80,
  // min(250, 190)) = 190, and the list scrolls sideways.
  list_->setColumnWidth(0, std::max(width - others, std::min(text, width / 2)));
}

DialogResult ScheduleDialogs::PickOccurrences(Schedule& control, const std::shared_ptr<CScheduleEl>& selectedItem) {
  return mv::reportErrors("Schedule", "EditItem", DialogResult::cancelled(), [&] {
    // The parent window may be destroyed while exec() runs its event loop and take the dialog with
    // it. The QPointer is then null, and the choice counts as cancelled.
    QPointer<frmGroupSelect> picker = new frmGroupSelect(control.window());
    picker->setRooms(control.Rooms());
    picker->setTimeFormat(control.TimeFormat());
    picker->setViewMode(control.ViewMode());
    picker->setTextDisplay(control.TextDisplay());
    picker->setScheduleItems(control.ScheduleItems());
    // Comes last because it fills the rows from what was set above; a later setTimeFormat() or
    // setTextDisplay() would not change them.
    picker->setSelectedItem(selectedItem);
    picker->exec();
    if (!picker) return DialogResult::cancelled();
    // Copied straight out of the dialog, which goes afterwards: GCC 12 at -O3 takes the move of a
    // named result for a read of uninitialised parts of its variant (-Wmaybe-uninitialized).
    const std::unique_ptr<frmGroupSelect> ended(picker.data());
    return ended->Result();
  });
}
