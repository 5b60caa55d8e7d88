// The property bag of the Schedule control: one table of keys in their reading order, each with
// its default and how it is read and written; then the rooms, categories and category groups.
#include "mvschedule/grid/surface/SchedulePropertyBag.h"

#include <QBuffer>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/print/Printers.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/DrawingGlobals.h"
#include "platform/ErrorBox.h"
#include "platform/ErrorBoxBatch.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace {

// Builds the error and leaves the throw to the caller. The key goes into the text so that the box
// shown by BagReader::report tells which value failed.
mv::MvError typeMismatch(const QString& key) {
  return mv::MvError(13, QStringLiteral("Type mismatch: the value of \"%1\" does not read.").arg(key));
}

// ---- Values between the bag and the settings ----

template <class T>
QVariant toBag(const T& value) {
  // Enums go into the bag as plain 32-bit numbers, which is the form the last branch of fromBag
  // reads back. Colours become uint, so 0x8000000F is stored as a large positive number and not as
  // a negative one.
  if constexpr (std::is_enum_v<T>)
    return QVariant(static_cast<qint32>(value));
  else if constexpr (std::is_same_v<T, quint32>)
    return QVariant(static_cast<uint>(value));
  else
    return QVariant::fromValue(value);
}

// Takes a real bool, the words True and False in either case with blanks around them, or a number.
// Anything else throws, so that BagReader can report it and use the default instead of quietly
// reading false.
bool boolFromBag(const QVariant& value, const QString& key) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  }
  // Text that is neither word comes here too and is tried as a number: "0" gives false, "-1" gives
  // true, and "maybe" throws.
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw typeMismatch(key);
  return number != 0;
}

// The target type picks the branch at compile time. Each branch throws typeMismatch when the value
// does not convert, and BagReader::apply relies on that: a silently returned zero would be taken
// for a value really found in the bag.
template <class T>
T fromBag(const QVariant& value, const QString& key) {
  bool ok = true;
  if constexpr (std::is_same_v<T, bool>) {
    return boolFromBag(value, key);
  } else if constexpr (std::is_same_v<T, QString>) {
    // This asks whether the held type has a text form, so a number found under a text key is
    // accepted and read as its digits.
    if (!value.canConvert<QString>()) throw typeMismatch(key);
    return value.toString();
  } else if constexpr (std::is_same_v<T, double>) {
    const double result = value.toDouble(&ok);
    if (!ok) throw typeMismatch(key);
    return result;
  } else if constexpr (std::is_same_v<T, quint32>) {
    // Colours saved as signed 32-bit numbers (system colours are negative then) read the same.
    const qlonglong result = value.toLongLong(&ok);
    // The range runs from the lowest signed to the highest unsigned 32-bit number, to admit both
    // ways of saving a colour. The cast then wraps negative ones: -2147483633 plus 2^32 is
    // 2147483663, which is 0x8000000F.
    if (!ok || result < INT_MIN || result > UINT_MAX) throw typeMismatch(key);
    return static_cast<quint32>(result);
  } else {
    const qlonglong result = value.toLongLong(&ok);
    // Checked while still 64 bits wide, because the cast below would otherwise wrap: 4294967297
    // would turn into 1 instead of being refused. Enums pass through here as well as integers.
    if (!ok || result < INT_MIN || result > INT_MAX) throw typeMismatch(key);
    return static_cast<T>(result);
  }
}

// A missing picture becomes an empty byte array, the same value picture() gives as its default and
// the one pictureFromBag turns back into a null pixmap.
QByteArray pngOf(const QPixmap& picture) {
  if (picture.isNull()) return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Throwing here makes the whole write fail, and since the values are only staged at that point,
  // the host's bag keeps what it had.
  if (!picture.save(&buffer, "PNG")) throw mv::MvError(481, QStringLiteral("Invalid picture"));
  return bytes;
}

// Accepts no value, a ready pixmap or encoded bytes. The first two return early, so that only a
// byte array reaches the decoder.
QPixmap pictureFromBag(const QVariant& value, const QString& key) {
  if (!value.isValid()) return QPixmap();
  if (value.typeId() == QMetaType::QPixmap) return value.value<QPixmap>();
  if (value.typeId() != QMetaType::QByteArray) throw typeMismatch(key);
  const QByteArray bytes = value.toByteArray();
  QPixmap picture;
  // Empty bytes mean "no picture" and skip the decoder. loadFromData fails on empty data, so
  // without this test each unset icon would be reported as an invalid picture.
  if (!bytes.isEmpty() && !picture.loadFromData(bytes)) throw mv::MvError(481, QStringLiteral("Invalid picture"));
  return picture;
}

// Takes a QFont as it is, or the text form that QFont::fromString understands. An absent key does
// not fail here, because the row's fallback hands over a QFont.
QFont fontFromBag(const QVariant& value, const QString& key) {
  if (value.typeId() == QMetaType::QFont) return value.value<QFont>();
  QFont font;
  if (value.typeId() == QMetaType::QString && font.fromString(value.toString())) return font;
  throw typeMismatch(key);
}

// The start time is kept as "HH:mm"; older bags hold the text the getter gave ("08:00 AM").
QString startTimeText(double time) { return mv::OleDate::toTime(time).toString(QStringLiteral("HH:mm")); }

// Tries the forms in turn: a number, the two 24-hour texts, then the older text through
// Globals::ToDate. Each result passes through a time of day, so a date that came with the value is
// dropped and the setting holds the time alone.
double startTimeFromBag(const QVariant& value, const QString& key) {
  if (value.typeId() != QMetaType::QString)
    return mv::OleDate::fromTime(mv::OleDate::toTime(fromBag<double>(value, key)));
  const QString text = value.toString().trimmed();
  // QTime wants the whole text to fit the format. "08:30" fits the first, "08:30:15" the second,
  // and "08:00 AM" neither, so that one goes on to Globals::ToDate.
  for (const QString& format : {QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss")}) {
    const QTime time = QTime::fromString(text, format);
    if (time.isValid()) return mv::OleDate::fromTime(time);
  }
  const std::optional<double> old = Globals::ToDate(text);
  if (!old) throw typeMismatch(key);
  return mv::OleDate::fromTime(mv::OleDate::toTime(*old));
}

// ---- The table ----

// One key of the bag: its default, what reading does with the value found (or the default), and
// the value writing stores. Rows without a reader or a writer take part in one direction only.
struct BagRow {
  QString key;
  // A function and not a value, because some defaults depend on the control: the fonts start from
  // the widget's own font, and RowHeight from the size of a font read earlier. It is called anew
  // for each read and each write.
  std::function<QVariant(const ScheduleContext&)> fallback;
  std::function<void(ScheduleContext&, const QVariant&)> read;
  // Null in the first two "Enabled" rows, which is how write() comes to store that key once.
  std::function<QVariant(const ScheduleContext&)> value;
  // Reading's default where it differs from writing's.
  std::function<QVariant(const ScheduleContext&)> readFallback = {};
};

// The default is converted once, when the row is built, and has the same form as a written value.
// An enum default is therefore held as its number.
template <class T>
std::function<QVariant(const ScheduleContext&)> constant(T value) {
  return [v = toBag(value)](const ScheduleContext&) { return v; };
}

// The id is kept and the text looked up at each call. The table is built a single time, so a
// string fetched at that moment would stay fixed from then on.
std::function<QVariant(const ScheduleContext&)> text(int id) {
  return [id](const ScheduleContext&) { return QVariant(ResText(id)); };
}

// Stored as read; written as the getter of the property of that name answers.
template <class T>
BagRow stored(const char* key, T ScheduleSettings::*field, std::function<QVariant(const ScheduleContext&)> fallback,
              const char* property = nullptr) {
  // The name must be a Qt property of Schedule. QObject::property answers an unknown name with an
  // invalid variant, which would be written as a default-made T with no error raised. Pass
  // property when the key is spelled differently from it.
  const QByteArray name(property ? property : key);
  return {QString::fromLatin1(key), std::move(fallback),
          [field, key = QString::fromLatin1(key)](ScheduleContext& d, const QVariant& v) {
            // Goes straight into the settings field, so no setter runs and nothing reacts to the
            // new value here. Settings that need a reaction use throughSetter or are applied in
            // read() after the table.
            d.settings.*field = fromBag<T>(v, key);
          },
          [name](const ScheduleContext& d) { return toBag(d.q.property(name.constData()).template value<T>()); }};
}

// The plain-value form. The constraint sends callables, such as text(342) or the lambda of
// RowHeight, to the overload above; without it they would match here as well and be taken for
// values.
template <class T, class D>
requires(!std::is_invocable_v<D, const ScheduleContext&>) BagRow
    stored(const char* key, T ScheduleSettings::*field, D fallback, const char* property = nullptr) {
  // T(fallback) first gives the default the type of the field, so that it is stored in the same
  // form as the values that writing produces.
  return stored(key, field, constant(T(fallback)), property);
}

// Given to the property's setter.
template <class T>
BagRow throughSetter(const char* key, void (Schedule::*setter)(T), T fallback) {
  // For settings whose change has effects beyond the field. The setter may take its argument by
  // reference, hence the decay to a plain type. The writing lambda keeps the bare key pointer, so
  // key has to be a string literal or something else that outlives the table.
  return {QString::fromLatin1(key), constant(fallback),
          [setter, key = QString::fromLatin1(key)](ScheduleContext& d, const QVariant& v) {
            (d.q.*setter)(fromBag<std::decay_t<T>>(v, key));
          },
          [key](const ScheduleContext& d) { return toBag(d.q.property(key).template value<std::decay_t<T>>()); }};
}

// Copies the font the widget has at the time of the call, so the default follows the surroundings
// and may differ between reading and writing.
QFont defaultFont(const ScheduleContext& d, bool bold, qint32 size) {
  const QFont ambient = d.q.font();
  return CloneFont(&ambient, bold, size);
}

// Written at its base size; the size read becomes the base size again.
BagRow font(const char* key, FontRole role, bool bold, qint32 size) {
  return {QString::fromLatin1(key),
          [bold, size](const ScheduleContext& d) { return QVariant(defaultFont(d, bold, size)); },
          [role, key = QString::fromLatin1(key)](ScheduleContext& d, const QVariant& v) {
            d.setFont(role, fontFromBag(v, key));
          },
          [role](const ScheduleContext& d) {
            // Works on a copy because the font in use may be zoomed. Zoom has a key of its own, so
            // a zoomed size in the bag would be zoomed again at the next reading.
            QFont unzoomed = d.font(role);
            // setPointSize needs a size above zero, so a base size not yet set is raised to 1.
            unzoomed.setPointSize(std::max(d.fonts[static_cast<int>(role)].baseSize, 1));
            return QVariant(unzoomed);
          }};
}

// The pixmap read is stored directly. Writing gets it through the property of the same name and
// encodes it as PNG, so the bag holds bytes and not a pixmap object.
BagRow picture(const char* key, QPixmap ScheduleSettings::*field) {
  return {QString::fromLatin1(key), constant(QByteArray()),
          [field, key = QString::fromLatin1(key)](ScheduleContext& d, const QVariant& v) {
            d.settings.*field = pictureFromBag(v, key);
          },
          [name = QByteArray(key)](const ScheduleContext& d) {
            return QVariant(pngOf(d.q.property(name.constData()).value<QPixmap>()));
          }};
}

using S = ScheduleSettings;
// System colours have the top bit set. Saved as signed numbers they come back negative, which is
// the case fromBag<quint32> makes room for.
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kButtonText = 0x80000012;

// The keys in reading order. Writing follows the same order; "Enabled", read three times, is
// written once, at its third place.
const std::vector<BagRow>& bagRows() {
  // Built on the first call and then shared by every Schedule. That works because a row holds no
  // control of its own: each function is given the context it works on.
  static const std::vector<BagRow> rows = [] {
    std::vector<BagRow> r;
    // This font has to be read before RowHeight, whose default is computed from its base size.
    // Moving it below that row would change the default.
    r.push_back(font("Font", FontRole::Font, false, 0));
    r.push_back(font("TimeFont", FontRole::TimeFont, true, 12));
    r.push_back(font("DayRoomFont", FontRole::DayRoomFont, false, 0));
    r.push_back(font("CategoryFont", FontRole::CategoryFont, false, 0));
    r.push_back(font("ProviderFont", FontRole::ProviderFont, false, 0));
    // Three rows read the same key for three effects. This one calls the QWidget version by its
    // qualified name, the next goes through Schedule's own call, and the last, further down, fills
    // the settings field. The null writers here keep the key from being written more than once.
    r.push_back({"Enabled", constant(true),
                 [](ScheduleContext& d, const QVariant& v) { d.q.QWidget::setEnabled(fromBag<bool>(v, "Enabled")); },
                 nullptr});
    r.push_back({"Enabled", constant(true),
                 [](ScheduleContext& d, const QVariant& v) { d.q.setEnabled(fromBag<bool>(v, "Enabled")); }, nullptr});
    // Reading and writing use different defaults here. A bag without the key leaves the current
    // setting alone, so a control that has it switched on stays that way, while writing still
    // passes false as the default.
    BagRow dynamicScroll = stored("DynamicScroll", &S::DynamicScroll, false);
    dynamicScroll.readFallback = [](const ScheduleContext& d) { return QVariant(d.settings.DynamicScroll); };
    r.push_back(dynamicScroll);
    r.push_back(stored("ShowProviderAvailableTime", &S::ShowProviderAvailableTime, true));
    r.push_back(stored("ShowProviderScheduledTime", &S::ShowProviderScheduledTime, true));
    r.push_back(stored("AllowCopy", &S::AllowCopy, true));
    r.push_back(stored("AllowDelete", &S::AllowDelete, true));
    r.push_back(stored("AllowEdit", &S::AllowEdit, true));
    r.push_back(stored("ColumnWidth", &S::ColumnWidth, 60));
    r.push_back(stored("DayLength", &S::DayLength, 24));
    // Written from the setting itself and not from the property, whose getter answers with display
    // text. The "HH:mm" form is the first one startTimeFromBag tries.
    r.push_back({"StartTime", constant(QStringLiteral("00:00")),
                 [](ScheduleContext& d, const QVariant& v) { d.settings.StartTime = startTimeFromBag(v, "StartTime"); },
                 [](const ScheduleContext& d) { return QVariant(startTimeText(d.settings.StartTime)); }});
    // Read and written on the settings field directly, without the property. The value travels as
    // a plain number, in the same form as the default of 30.
    r.push_back({"ScheduleIncrement", constant(30),
                 [](ScheduleContext& d, const QVariant& v) {
                   d.settings.ScheduleIncrement = fromBag<ScheduleIncrementConstants>(v, "ScheduleIncrement");
                 },
                 [](const ScheduleContext& d) { return toBag(d.settings.ScheduleIncrement); }});
    // The third reading of the key, and the one that is written. It fills the settings field,
    // which the two rows above do not touch themselves.
    r.push_back(stored("Enabled", &S::Enabled, true));
    r.push_back(stored("BlackOutColor", &S::BlackOutColor, 0u));
    r.push_back(stored("HiliteBarTop", &S::HiliteBarTop, 0xFF0000u));
    r.push_back(stored("HiliteBarBottom", &S::HiliteBarBottom, 0xC0C0C0u));
    r.push_back(stored("AllowItemResizing", &S::AllowItemResizing, ircBottomRight));
    r.push_back(stored("BackColor", &S::BackColor, 0xC0FFFFu));
    r.push_back(stored("ForeColor", &S::ForeColor, 0u));
    r.push_back(stored("TimeFormat", &S::TimeFormat, Hour12));
    r.push_back(stored("CategoryBar", &S::CategoryBar, true));
    r.push_back(stored("UseOtherCategories", &S::UseOtherCategories, true));
    r.push_back(stored("AutoRedraw", &S::AutoRedraw, true));
    // Twice the unzoomed size of the font read first.
    r.push_back(stored("RowHeight", &S::RowHeight, [](const ScheduleContext& d) {
      // A base size of 9 gives a default of 18. Reading finds the size the "Font" row has just
      // set; writing uses the base size of that moment, so the default moves along with the font.
      return QVariant(2 * d.fonts[static_cast<int>(FontRole::Font)].baseSize);
    }));
    r.push_back(stored("ConflictWarn", &S::ConflictWarn, true));
    r.push_back(stored("AllowAdd", &S::AllowAdd, true));
    r.push_back(stored("AllowMove", &S::AllowMove, true));
    r.push_back(stored("AllowColumnResizing", &S::AllowColumnResizing, true));
    r.push_back(stored("AllowRowResizing", &S::AllowRowResizing, true));
    r.push_back(stored("AllowAddDialog", &S::AllowAddDialog, true));
    r.push_back(stored("PrintPageInfo", &S::PrintPageInfo, true));
    r.push_back(stored("MinDate", &S::MinDate, kDefaultMinDate));
    r.push_back(stored("MaxDate", &S::MaxDate, kDefaultMaxDate));
    r.push_back(stored("HeaderDateFormat", &S::HeaderDateFormat, QStringLiteral("dddd\rdd-mmm-yyyy")));
    r.push_back(stored("DisplayDragTip", &S::DisplayDragTip, true));
    r.push_back(stored("AllowOtherDrops", &S::AllowOtherDrops, false));
    r.push_back(stored("AllowInterWindowDrop", &S::AllowInterWindowDrop, true));
    r.push_back(stored("AllowAddDrag", &S::AllowAddDrag, true));
    r.push_back(stored("SelTab", &S::SelTab, 0));
    r.push_back(stored("TabOrder", &S::TabOrder, tocOrdered));
    // Reading just stores the number. It takes effect at the end of read(), where setZoom is
    // called with it once the fonts are in place.
    r.push_back(stored("Zoom", &S::Zoom, 100));
    r.push_back(stored("AllowEffects", &S::AllowEffects, false));
    r.push_back(stored("DisplayMinutes", &S::DisplayMinutes, mdcFirstOnly));
    r.push_back(stored("AutoColumnFit", &S::AutoColumnFit, false));
    r.push_back(stored("AutoRowFit", &S::AutoRowFit, false));
    r.push_back(stored("NoVertScroll", &S::NoVertScroll, false));
    r.push_back(stored("NoHorzScroll", &S::NoHorzScroll, false));
    r.push_back(stored("GridLines", &S::GridLines, true));
    r.push_back(picture("Background", &S::Background));
    // A second key of CategoryBackColor, one letter's case apart; the later key's value stands.
    r.push_back(stored("CategoryBackcolor", &S::CategoryBackColor, kButtonFace, "CategoryBackColor"));
    r.push_back(stored("AppointmentCategoryBar", &S::AppointmentCategoryBar, true));
    r.push_back(stored("AutoFocus", &S::AutoFocus, true));
    BagRow viewMode = throughSetter("ViewMode", &Schedule::setViewMode, vmcNormalDayTopTimeLeft);
    // The capture copies the old reader before the assignment replaces it, so the new one calls
    // the setter and not itself.
    viewMode.read = [setter = viewMode.read](ScheduleContext& d, const QVariant& v) {
      setter(d, v);
      // Taken from the settings after the setter has run, so it holds the mode really in force and
      // not the raw value. Current and previous mode thus agree once the bag is read.
      d.state.layout.PreviousViewMode = d.settings.ViewMode;
    };
    r.push_back(viewMode);
    r.push_back(stored("MonthEvenBackColor", &S::MonthEvenBackColor, 0xFFFFFFu));
    r.push_back(stored("MonthEvenForeColor", &S::MonthEvenForeColor, 0u));
    r.push_back(stored("MonthOddBackColor", &S::MonthOddBackColor, 0xDEE7EFu));
    r.push_back(stored("MonthOddForeColor", &S::MonthOddForeColor, 0u));
    r.push_back(stored("EventHeaderColor", &S::EventHeaderColor, 0x8000000Cu));
    r.push_back(stored("AllowEventHeader", &S::AllowEventHeader, true));
    r.push_back(stored("AppointmentShape", &S::AppointmentShape, asNormal));
    r.push_back(stored("ToolTipTextDisplay", &S::ToolTipTextDisplay, ttdcDisplayText));
    r.push_back(stored("TextDisplay", &S::TextDisplay, ttdcDisplayText));
    r.push_back(stored("MonthAppointmentEventColor", &S::MonthAppointmentEventColor, 0xBDCFD6u));
    r.push_back(stored("AllowInPlaceEdit", &S::AllowInPlaceEdit, true));
    r.push_back(stored("AllowDblClickAdd", &S::AllowDblClickAdd, true));
    r.push_back(stored("ListDisplayTimeScale", &S::ListDisplayTimeScale, true));
    r.push_back(stored("ListHeaderDateColor", &S::ListHeaderDateColor, 0x800000u));
    r.push_back(stored("ListHeaderDayColor", &S::ListHeaderDayColor, 0u));
    r.push_back(stored("ListHeaderLineColor", &S::ListHeaderLineColor, 0u));
    r.push_back(stored("ListHeaderSubTitleColor", &S::ListHeaderSubTitleColor, 0x0000FFu));
    r.push_back(stored("ListHeaderSubTitleText", &S::ListHeaderSubTitleText, QStringLiteral("Holiday Text")));
    r.push_back(stored("ListHeaderTitleColor", &S::ListHeaderTitleColor, 0x808080u));
    r.push_back(stored("ListHeaderTitleLeftText", &S::ListHeaderTitleLeftText, QStringLiteral("Appts/Events")));
    r.push_back(stored("ListHeaderTitleRightText", &S::ListHeaderTitleRightText, QStringLiteral("To Do List")));
    r.push_back(stored("ListHilightBackColor", &S::ListHilightBackColor, 0xE0E0E0u));
    r.push_back(stored("ListDisplayDoublePage", &S::ListDisplayDoublePage, true));
    r.push_back(stored("MarginColor", &S::MarginColor, kButtonFace));
    r.push_back(stored("AllowDragToFile", &S::AllowDragToFile, false));
    r.push_back(stored("AllowDragFromFile", &S::AllowDragFromFile, false));
    r.push_back(stored("UseUnicode", &S::UseUnicode, false));
    r.push_back(stored("AllowFind", &S::AllowFind, false));
    r.push_back(stored("AutoHilite", &S::AutoHilite, true));
    r.push_back(stored("TabVisible", &S::TabVisible, true));
    r.push_back(stored("EventsFrozen", &S::EventsFrozen, false));
    r.push_back(stored("TimeBackColor", &S::TimeBackColor, kButtonFace));
    r.push_back(stored("TimeForeColor", &S::TimeForeColor, kButtonText));
    r.push_back(stored("TimeAppearance", &S::TimeAppearance, ac3d));
    r.push_back(stored("DayRoomBackColor", &S::DayRoomBackColor, kButtonFace));
    r.push_back(stored("DayRoomForeColor", &S::DayRoomForeColor, kButtonText));
    r.push_back(stored("DayRoomAppearance", &S::DayRoomAppearance, ac3d));
    r.push_back(stored("CategoryBackColor", &S::CategoryBackColor, kButtonFace));
    r.push_back(stored("CategoryForeColor", &S::CategoryForeColor, kButtonText));
    r.push_back(stored("CategoryAppearance", &S::CategoryAppearance, ac3d));
    r.push_back(stored("ProviderBackColor", &S::ProviderBackColor, kButtonFace));
    r.push_back(stored("ProviderForeColor", &S::ProviderForeColor, kButtonText));
    r.push_back(stored("ProviderAppearance", &S::ProviderAppearance, ac3d));
    r.push_back(stored("OtherAreaBackColor", &S::OtherAreaBackColor, kButtonFace));
    r.push_back(stored("CategoryBarWidth", &S::CategoryBarWidth, 5));
    r.push_back(stored("ProviderBarWidth", &S::ProviderBarWidth, 5));
    r.push_back(stored("FirstDayOfWeek", &S::FirstDayOfWeek, 0));
    r.push_back(stored("ToolTipTextBackColor", &S::ToolTipTextBackColor, 0x80000018u));
    r.push_back(stored("ToolTipTextForeColor", &S::ToolTipTextForeColor, 0x80000017u));
    r.push_back(stored("AllowRecurrences", &S::AllowRecurrences, true));
    r.push_back(stored("AllowExtraFields", &S::AllowExtraFields, false));
    r.push_back(stored("DefaultDialogAllowCustomButton", &S::DefaultDialogAllowCustomButton, false));
    r.push_back(stored("DefaultDialogCustomButtonText", &S::DefaultDialogCustomButtonText, QString()));
    r.push_back(stored("ListDisplayDayOfYear", &S::ListDisplayDayOfYear, true));
    r.push_back(stored("DefaultDialogModal", &S::DefaultDialogModal, true));
    r.push_back(stored("FindDialogModal", &S::FindDialogModal, false));
    r.push_back(stored("DefaultDialogFloater", &S::DefaultDialogFloater, false));
    r.push_back(stored("FindDialogFloater", &S::FindDialogFloater, false));
    r.push_back(stored("MonthDisplayTime", &S::MonthDisplayTime, false));
    r.push_back(stored("AppointmentBorderWidth", &S::AppointmentBorderWidth, 0));
    r.push_back(stored("AllowContactDrops", &S::AllowContactDrops, false));
    r.push_back(stored("AllowTaskDrops", &S::AllowTaskDrops, false));
    r.push_back(stored("RoomHeaderAlign", &S::RoomHeaderAlign, 2));
    r.push_back(stored("DateHeaderAlign", &S::DateHeaderAlign, 2));
    // The setter runs here, in the middle of the table, while the keys below are still unread. For
    // this reason read() calls it again after the last row.
    r.push_back(throughSetter("ConflictCheck", &Schedule::setConflictCheck, true));
    r.push_back(stored("RightToLeft", &S::RightToLeft, false));
    r.push_back(stored("AllowActivities", &S::AllowActivities, false));
    r.push_back(stored("AllowScrollBars", &S::AllowScrollBars, true));
    r.push_back(stored("AllowBubbleTips", &S::AllowBubbleTips, true));
    r.push_back(stored("MonthHeaderBackColor", &S::MonthHeaderBackColor, 0x80FF80u));
    r.push_back(stored("MonthHeaderForeColor", &S::MonthHeaderForeColor, 0u));
    r.push_back(stored("AllowWeekMargin", &S::AllowWeekMargin, false));
    r.push_back(stored("WeekMarginCaption", &S::WeekMarginCaption, QStringLiteral("w")));
    r.push_back(stored("AllowFiles", &S::AllowFiles, false));
    r.push_back(stored("AllowBrowse", &S::AllowBrowse, true));
    r.push_back(stored("TimeLayout", &S::TimeLayout, tlHour));
    r.push_back(stored("SelectedColor", &S::SelectedColor, 0x8000000Du));
    r.push_back(stored("DragFormatDate", &S::DragFormatDate, QStringLiteral("mm/dd/yyyy")));
    r.push_back(stored("DragFormatTime", &S::DragFormatTime, QStringLiteral("hh:nn AM/PM")));
    r.push_back(stored("AllowRowColTips", &S::AllowRowColTips, true));
    r.push_back(stored("AllowTimeSelector", &S::AllowTimeSelector, false));
    r.push_back(stored("TimeSelectorColor", &S::TimeSelectorColor, 0u));
    r.push_back(stored("AllowMonthRepeatClick", &S::AllowMonthRepeatClick, true));
    // The caption comes from the resource text with this id, looked up whenever the default is
    // needed. The other text(...) rows work the same way.
    r.push_back(stored("DefaultDialogAlarmText", &S::DefaultDialogAlarmText, text(342)));
    r.push_back(stored("DefaultDialogSubjectText", &S::DefaultDialogSubjectText, text(323)));
    r.push_back(stored("DefaultDialogPriorityText", &S::DefaultDialogPriorityText, text(331)));
    r.push_back(stored("DefaultDialogAllDayText", &S::DefaultDialogAllDayText, text(343)));
    r.push_back(stored("DefaultDialogAllowAlarm", &S::DefaultDialogAllowAlarm, true));
    r.push_back(stored("DefaultDialogAllowCategory", &S::DefaultDialogAllowCategory, true));
    r.push_back(stored("DefaultDialogAllowPriority", &S::DefaultDialogAllowPriority, true));
    r.push_back(stored("DefaultDialogAllowProvider", &S::DefaultDialogAllowProvider, true));
    r.push_back(stored("DefaultDialogAllowNotes", &S::DefaultDialogAllowNotes, true));
    r.push_back(stored("AllowSelector", &S::AllowSelector, true));
    r.push_back(stored("EnforceTimeLimits", &S::EnforceTimeLimits, false));
    r.push_back(stored("IconAlign", &S::IconAlign, acLeft));
    r.push_back(picture("CustomIconRecurrence", &S::CustomIconRecurrence));
    r.push_back(picture("CustomIconFlag", &S::CustomIconFlag));
    r.push_back(picture("CustomIconAlarm", &S::CustomIconAlarm));
    r.push_back(stored("AppointmentsSingular", &S::AppointmentsSingular, text(369)));
    r.push_back(stored("AppointmentsPlural", &S::AppointmentsPlural, text(370)));
    r.push_back(stored("DefaultDialogSubjectCombo", &S::DefaultDialogSubjectCombo, QString()));
    r.push_back(stored("AllowEventDrag", &S::AllowEventDrag, true));
    r.push_back(stored("GridColor", &S::GridColor, 0u));
    r.push_back(stored("AllowCutIcon", &S::AllowCutIcon, true));
    r.push_back(stored("AllowRecurrenceIcon", &S::AllowRecurrenceIcon, true));
    r.push_back(stored("AllowFlagIcon", &S::AllowFlagIcon, true));
    r.push_back(stored("AllowAlarmIcon", &S::AllowAlarmIcon, true));
    r.push_back(stored("AllowWordWrap", &S::AllowWordWrap, true));
    r.push_back(throughSetter("AllowMonthMoreAppointments", &Schedule::setAllowMonthMoreAppointments, true));
    r.push_back(picture("IconBell", &S::IconBell));
    r.push_back(picture("IconRecurrence", &S::IconRecurrence));
    r.push_back(picture("IconFlag", &S::IconFlag));
    return r;
  }();
  return rows;
}

// Makes the key of one list entry: indexed("RoomName", 3) gives "RoomName(3)". Numbering starts at
// 1 in both reading and writing.
QString indexed(const char* name, qint64 n) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(n); }

// Makes the key of an entry inside a group: groupKey(2, "ElementName", 5) gives
// "CategoryOther(2).ElementName(5)". The group number is part of the key, so groups may reuse the
// same entry numbers.
QString groupKey(qint64 group, const char* name, qint64 n) {
  return QStringLiteral("CategoryOther(%1).%2(%3)").arg(group).arg(QLatin1String(name)).arg(n);
}

// Reads the values of a bag one by one. A value that does not read, or that its setter or its
// collection refuses (a name written before names were checked, say), is reported and read as its
// default; every other value of the bag is still read, so writing the bag again loses nothing but
// the refused values.
class BagReader {
 public:
  explicit BagReader(const mv::PropertyBag& bag) : bag_(bag) {}

  // Gives use the key's value, or the fallback when the key is absent or its value fails.
  template <class Use>
  void apply(const QString& key, const QVariant& fallback, Use&& use) const {
    // use can run twice, first with the value found and then with the fallback. It therefore has
    // to set something and not add to it, or a failure halfway through would leave its effect
    // behind twice.
    try {
      use(bag_.ReadProperty(key, fallback));
    } catch (const std::exception& e) {
      report(e);
      // The fallback may be refused as well. That second error is dropped, since the first has
      // been reported, and the target then keeps whatever it held.
      mv::ignoreErrors([&] { use(fallback); });
    }
  }

  template <class T>
  T value(const QString& key, const T& fallback) const {
    // Starting from the fallback means the caller gets a usable value even when the key fails to
    // read.
    T result = fallback;
    apply(key, toBag(fallback), [&](const QVariant& v) { result = fromBag<T>(v, key); });
    return result;
  }

  // A count key as a loop bound: never negative, and never above what the collection can hold.
  qint64 count(const QString& key, qint64 limit = INT_MAX) const {
    // A count of -3 becomes 0, and one above the limit becomes the limit. A number too large for
    // 32 bits is refused earlier, in fromBag, then reported and read as 0.
    return std::clamp<qint64>(value<qint32>(key, 0), 0, limit);
  }

  // Adds the entries of one indexed list. Reading stops at the first missing name key (the bag was
  // written with every name key present); an entry whose name does not read, or that the collection
  // refuses, is reported and skipped.
  template <class Add>
  void list(qint64 count, const std::function<QString(qint64)>& nameKey, Add&& add) const {
    // The counter is 64 bits wide because count may be INT_MAX, and the step past the last entry
    // would overflow a 32-bit one.
    for (qint64 n = 1; n <= count; ++n) {
      const QString key = nameKey(n);
      // This also bounds the work when the count is wrong: a count of two billion with three names
      // present ends at the fourth lookup.
      if (!bag_.contains(key)) return;
      try {
        // The try block sits inside the loop, so a refused entry costs that entry alone. add
        // receives the number used in the bag, which it needs to find the other keys of the same
        // entry.
        add(n, fromBag<QString>(bag_.ReadProperty(key, QString()), key));
      } catch (const std::exception& e) {
        report(e);
      }
    }
  }

 private:
  // Asks for one box per failure; gathering them is the task of the ErrorBoxBatch that read()
  // keeps open around the reader.
  static void report(const std::exception& e) {
    const auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description, QStringLiteral("Schedule"), QStringLiteral("UserControl_ReadProperties"));
  }

  // A reference, so the bag has to outlive the reader. In read() both last until the call ends.
  const mv::PropertyBag& bag_;
};

// Writes are collected and handed to the host's bag only when all of them were made.
class StagedBag {
 public:
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {}) {
    writes_.push_back({name, value, defaultValue});
  }
  // Replays the writes in the order they were made, each with the default it was staged with.
  void commit(mv::PropertyBag& bag) const {
    for (const Write& w : writes_) bag.WriteProperty(w.name, w.value, w.defaultValue);
  }

 private:
  struct Write {
    QString name;
    QVariant value;
    QVariant defaultValue;
  };
  std::vector<Write> writes_;
};

}  // namespace

SchedulePropertyBag::SchedulePropertyBag(ScheduleContext& context) : d_(context) {}

// Works in stages: hold back refreshes and events, run the table, fill rooms, categories and
// groups, set up the view, then release everything. An error that escapes the main block ends that
// block alone; the steps after it still run, so the control is not left with refreshing suspended.
void SchedulePropertyBag::read(const mv::PropertyBag& bag) {
  ScheduleContext& d = d_;
  Schedule& q = d.q;
  // Stays set until the end because the rows call setters and setFont while half of the settings
  // still have their old values.
  d.state.flags.RefreshSuspended = true;
  d.state.flags.PropertiesLoaded = true;
  // However many values a bag refuses, one box tells of the first and counts the others.
  std::optional<mv::ErrorBoxBatch> boxes(std::in_place);
  const BagReader reader(bag);
  mv::reportErrors("Schedule", "UserControl_ReadProperties", [&] {
    Globals::CheckUnicode();
    d.cache.SetDirty();
    for (const BagRow& row : bagRows()) {
      if (!row.read) continue;
      // Worked out just before its own row is read and not in advance, so a default can build on
      // rows already read, as RowHeight does.
      const QVariant fallback = row.readFallback ? row.readFallback(d) : row.fallback(d);
      reader.apply(row.key, fallback, [&](const QVariant& v) { row.read(d, v); });
    }
    // Hands the setter its own current value. The first call came from the middle of the table;
    // this one runs with every setting read.
    q.setConflictCheck(q.ConflictCheck());
    LoadPrinters(*d.printers);

    // Keeps both collections quiet while they are cleared and refilled. The calls that undo this
    // stand outside the error-catching blocks, so they are reached after a failed reading too.
    d.rooms->setSuppressEvents(true);
    d.categories->setSuppressEvents(true);
    const qint64 rooms = reader.count(QStringLiteral("RoomCount"), CRoomCol::kMaxRoomCount);
    // Without rooms in the bag the existing ones stay, as Clear is inside the test. Categories and
    // groups differ: they are cleared whatever their count.
    if (rooms > 0) {
      d.rooms->Clear();
      reader.list(
          rooms, [](qint64 n) { return indexed("RoomName", n); },
          [&](qint64, const QString& name) { d.rooms->Add(name); });
    }

    // The key without a number is the name of the collection itself; "CategoryName(1)" and onwards
    // are the names of its entries.
    reader.apply(QStringLiteral("CategoryName"), QString(), [&](const QVariant& v) {
      d.categories->setName(fromBag<QString>(v, QStringLiteral("CategoryName")));
    });
    d.categories->Clear();
    reader.list(
        reader.count(QStringLiteral("CategoryCount"), CCategoryCol::kMaxCategoryCount),
        [](qint64 i) { return indexed("CategoryName", i); },
        [&](qint64 i, const QString& name) {
          // An empty name is passed over without a report and the loop goes on. With the names
          // "A", "" and "C", the third becomes the second category added, yet its colour is still
          // looked up under 3, the number it has in the bag.
          if (name.isEmpty()) return;
          // A colour that is absent or does not read falls back to the default, and the category
          // is added all the same.
          d.categories->Add(name, reader.value<quint32>(indexed("CategoryColor", i), 0xFF0000u));
        });

    CSchCategorySuperCol* groups = d.items->Categories();
    groups->Clear();
    reader.list(
        reader.count(QStringLiteral("CategoryOtherCount")), [](qint64 i) { return indexed("CategoryOtherName", i); },
        [&](qint64 i, const QString& groupName) {
          // The inner list catches the errors of its own entries, so a refused element does not
          // cost the group or the elements after it.
          const std::shared_ptr<CCategoryCol> group = groups->Add(groupName);
          // With no group to fill, its elements are skipped. The next group is unaffected, since
          // its keys carry its own number.
          if (!group) return;
          reader.list(
              reader.count(indexed("CategoryOtherCount", i), CCategoryCol::kMaxCategoryCount),
              [i](qint64 j) { return groupKey(i, "ElementName", j); },
              [&](qint64 j, const QString& name) {
                if (name.isEmpty()) return;
                group->Add(name, reader.value<quint32>(groupKey(i, "ElementColor", j), 0xFF0000u));
              });
        });

    // Placed after the table and the lists, so that the view is set up from the settings and
    // collections just read.
    d.setupViewMode();
    Globals::ToggleRTLMode(d.picScreen, d.settings.RightToLeft);
  });
  // The closing steps run however the reading ended.
  mv::reportErrors("Schedule", "UserControl_ReadProperties", [&] {
    // Set before the zoom is applied and in a block of its own, so fonts are marked ready even
    // when the reading above broke off.
    d.state.flags.FontsReady = true;
    // The table put the zoom into the settings without running the setter. Passing the value back
    // through setZoom is what applies it.
    q.setZoom(q.Zoom());
  });
  // Ends the batch here, while events and refreshing are still held back. Left to the end of the
  // method, it would also span the steps below.
  boxes.reset();
  d.rooms->setSuppressEvents(false);
  d.categories->setSuppressEvents(false);
  d.state.flags.RefreshSuspended = false;
  // Runs after the suspension is lifted. Fonts and layout each have their own guard, so a failure
  // in the first does not keep the second from running.
  mv::ignoreErrors([&] { d.setupFont(); });
  mv::ignoreErrors([&] { d.layoutChildren(); });
}

// Returns false when a value could not be obtained, in which case the bag has not been touched.
// Every value is staged first, because a failure halfway through direct writes would leave a mix
// of new and old keys.
bool SchedulePropertyBag::write(mv::PropertyBag& bag) const {
  const ScheduleContext& d = d_;
  StagedBag staged;
  const bool written = mv::reportErrors("Schedule", "UserControl_WriteProperties", false, [&] {
    // The default passed along is fallback, not readFallback, so "DynamicScroll" is written
    // against false whatever the control holds. Rows without a writer are skipped.
    for (const BagRow& row : bagRows())
      if (row.value) staged.WriteProperty(row.key, row.value(d), row.fallback(d));

    staged.WriteProperty(QStringLiteral("RoomCount"), d.rooms->Count(), 0);
    qint32 n = 0;
    // Numbered from 1, as BagReader::list expects. No default goes with a name: list() stops at
    // the first missing name key, so even an empty name needs its key in the bag.
    for (const auto& room : *d.rooms) staged.WriteProperty(indexed("RoomName", ++n), room->Name());

    staged.WriteProperty(QStringLiteral("CategoryName"), d.categories->Name(), QString());
    staged.WriteProperty(QStringLiteral("CategoryCount"), d.categories->Count(), 0);
    qint32 i = 0;
    for (const auto& category : *d.categories) {
      ++i;
      staged.WriteProperty(indexed("CategoryName", i), category->Name());
      // Stored under the same number as the name, which is how reading pairs the two.
      staged.WriteProperty(indexed("CategoryColor", i), toBag(category->Color()));
    }

    const CSchCategorySuperCol* groups = d.items->Categories();
    // Without a group collection the count is written as 0, and reading then finds no groups to
    // add.
    staged.WriteProperty(QStringLiteral("CategoryOtherCount"), groups ? groups->Count() : 0, 0);
    if (groups) {
      qint32 g = 0;
      for (const auto& group : *groups) {
        ++g;
        staged.WriteProperty(indexed("CategoryOtherName", g), group->Name());
        staged.WriteProperty(indexed("CategoryOtherCount", g), group->Count());
        for (const auto& category : *group) {
          // Takes the category's own index and not a running number. Reading counts 1, 2, 3 and
          // stops at the first gap, so within a group these indexes have to start at 1 and follow
          // on without holes.
          const qint32 j = category->Index();
          staged.WriteProperty(groupKey(g, "ElementName", j), category->Name());
          staged.WriteProperty(groupKey(g, "ElementColor", j), toBag(category->Color()));
        }
      }
    }
    return true;
  });
  // The one place where the host's bag is changed, reached after the last value has been staged.
  if (written) staged.commit(bag);
  return written;
}
