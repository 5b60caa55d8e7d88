#pragma once

#include <memory>

#include "mvschedule/grid/surface/pages/NamedListPage.h"

class CCategoryEl;
class QLabel;
class QLineEdit;
class QPushButton;
namespace mv::pages {
class ColorSwatch;
}

// The "Categories" page: the display name of the control's categories, and the categories in
// order with their colours, edited on copies of the whole categories so that an apply keeps each
// one's Id and ItemData. The colour chooser goes through the prompt service. Failures are shown
// under "pagCategories".
class pagCategories : public NamedListPage {
  Q_OBJECT

 public:
  explicit pagCategories(QWidget* parent = nullptr);

  // Copies the first control's categories and their display name.
  void SelectionChanged(const QList<Schedule*>& controls) override;
  // For each control, with its drawing paused: the display name, then its categories cleared and
  // the working ones added in order with their colours and data; the control is told that
  // Categories changed. A control where that fails gets its own name and categories back.
  bool ApplyChanges(const QList<Schedule*>& controls) override;
  QSize designSize() const override;

  const QList<std::shared_ptr<CCategoryEl>>& WorkingCategories() const { return categories_; }

 protected:
  QStringList entryNames() const override;
  void addEntry(const QString& name) override;
  void renameEntry(int position, const QString& name) override;
  void removeEntry(int position) override;
  void swapEntries(int first, int second) override;
  void EnableControls(int selected) override;
  qint32 maxEntries() const override;
  QString limitText() const override;

 private:
  void chooseColor();

  QList<std::shared_ptr<CCategoryEl>> categories_;
  QLineEdit* txtCategoryName_;
  QPushButton* cmdColor_;
  QLabel* lblColor_;
  mv::pages::ColorSwatch* picColor_;
  bool loading_ = false;
};
