/*
 * Builds the tabbed dialog and hands one list of controls to its pages. Loading and applying both
 * walk pages_ in tab order with the controls that SelectedControls still finds alive. What was
 * edited stays with the pages: the dialog reads their changed flags, and a flip of a flag comes
 * back through ChangedChanged to set the Apply button. The constructor fills pages_ and buttons_
 * before it loads the first selection, because loading uses both.
 */
#include "mvschedule/grid/surface/pages/SchedulePropertyPages.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/pages/pagCategories.h"
#include "mvschedule/grid/surface/pages/pagGeneral.h"
#include "mvschedule/grid/surface/pages/pagOtherCategories.h"
#include "mvschedule/grid/surface/pages/pagRooms.h"
#include "platform/EnterKey.h"

SchedulePropertyPages::SchedulePropertyPages(const QList<Schedule*>& controls, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SchedulePropertyPages"));
  setWindowTitle(QStringLiteral("Schedule Properties"));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabPages"));
  // The pages start without a parent; addTab moves each one under the tab widget, which then owns
  // it.
  general_ = new pagGeneral;
  rooms_ = new pagRooms;
  categories_ = new pagCategories;
  otherCategories_ = new pagOtherCategories;
  tabs_->addTab(general_, QStringLiteral("General"));
  tabs_->addTab(rooms_, QStringLiteral("Rooms"));
  tabs_->addTab(categories_, QStringLiteral("Categories"));
  tabs_->addTab(otherCategories_, QStringLiteral("Other Categories"));
  pages_ = {general_, rooms_, categories_, otherCategories_};

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons_->setObjectName(QStringLiteral("buttonBox"));
  buttons_->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons_->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  buttons_->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("cmdApply"));
  connect(buttons_, &QDialogButtonBox::accepted, this, &SchedulePropertyPages::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &SchedulePropertyPages::reject);
  connect(buttons_->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { Apply(); });
  for (SchedulePropertyPage* page : pages_)
    connect(page, &SchedulePropertyPage::ChangedChanged, this, &SchedulePropertyPages::updateApply);
  // Enter in a page's field presses none of the page's buttons nor OK.
  mv::setEnterButton(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addWidget(buttons_);

  setSelectedControls(controls);

  // The pages' first layout is the starting size; the layouts may ask for more.
  QSize pageSize;
  // Width and height grow separately: pages of 300x200 and 250x240 give 300x240.
  for (const SchedulePropertyPage* page : pages_) pageSize = pageSize.expandedTo(page->designSize());
  // What the dialog needs around a page, added below so that tabs and buttons take no room from
  // it.
  const QSize chrome = minimumSizeHint() - tabs_->currentWidget()->minimumSizeHint();
  resize(minimumSizeHint().expandedTo(pageSize + chrome));
}

SchedulePropertyPages::~SchedulePropertyPages() = default;

QList<Schedule*> SchedulePropertyPages::SelectedControls() const {
  QList<Schedule*> alive;
  // A QPointer turns null when its control is destroyed, so dead controls drop out here.
  for (const QPointer<Schedule>& control : controls_) {
    if (control) alive << control.data();
  }
  return alive;
}

void SchedulePropertyPages::setSelectedControls(const QList<Schedule*>& controls) {
  controls_.clear();
  for (Schedule* control : controls) {
    if (control) controls_ << control;
  }
  const QList<Schedule*> selected = SelectedControls();
  for (SchedulePropertyPage* page : pages_) page->SelectionChanged(selected);
  updateApply();
}

bool SchedulePropertyPages::Apply() {
  const QList<Schedule*> selected = SelectedControls();
  // A refusal ends the walk: pages before it stay applied, pages after it keep their edits and are
  // not asked.
  for (SchedulePropertyPage* page : pages_) {
    // Without this an untouched page would write the first control's values over those of the
    // other selected controls.
    if (!page->Changed()) continue;
    if (!page->ApplyChanges(selected)) {
      tabs_->setCurrentWidget(page);
      updateApply();
      return false;
    }
  }
  updateApply();
  return true;
}

void SchedulePropertyPages::accept() {
  if (Apply()) QDialog::accept();
}

void SchedulePropertyPages::updateApply() {
  bool changed = false;
  for (const SchedulePropertyPage* page : pages_) changed = changed || page->Changed();
  buttons_->button(QDialogButtonBox::Apply)->setEnabled(changed);
}
