/*
 * Edits the categories as working copies in categories_, which the entry overrides add to, rename,
 * remove and swap by position. A load fills the copies from the first control; an apply clears
 * each control's collection and builds it again from them. The colour button works on the selected
 * copy and keeps the swatch in step. The collection's display name travels beside the elements, in
 * its own box, and is saved and restored separately.
 */
#include "mvschedule/grid/surface/pages/pagCategories.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/pages/ElementCopies.h"
#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {
constexpr char kModule[] = "pagCategories";
constexpr quint32 kNewCategoryColor = 0xFF0000;
}  // namespace

pagCategories::pagCategories(QWidget* parent) : NamedListPage({kModule, 318, 309, "lstCategory_Click"}, parent) {
  setObjectName(QStringLiteral("pagCategories"));
  auto* lblName = mv::pages::header(QStringLiteral("Category Display Text"), QStringLiteral("lblCategoryName"), this);
  txtCategoryName_ = new QLineEdit(this);
  txtCategoryName_->setObjectName(QStringLiteral("txtCategoryName"));
  lblName->setBuddy(txtCategoryName_);
  // textChanged fires for setText too; loading_ keeps a load from passing for an edit.
  connect(txtCategoryName_, &QLineEdit::textChanged, this, [this] {
    if (!loading_) setChanged(true);
  });

  createListWidgets();
  list_->setObjectName(QStringLiteral("lstCategory"));
  cmdEdit_->setText(QStringLiteral("&Rename"));
  cmdEdit_->setObjectName(QStringLiteral("cmdRename"));
  cmdColor_ = new QPushButton(QStringLiteral("&Color"), this);
  cmdColor_->setObjectName(QStringLiteral("cmdColor"));
  connect(cmdColor_, &QPushButton::clicked, this, &pagCategories::chooseColor);
  auto* lblList = mv::pages::header(QStringLiteral("Categories"), QStringLiteral("lblCategories"), this);
  lblColor_ = mv::pages::header(QStringLiteral("Selected Category Color"), QStringLiteral("lblColor"), this);
  picColor_ = new mv::pages::ColorSwatch(this);
  picColor_->setObjectName(QStringLiteral("picColor"));

  auto* left = new QVBoxLayout;
  left->addWidget(lblName);
  left->addWidget(txtCategoryName_);
  left->addWidget(mv::pages::separator(QStringLiteral("linTop"), this));
  left->addWidget(lblList);
  left->addWidget(list_, 1);
  left->addWidget(mv::pages::separator(QStringLiteral("linBottom"), this));
  left->addWidget(lblColor_);
  left->addWidget(picColor_);

  auto* moves = new QHBoxLayout;
  moves->addWidget(cmdMoveUp_);
  moves->addWidget(cmdMoveDown_);
  moves->addStretch(1);
  auto* right = new QVBoxLayout;
  // The buttons start level with the list.
  right->addSpacing(lblName->sizeHint().height() + txtCategoryName_->sizeHint().height() +
                    lblList->sizeHint().height() + 3 * left->spacing() + 2);
  right->addWidget(cmdAdd_);
  right->addWidget(cmdEdit_);
  right->addWidget(cmdColor_);
  right->addWidget(cmdRemove_);
  right->addStretch(1);
  right->addLayout(moves);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  // The buttons in the order they stand.
  setTabOrder(cmdEdit_, cmdColor_);
  setTabOrder(cmdColor_, cmdRemove_);
  // Comes after the colour widgets are made, since the override below uses them; -1 stands for no
  // selection.
  EnableControls(-1);
}

QSize pagCategories::designSize() const { return {mv::twipsToPixels(3825), mv::twipsToPixels(3555)}; }

void pagCategories::SelectionChanged(const QList<Schedule*>& controls) {
  if (controls.isEmpty() || !controls.first()) return;
  loading_ = true;
  mv::reportErrors(kModule, "PropertyPage_SelectionChanged", [&] {
    const CCategoryCol* source = controls.first()->Categories();
    txtCategoryName_->setText(source->Name());
    categories_.clear();
    // The page edits copies, so the control stays as it is until an apply and a cancel has nothing
    // to undo.
    for (const auto& category : *source) categories_ << mv::pages::copyOf(*category);
    Redraw();
  });
  loading_ = false;
  setChanged(false);
}

bool pagCategories::ApplyChanges(const QList<Schedule*>& controls) {
  return mv::reportErrors(kModule, "PropertyPage_ApplyChanges", false, [&] {
    // A failure ends the loop: the failing control is put back, those before it keep the new
    // categories, and the page stays changed because setChanged(false) is not reached.
    for (Schedule* control : controls) {
      if (!control) continue;
      // Lives for one turn of the loop, so it ends after this control's rebuild or, on a failure,
      // after its restore.
      mv::pages::RedrawPause pause(*control);
      CCategoryCol* categories = control->Categories();
      // replaceOrRestore puts back the elements only, so the name has to be saved here.
      const QString formerName = categories->Name();
      try {
        mv::pages::replaceOrRestore(*categories, [&] {
          categories->setName(txtCategoryName_->text());
          categories->Clear();
          for (const auto& working : categories_) {
            // Add takes just the name and the colour; copyData brings over the rest of the working
            // copy.
            if (auto category = categories->Add(working->Name(), working->Color()))
              mv::pages::copyData(*working, *category);
          }
          // Sent after the last Add, so that a listener finds the whole new list.
          emit control->propertyChanged(QStringLiteral("Categories"));
        });
      } catch (...) {
        // The elements are already back at this point. ignoreErrors keeps a second failure from
        // taking the place of the one thrown on.
        mv::ignoreErrors([&] { categories->setName(formerName); });
        throw;
      }
    }
    setChanged(false);
    return true;
  });
}

QStringList pagCategories::entryNames() const {
  QStringList names;
  for (const auto& category : categories_) names << category->Name();
  return names;
}

void pagCategories::addEntry(const QString& name) {
  // The new element joins the working list only; a control gets it with the next apply.
  auto category = std::make_shared<CCategoryEl>();
  category->setName(name);
  category->setColor(kNewCategoryColor);
  categories_ << category;
}

void pagCategories::renameEntry(int position, const QString& name) { categories_.at(position)->setName(name); }

void pagCategories::removeEntry(int position) { categories_.removeAt(position); }

void pagCategories::swapEntries(int first, int second) { categories_.swapItemsAt(first, second); }

qint32 pagCategories::maxEntries() const { return CCategoryCol::kMaxCategoryCount; }

QString pagCategories::limitText() const { return CCategoryCol::maxCountError().Description(); }

void pagCategories::EnableControls(int selected) {
  NamedListPage::EnableControls(selected);
  // Also covers a position the list no longer holds, such as 2 when two categories are left.
  const bool any = selected >= 0 && selected < categories_.size();
  cmdColor_->setEnabled(any);
  lblColor_->setEnabled(any);
  picColor_->setColor(any ? std::optional<quint32>(categories_.at(selected)->Color()) : std::nullopt);
}

void pagCategories::chooseColor() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const int selected = selectedPosition();
    if (selected < 0 || selected >= categories_.size()) return;
    const std::optional<quint32> color = mv::pages::askColor(categories_.at(selected)->Color());
    // A cancelled chooser leaves before anything is touched, so the page is not marked changed.
    if (!color) return;
    categories_.at(selected)->setColor(*color);
    picColor_->setColor(*color);
    setChanged(true);
    Redraw();
  });
}
