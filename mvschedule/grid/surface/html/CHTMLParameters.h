#pragma once

#include <QObject>
#include <QString>

// The options of one Schedule::ExportHTML, made by the host (ProgID "Dozevovid.CHTMLParameters").
// Every member is a stored value without checks.
class CHTMLParameters : public QObject {
  Q_OBJECT
  // Background of the details page (0xFFFFCC, a pale yellow).
  Q_PROPERTY(quint32 DetailWindowBackColor READ DetailWindowBackColor WRITE setDetailWindowBackColor)
  // Text colour of the details page (0, black).
  Q_PROPERTY(quint32 DetailWindowForeColor READ DetailWindowForeColor WRITE setDetailWindowForeColor)
  // A frame set written into the folder FileName (True); False writes the one page FileName.
  Q_PROPERTY(bool UseFrames READ UseFrames WRITE setUseFrames)
  // The title of the page or of the title frame (empty: none on a single page).
  Q_PROPERTY(QString PageTitle READ PageTitle WRITE setPageTitle)
  // The host's own HTML, written unchanged after the page header (empty).
  Q_PROPERTY(QString HTMLHeader READ HTMLHeader WRITE setHTMLHeader)
  // The host's own HTML, written unchanged after the table (empty).
  Q_PROPERTY(QString HTMLFooter READ HTMLFooter WRITE setHTMLFooter)
  // The table alone, without page header, HTMLHeader, HTMLFooter and page footer (False).
  Q_PROPERTY(bool TableOnly READ TableOnly WRITE setTableOnly)
  // The single page's file, or with UseFrames the folder of the frame set (empty).
  Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
  // Existing files may be replaced (False: an existing file ends the export unchanged).
  Q_PROPERTY(bool Overwrite READ Overwrite WRITE setOverwrite)

 public:
  static constexpr char kProgId[] = "Dozevovid.CHTMLParameters";

  explicit CHTMLParameters(QObject* parent = nullptr);

  quint32 DetailWindowBackColor() const { return detailWindowBackColor_; }
  void setDetailWindowBackColor(quint32 value) { detailWindowBackColor_ = value; }
  quint32 DetailWindowForeColor() const { return detailWindowForeColor_; }
  void setDetailWindowForeColor(quint32 value) { detailWindowForeColor_ = value; }
  bool UseFrames() const { return useFrames_; }
  void setUseFrames(bool value) { useFrames_ = value; }
  QString PageTitle() const { return pageTitle_; }
  void setPageTitle(const QString& value) { pageTitle_ = value; }
  QString HTMLHeader() const { return htmlHeader_; }
  void setHTMLHeader(const QString& value) { htmlHeader_ = value; }
  QString HTMLFooter() const { return htmlFooter_; }
  void setHTMLFooter(const QString& value) { htmlFooter_ = value; }
  bool TableOnly() const { return tableOnly_; }
  void setTableOnly(bool value) { tableOnly_ = value; }
  QString FileName() const { return fileName_; }
  void setFileName(const QString& value) { fileName_ = value; }
  bool Overwrite() const { return overwrite_; }
  void setOverwrite(bool value) { overwrite_ = value; }

 private:
  quint32 detailWindowBackColor_ = 0xFFFFCC;
  quint32 detailWindowForeColor_ = 0;
  bool useFrames_ = true;
  QString pageTitle_;
  QString htmlHeader_;
  QString htmlFooter_;
  bool tableOnly_ = false;
  QString fileName_;
  bool overwrite_ = false;
};
