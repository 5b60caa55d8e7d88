#pragma once

#include <QDateTime>
#include <QLineEdit>
#include <optional>

namespace kestavo {

// A date, or a date and time, typed as text; it may be empty. What the user types is read in the
// usual short forms and shown again in one fixed form once editing ends; a text that reads as no
// date stays as typed and has no value.
class DateField : public QLineEdit {
  Q_OBJECT

 public:
  enum class Kind { Date, DateTime };

  explicit DateField(Kind kind, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  // The value of the text; nullopt for an empty text or one that is no date. A Date field's time
  // is midnight.
  std::optional<QDateTime> value() const;
  QDate date() const;
  // Shows the value in the fixed form; an invalid value empties the field.
  void setValue(const QDateTime& value);
  void setDate(const QDate& date);

  // The fixed forms: the system's short date with a four-digit year, and for a date and time
  // that followed by a blank and "hh:mm AM/PM".
  static QString dateFormat();
  static QString dateTimeFormat();
  // Reads a date (and time) from the text; nullopt when it holds none.
  static std::optional<QDateTime> parse(const QString& text, Kind kind);

 private:
  void normalise();

  Kind kind_;
};

}  // namespace kestavo
