#pragma once

#include <QListWidget>
#include <QStringList>

// The "Files" tab's list of an appointment's attached files: one icon per file, named without its
// folder, with the full name as tool tip and data. Files dropped from the desktop are offered as
// filesDropped; an entry dragged out carries its file as a file list. Delete removes the selected
// entry (removeRequested), Enter or a double-click asks to open it (openRequested).
class AttachedFileList : public QListWidget {
  Q_OBJECT

 public:
  explicit AttachedFileList(QWidget* parent = nullptr);

  // The full name of an entry.
  static QString fileName(const QListWidgetItem* item);

 signals:
  void filesDropped(const QStringList& paths);
  void removeRequested(int row);
  void openRequested(int row);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void keyPressEvent(QKeyEvent* event) override;
  QStringList mimeTypes() const override;

 private:
  static QStringList localFiles(const QMimeData* data);
  void acceptFiles(QDropEvent* event) const;
};
