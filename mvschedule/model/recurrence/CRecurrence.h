#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mvschedule/model/recurrence/CRecurrenceDay.h"
#include "mvschedule/model/recurrence/CRecurrenceMonth.h"
#include "mvschedule/model/recurrence/CRecurrenceWeek.h"

enum RecurrenceIntervalConstants : qint32 { ricDaily = 1, ricWeekly = 2, ricMonthly = 3 };
enum RecurrenceEndConstants : qint32 { recNoEnd = 1, recEndByInterval = 2, recEndByDate = 3 };

// How an appointment repeats: daily, weekly or monthly, from a start date, with no end, for a
// number of occurrences or up to an end date. The item collection turns a pattern into items
// (CScheduleCol::AddRecurrence); the pattern keeps only the last occurrence it produced.
class CRecurrence : public QObject {
  Q_OBJECT

 public:
  explicit CRecurrence(QObject* parent = nullptr);
  ~CRecurrence() override;

  // True: an expansion computes the occurrences and adds none. Default False.
  bool CheckOnly() const { return checkOnly_; }
  void setCheckOnly(bool value) { checkOnly_ = value; }

  // The pattern as XML text; empty text when writing fails.
  QString ExportXML() const;
  // Reads a pattern written by ExportXML (dates also in the older locale text). Blank text gives
  // False and changes nothing; an unreadable value, here or inside a part, shows the error box and
  // gives False, leaving the pattern and its parts as they were. A read that changed what the
  // editor shows raises GoRefresh once.
  bool ImportXML(const QString& sXML);

  // Date of the last occurrence the last expansion produced; 0 until one did.
  double LastCreateDate() const { return lastCreateDate_; }
  void setLastCreateDate(double value) { lastCreateDate_ = value; }
  // Series (GroupId) of that occurrence; empty until one was produced.
  QString LastCreateGroupId() const { return lastCreateGroupId_; }
  void setLastCreateGroupId(const QString& value) { lastCreateGroupId_ = value; }

  // Occurrences for EndType recEndByInterval. Default 0 (which produces none); stored unchanged.
  qint32 EndIterations() const { return endIterations_; }
  void setEndIterations(qint32 value) { endIterations_ = value; }

  // Last day for EndType recEndByDate, whole day. Default today plus one year; a day before
  // StartDate becomes StartDate plus one year.
  double EndDate() const { return endDate_; }
  void setEndDate(double value);

  // The three parts; only the one RecurrenceInterval selects is used. Never null.
  std::shared_ptr<CRecurrenceDay> RecurrenceDay() const { return day_; }
  std::shared_ptr<CRecurrenceWeek> RecurrenceWeek() const { return week_; }
  std::shared_ptr<CRecurrenceMonth> RecurrenceMonth() const { return month_; }

  // Daily and monthly parts are always valid; weekly needs at least one day flag; an unknown
  // interval counts as valid.
  bool IsValid() const;

  // ricDaily (default), ricWeekly, ricMonthly; stored unchanged.
  qint32 RecurrenceInterval() const { return recurrenceInterval_; }
  void setRecurrenceInterval(qint32 value);

  // First day the pattern may produce, whole day. Default today; a start after EndDate moves
  // EndDate to the start plus one year.
  double StartDate() const { return startDate_; }
  void setStartDate(double value);

  // recNoEnd (default), recEndByInterval, recEndByDate; stored unchanged.
  qint32 EndType() const { return endType_; }
  void setEndType(qint32 value);

  // Raised by the parts when one of their values changed.
  void notifyRefresh() { emit GoRefresh(); }

 signals:
  // A value of the pattern or of one of its parts changed.
  void GoRefresh();

 private:
  // ImportXML's reading, straight into this pattern; false (after the error box) when a value does
  // not read.
  bool readXml(const QString& sXML);
  // Every value of the other pattern and its parts, without events.
  void copyValues(const CRecurrence& other);

  double startDate_ = 0;
  double endDate_ = 0;
  qint32 recurrenceInterval_ = ricDaily;
  qint32 endType_ = recNoEnd;
  qint32 endIterations_ = 0;
  bool checkOnly_ = false;
  double lastCreateDate_ = 0;
  QString lastCreateGroupId_;
  std::shared_ptr<CRecurrenceDay> day_;
  std::shared_ptr<CRecurrenceWeek> week_;
  std::shared_ptr<CRecurrenceMonth> month_;
};
