#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QDialogButtonBox;
class QTabWidget;
class Schedule;
class SchedulePropertyPage;
class pagCategories;
class pagGeneral;
class pagOtherCategories;
class pagRooms;

// The property dialog of one or more schedule controls, for hosts and designer tools: the pages
// "General", "Rooms", "Categories" and "Other Categories" as tabs, loaded from the first selected
// control, with OK, Cancel and Apply. Apply is enabled while a page holds an edit; it writes every
// changed page into every selected control. OK applies and closes, unless a page refused its
// fields (that page is then shown); Cancel and Esc close without applying. A control destroyed
// while the dialog is open is left out.
class SchedulePropertyPages : public QDialog {
  Q_OBJECT

 public:
  explicit SchedulePropertyPages(const QList<Schedule*>& controls, QWidget* parent = nullptr);
  ~SchedulePropertyPages() override;

  // The selected controls still alive, in order.
  QList<Schedule*> SelectedControls() const;
  // A new selection: every page loads again from its first control; unapplied edits are dropped.
  void setSelectedControls(const QList<Schedule*>& controls);
  // Applies the changed pages; False when one refused (it stays changed and becomes current).
  bool Apply();

  pagGeneral* General() const { return general_; }
  pagRooms* RoomsPage() const { return rooms_; }
  pagCategories* CategoriesPage() const { return categories_; }
  pagOtherCategories* OtherCategoriesPage() const { return otherCategories_; }
  QTabWidget* tabs() const { return tabs_; }
  QDialogButtonBox* buttons() const { return buttons_; }

  void accept() override;

 private:
  void updateApply();

  QList<QPointer<Schedule>> controls_;
  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  pagGeneral* general_;
  pagRooms* rooms_;
  pagCategories* categories_;
  pagOtherCategories* otherCategories_;
  QList<SchedulePropertyPage*> pages_;
};
