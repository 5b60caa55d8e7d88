#pragma once

#include <QHash>
#include <QList>
#include <QMimeData>
#include <functional>

// The data object of a drag started by one of our controls. The formats are declared without data
// when the drag starts; a format's data is made by the source only when a target first asks for it
// (a file format saves a temp file, so asking whether it is there must cost nothing), then kept.
class DragMimeData : public QMimeData {
  Q_OBJECT

 public:
  // Makes the data of one format (a DragFormat number); an empty array when it has none.
  using Provider = std::function<QByteArray(int format)>;

  explicit DragMimeData(Provider provider);

  // Offers a format (a DragFormat number) without making its data; unknown numbers are ignored.
  void DeclareFormat(int format);
  // True once the source was asked for the format's data.
  bool IsProduced(int format) const;
  // The source has let go of the drag: from now on every declared format reads empty, and the
  // source is asked nothing more.
  void Retire();

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  Provider provider_;
  QList<int> declared_;
  mutable QHash<int, QByteArray> produced_;
  bool retired_ = false;
};
