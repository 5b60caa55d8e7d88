#pragma once

#include <QString>

class CHTMLExport;
class CHTMLParameters;

// The HTML export of the grid views 0 to 5: one page, or a frame set in a folder (index.htm,
// top.htm, main.htm, bottom.htm, details.htm, madewith.bmp) around the table of the view.
class CHTMLExportNormal {
 public:
  explicit CHTMLExportNormal(CHTMLExport& owner);

  // True once the main page is written. False without writing anything when a file that may not
  // be replaced is in the way; False after an error box when the main page cannot be written.
  bool Build(const CHTMLParameters& parameters);

  // The details page: the appointments grouped by room (views 1 and 4) or by start date.
  QString GenerateDetailPage(const CHTMLParameters& parameters) const;

 private:
  QString GenerateFramePage() const;
  QString GenerateTopFrame(const QString& title) const;
  QString GenerateBottomFrame(const QString& savedOn) const;
  QString pageHeader(const QString& title) const;
  QString pageFooter(const QString& savedOn, bool frames, qint32 tableWidth) const;
  QString footerBlock(const QString& savedOn, bool frames, qint32 tableWidth) const;

  CHTMLExport& owner_;
};
