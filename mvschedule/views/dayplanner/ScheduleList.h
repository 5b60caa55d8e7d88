#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "mvschedule/grid/surface/DayPlannerEvents.h"
#include "mvschedule/grid/surface/HostedViews.h"
#include "mvschedule/model/appointments/CListBoxCol.h"
#include "mvschedule/model/common/CDirtyCache.h"

class CConflictCol;
template <class Box>
class ItemTextBox;
class PlannerDrag;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
namespace mv {
class ClockTimer;
class PropertyBag;
}  // namespace mv

// The day planner: one day drawn as an open binder, the day's time rows (and a row per appointment
// that shares a time) on the left page, the selected appointment's notes on the right. It works on
// its host's appointment collection and raises its events to the host. Settings are reached by
// name (Setting / setSetting); the checked ones (dates, StartTime, DayLength) also have typed
// setters that raise MvError and leave the stored value alone on a refused value.
class ScheduleList : public QWidget, public HostedDayPlanner {
  Q_OBJECT

 public:
  explicit ScheduleList(QWidget* parent = nullptr);
  ~ScheduleList() override;

  // ---- HostedDayPlanner ----
  QWidget* widget() override { return this; }
  // Unknown names are ignored; a refused value raises MvError.
  void setSetting(const char* name, const QVariant& value) override;
  void SetMinMaxDate(double minDate, double maxDate) override;
  void Refresh() override;
  // Both boxes, the text's and the notes'.
  void storeOpenBox() override;
  void setCollections(CScheduleCol* items, CRoomCol* rooms, CScheduleAreaCol* noDropAreas) override;
  std::shared_ptr<CScheduleEl> SelectedItem() const override;
  void setSelectedItem(const std::shared_ptr<CScheduleEl>& item) override;
  CDirtyCache& DirtyCache() override { return dirtyCache_; }
  void ScrollDown() override { ScrollDownBy(false); }
  void ScrollUp() override { ScrollUpBy(false); }
  double DisplayDate() const override;
  void setDisplayDate(double date) override;
  double SelectorStartTime() const override;
  void setSelectorStartTime(double time) override;
  qint32 TopRow() const override;
  qint32 GetVisibleRowCount() override;
  double GetTimeFromCor(qint32 y) override;
  void setTopTime(double time) override;
  DayPlannerEvents* events() override { return events_; }
  // One page per day from MinDate to MaxDate and the five pictures, into the folder FileName (with
  // UseFrames only). Texts from the schedule are escaped; with Overwrite off nothing is written
  // when a file of the export exists; links and folders in the way are never replaced.
  bool ExportHTML(const CHTMLParameters& parameters, qint32 textDisplay, CHTMLExport& events) override;
  // The planner has no printed form: says "Printing for his viewmode has not been implemented!"
  // and prints nothing (False).
  bool GoPrint(double dtStartDate, double dtEndDate, double dtStartTime, double dtEndTime,
               CPrinterParameter& oPrinterParameters, CPrint* engine, CPrinterCol& printers) override;
  // The export's pictures: 0 ring, 1 left corner, 2 right corner, 3 binder line, 4 one pixel; else null.
  QImage GetHTMLImage(int index) const;

  // ---- Settings ----
  // The getter's answer: AllowCopy and AllowInterWindowDrop combined with AllowMove, DayLength at
  // least 1, StartTime in whole minutes, DisplayDate its date part. Unknown names: empty.
  QVariant Setting(const char* name) const;
  // The value as stored.
  QVariant StoredSetting(const char* name) const;
  QFont Font() const { return font_; }
  // Header fonts: 0 date, 1 day, 2 title, 3 subtitle.
  QFont HeaderFont(int which) const { return headerFonts_[which]; }
  void setHeaderFont(int which, const QFont& font);

  // Checked setters (errors 0x80040191, 0x80040193, 0x800401A4, 0x80040190, 0x80040192, 9, 0x80040195).
  void setMinDate(double date);
  void setMaxDate(double date);
  double MinDate() const { return minDate_; }
  double MaxDate() const { return maxDate_; }
  void setStartTime(double time);
  void setDayLength(qint32 hours);
  double TopTime() const;

  // ---- Rows and layout ----
  const CListBoxCol& DisplayItems() const { return rows_; }
  std::shared_ptr<CListBoxEl> SelectedDisplayItem() const { return selectedRow_; }
  // Selects the row (none clears) and raises SelectedItemChange; an open edit is committed first.
  void setSelectedDisplayItem(const std::shared_ptr<CListBoxEl>& row);
  void ReloadDisplayItems();
  QString FormatTime(double startTime, qint32 minutes) const;
  // The footer text ("d/n" from the start and to the end of the year), empty without the day of the year.
  QString FooterText() const;
  // The week text left of it ("w: 12", the caption and the week of the shown day), empty without
  // the week margin.
  QString WeekText() const;
  std::shared_ptr<CListBoxEl> GetDisplayItemFromCor(qint32 x, qint32 y);
  qint32 DayItemCount() const { return dayItemCount_; }
  int PageWidth() const;
  int ItemHeight();
  int ClientTop();
  int ClientHeight();
  int VisibleRows();
  QRect NotesRect() const { return notesRect_; }
  QRect LeftCorner() const { return leftCorner_; }
  QRect RightCorner() const { return rightCorner_; }
  QWidget* surface() const { return surface_; }
  QScrollBar* scrollBar() const { return vScroll_; }
  QLineEdit* textBox() const { return txtBox_; }
  QPlainTextEdit* notesBox() const { return txtBoxMulti_; }
  // The picture as drawn by the last redraw, and one drawn afresh at a pixel density.
  const QImage& canvas() const { return canvas_; }
  QImage picture(qreal dpr);

  // ---- Commands ----
  void ScrollUpBy(bool allTheWay);
  void ScrollDownBy(bool allTheWay);
  void EditNotes();
  void StartEditBox();
  void SaveDisplayText();
  void GoAddEdit(const std::shared_ptr<CListBoxEl>& row);
  std::shared_ptr<CScheduleEl> MakeDefaultAppt(const std::shared_ptr<CListBoxEl>& row, qint32 length);
  // The same with a step that fills the new appointment from its source (a dropped contact)
  // before the editor opens.
  std::shared_ptr<CScheduleEl> MakeDefaultAppt(const std::shared_ptr<CListBoxEl>& row, qint32 length,
                                               const std::function<void(CScheduleEl&)>& fromSource);
  bool IsEditing() const;

  // ---- Drag and drop (PlannerDrag.cpp) ----
  // The drag-data encoding of a text, as every drag source of the library writes it.
  QByteArray CreateByteArray(const QString& text) const;
  // The private format of drags of other objects that carry a length.
  qint32 OLEDragFormat() const;
  // The drawing surface, which stands for the window handle (the host's tooltip attaches to it);
  // a widget, as the other controls hand theirs, so asking makes no native window.
  QWidget* hwnd() const { return surface_; }
  // The overlap groups of the appointments shown; none without them.
  CConflictCol* Conflicts() const;
  // Lets go of the collections, the rows and the selection.
  void CleanUp();
  PlannerDrag& drag() const { return *drag_; }
  // The four header fonts by name (the resize step sets their sizes by width).
  QFont HeaderDateFont() const { return headerFonts_[0]; }
  void setHeaderDateFont(const QFont& font) { setHeaderFont(0, font); }
  QFont HeaderDayFont() const { return headerFonts_[1]; }
  void setHeaderDayFont(const QFont& font) { setHeaderFont(1, font); }
  QFont HeaderTitleFont() const { return headerFonts_[2]; }
  void setHeaderTitleFont(const QFont& font) { setHeaderFont(2, font); }
  QFont HeaderSubTitleFont() const { return headerFonts_[3]; }
  void setHeaderSubTitleFont(const QFont& font) { setHeaderFont(3, font); }

  // ---- Stored properties ----
  void ReadProperties(const mv::PropertyBag& bag);
  void WriteProperties(mv::PropertyBag& bag) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class PlannerSurface;
  friend class PlannerDrag;
  // Cached metrics, recomputed while a flag of the control's CDirtyCache is set or the height changed.
  struct Metrics {
    int itemHeight = 0;
    int titleHeight = 0;
    int subTitleHeight = 0;
    int dateHeight = 0;
    int headerMain = 0;
    int headerSub = 0;
    int clientTop = 0;
    int clientHeight = 0;
    int footerHeight = 0;
    int height = -1;
  };
  void applyTableSetting(int row, const QVariant& value);
  void setZoom(qint32 zoom);
  void setFontSetting(const QFont& font);
  void setTopRow(qint32 row);
  void showItem(const std::shared_ptr<CListBoxEl>& row);
  void setupScroll();
  void scrollChanged(int value);
  void pageTurnStep();
  void editTimerFired();
  void hideEditors();
  void itemsChanged();
  // The selection moved without ending an edit (the rows are being rebuilt).
  void selectRow(const std::shared_ptr<CListBoxEl>& row);
  // Asks the host to open the appointment where it stands now (AllowEdit, no edit open); one no
  // longer in the collection opens nothing.
  void openItem(const std::shared_ptr<CScheduleEl>& item);
  // The row of that time an add was made on: the one showing its item, else a free one, else the first.
  std::shared_ptr<CListBoxEl> addedRow(double rowTime, const CScheduleEl& item) const;
  bool flag(const char* name) const;
  qint32 number(const char* name) const;
  QColor color(const char* name) const;
  int startMinutes() const;
  int incrementMinutes() const;
  int textHeight(const QFont& font);
  QString dayPage(qint32 textDisplay, const QString& previous, const QString& next);
  void ensureMetrics();
  // The drawn-rectangle placeholder of an appointment that is not on the page.
  static void placeOffPage(CScheduleEl& item);
  int rightPageLeft() const;
  // Just below the last whole row the client height holds. The strip left down to the bottom line
  // (ClientTop + ClientHeight) holds no row.
  int rowsBottom();
  // Whether the row, as laid out last, lies whole between ClientTop and rowsBottom: only such a
  // row is drawn, and only such a row answers a hit test.
  bool rowOnPage(const CListBoxEl& row);

  // Drawing, into the picture.
  void paintAll(QPainter& p, const QSize& size);
  void drawItem(QPainter& p, CListBoxEl& row, bool highlight);
  void drawNotes(QPainter& p, const CListBoxEl* row);
  void drawHeaderLeft(QPainter& p);
  void drawHeaderRight(QPainter& p);
  void drawFooter(QPainter& p);
  void drawBinders(QPainter& p);
  void repaintSelection(const std::shared_ptr<CListBoxEl>& previous);

  // Surface input.
  void pressed(QMouseEvent* event);
  void released(QMouseEvent* event);
  void moved(QMouseEvent* event);
  void doubleClicked(QMouseEvent* event);
  bool keyPressed(QKeyEvent* event);
  void keyReleased(QKeyEvent* event);
  bool editorKey(QObject* editor, QKeyEvent* event);

  DayPlannerEvents* events_;
  QHash<QByteArray, QVariant> values_;
  QFont font_;
  QFont headerFonts_[4];
  CDirtyCache dirtyCache_;
  std::unique_ptr<Metrics> metrics_;
  CScheduleCol* items_ = nullptr;
  CRoomCol* rooms_ = nullptr;
  std::vector<QMetaObject::Connection> itemConnections_;
  CListBoxCol rows_;
  std::shared_ptr<CListBoxEl> selectedRow_;
  double displayDate_ = 0;
  double minDate_ = 37257;
  double maxDate_ = 37621;
  qint32 dayItemCount_ = 0;
  QString dayNameFormat_ = QStringLiteral("dddd");
  QRect notesRect_;
  QRect leftCorner_;
  QRect rightCorner_;
  QRect dayNumberRect_;
  QRect dayNameRect_;
  QImage canvas_;
  bool refreshSuspended_ = false;
  bool inEnabledSetter_ = false;
  bool reselectGuard_ = false;
  bool restoreGuard_ = false;
  int lastScroll_ = 0;

  // Pointer bookkeeping.
  QPoint pressPoint_;
  QPoint mousePoint_;
  qint16 releaseButton_ = 0;
  qint16 releaseShift_ = 0;
  bool doubleClicked_ = false;
  bool releaseAfterDblClick_ = false;

  QWidget* surface_;
  QScrollBar* vScroll_;
  QLineEdit* txtBox_;
  QPlainTextEdit* txtBoxMulti_;
  // The in-place edits of the two boxes: the appointment each edits (the text box's also while it
  // waits for its delay).
  std::unique_ptr<ItemTextBox<QLineEdit>> text_;
  std::unique_ptr<ItemTextBox<QPlainTextEdit>> notes_;
  mv::ClockTimer* pageTimer_;
  mv::ClockTimer* editTimer_;
  // Drag and drop; a child of the control.
  PlannerDrag* drag_ = nullptr;
};

// Makes a ScheduleList the day planner of every Schedule created from now on (done once when the
// library loads).
void installDayPlanner();
