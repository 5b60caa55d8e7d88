#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class CHTMLParameters;

// One appointment as the export saw it when it started.
struct HtmlItem {
  qint32 position = 0;      // 1-based position in the item collection
  qint32 key = 0;           // UniqueKey
  double startDate = 0;     // whole day count
  qint32 startMinutes = 0;  // minute of the day, seconds dropped
  qint32 length = 0;        // minutes
  bool blackOut = false;
  quint32 backColor = 0;
  quint32 foreColor = 0;
  QString displayText;
  QString subject;
  qint32 roomIndex = 0;  // 1-based position of its room in the room list; 0 when the list lacks it
};

// The state of the control that the writers read, copied once when an export starts so that
// handlers of the progress events cannot change what is written.
struct HtmlSnapshot {
  qint32 viewMode = 0;
  qint32 textDisplay = 0;
  qint32 dayLength = 24;
  qint32 scheduleIncrement = 30;
  double minDate = 0;
  double maxDate = 0;
  quint32 backColor = 0;
  quint32 blackOutColor = 0;
  qint32 timeFormat = 1;
  QString headerDateFormat;
  QString appointmentsSingular;
  qint32 firstSlotMinutes = 0;  // StartTime cut to the whole hour
  qint32 rowHeight = 1;
  qint32 columnWidth = 1;
  qint32 leftMargin = 0;
  QStringList rooms;
  std::vector<HtmlItem> items;
};

// One HTML export: holds the copied state, dispatches by view mode and relays its writers'
// progress as events.
class CHTMLExport : public QObject {
  Q_OBJECT
 public:
  explicit CHTMLExport(HtmlSnapshot snapshot, QObject* parent = nullptr);

  const HtmlSnapshot& state() const { return state_; }

  // False for the views that have no export (6 to 8; the month view shows why); the writer's
  // result in the grid views.
  bool Build(const CHTMLParameters& parameters);

  // 2005-03-05.htm for 5 March 2005.
  static QString GetFileNameFromDate(double date);
  // CR LF, then lone CR, then lone LF become "<br>".
  static QString ReplaceLineBreaks(const QString& text);
  // "<", ">", "&" and the double quote as entities; the rest as it is.
  static QString FormatHTML(const QString& text);
  // RRGGBB of a 0x00BBGGRR colour; a system colour (above 0xFFFFFF) has no such text and fails.
  static QString GetHTMLColor(quint32 color);
  // The 136 x 15 badge the frame set links to as "madewith.bmp".
  static QImage FooterPicture();

 signals:
  void HTMLStart();
  void HTMLPercentDone(qint32 lPercent);
  void HTMLDone();

 private:
  HtmlSnapshot state_;
};
