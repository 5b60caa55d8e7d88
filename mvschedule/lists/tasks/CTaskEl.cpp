/*
 * Holds the values of one task together with its cells, extra fields and extra properties, and
 * turns them into XML, a copy or tip text. The constructor makes the three collections and Release
 * drops them, after which their pointers are null; the methods that use them therefore test first.
 * The host value setters mark the task dirty, and Clone and LoadFromFile go through them, so a
 * copied or loaded task becomes dirty too. Position, redraws and field definitions come from the
 * holding list through parent_, and outside a list these calls do nothing or give 0 or null.
 */
#include "mvschedule/lists/tasks/CTaskEl.h"

#include <QRegularExpression>
#include <cmath>

#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kModule = "CTaskEl";

// The number a text starts with ("12abc" is 12, "abc" is 0), rounded half to even and held to
// 32 bits: a priority never fails to read.
qint32 leadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) return 0;
  QString digits = match.captured(0).trimmed();
  const double value = digits.toDouble();
  // A text such as "1e400" overflows to infinity and gives 0, whereas "1e10" is finite and is held
  // to 2147483647 below.
  if (!std::isfinite(value)) return 0;
  // The bounds are applied before the cast, since converting a double outside the integer's range
  // is undefined. In the default rounding mode "2.5" gives 2 and "3.5" gives 4.
  return static_cast<qint32>(std::nearbyint(qBound(-2147483648.0, value, 2147483647.0)));
}

// A formatted date or time cell: the text itself when it is no date.
QString formatCell(const QString& text, const QString& format) {
  const std::optional<double> value = Globals::ToDate(QVariant(text));
  if (!value || text.trimmed().isEmpty()) return text;
  return mv::model::formatDate(*value, format);
}

}  // namespace

// The key is drawn here without knowing any list, so it may match another task's; the list settles
// that when the task is added. Cells and extra fields get a plain pointer back to this task, which
// Release clears again.
CTaskEl::CTaskEl()
    : uniqueKey_(Globals::GetRandomNumber()),
      items_(std::make_unique<CTaskItemCol>()),
      extraFields_(std::make_unique<CScheduleExtraFieldCol>()),
      extraProperties_(std::make_unique<CScheduleItemPropCol>()) {
  items_->setParent(this);
  extraFields_->setParent(this);
}

// The constructor is private, so std::make_shared could not call it.
std::shared_ptr<CTaskEl> CTaskEl::create() { return std::shared_ptr<CTaskEl>(new CTaskEl()); }

// An exception leaving a destructor would end the program, so errors from Release are swallowed.
CTaskEl::~CTaskEl() { mv::ignoreErrors([&] { Release(); }); }

// May run more than once, for example on removal and again in the destructor: each collection is
// tested before use and reset afterwards. Cells and extra fields lose their pointer to this task
// before they are let go.
void CTaskEl::Release() {
  if (extraProperties_) extraProperties_->Clear();
  extraProperties_.reset();
  if (extraFields_) {
    extraFields_->Clear();
    extraFields_->setParent(nullptr);
  }
  extraFields_.reset();
  if (items_) items_->setParent(nullptr);
  items_.reset();
}

void CTaskEl::setId(qint32 value) {
  id_ = value;
  isDirty_ = true;
}

void CTaskEl::setPercentComplete(qint32 value) {
  // 150 is stored as 100 and -5 as 0, also when the value comes from a file.
  percentComplete_ = qBound(0, value, 100);
  isDirty_ = true;
}

void CTaskEl::setPriority(qint32 value) {
  priority_ = value;
  isDirty_ = true;
}

void CTaskEl::setNotes(const QString& value) {
  notes_ = value;
  isDirty_ = true;
}

void CTaskEl::setForeColor(quint32 value) {
  foreColor_ = value;
  // Item 0 stands for no single cell; cellChanged passes the cell's own position instead.
  if (parent_) parent_->GoRefresh(Index(), 0);
  isDirty_ = true;
}

qint32 CTaskEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

CScheduleExtraFieldDefCol* CTaskEl::OwnerExtraFieldDefs() const { return parent_ ? parent_->ExtraFields() : nullptr; }

void CTaskEl::cellChanged(qint32 position) {
  if (parent_) parent_->GoRefresh(Index(), position);
}

QString CTaskEl::GetXML() const {
  return mv::reportErrors(kModule, "GetXML", QString(), [&] {
    XmlDoc doc;
    SaveToFile(doc.RootElement(), true);
    return doc.XML();
  });
}

// The copy has no parent while it is filled, so its setters redraw nothing. Its UniqueKey comes
// from its own constructor. A task that was already released gives a copy with host values but
// empty collections.
std::shared_ptr<CTaskEl> CTaskEl::Clone() const {
  return mv::reportErrors(kModule, "Clone", std::shared_ptr<CTaskEl>(), [&] {
    std::shared_ptr<CTaskEl> copy = create();
    if (extraProperties_) {
      for (const auto& property : *extraProperties_) copy->extraProperties_->Add(property->Name(), property->Value());
    }
    if (items_) {
      copy->items_->setSkipUpdate(true);
      for (const auto& cell : *items_) copy->items_->Add(cell->Text());
      copy->items_->setSkipUpdate(false);
    }
    // The values travel with the copy, so a dragged task keeps them where the lists share fields.
    if (extraFields_) {
      for (const auto& value : *extraFields_) {
        // The values are added without names, so only their order and data type link them to the
        // definitions of a list that takes the copy.
        if (auto added = copy->extraFields_->Add(QString(), value->DataType())) added->setValue(value->Value());
      }
    }
    copy->setTempFileName(tempFileName_);
    copy->setForeColor(foreColor_);
    copy->setId(id_);
    copy->setIsDragged(isDragged_);
    copy->setNotes(notes_);
    copy->setPercentComplete(percentComplete_);
    copy->setPriority(priority_);
    return copy;
  });
}

QString CTaskEl::toString(const CTaskColumnCol* columns, const QString& dateFormat, const QString& timeFormat) const {
  return mv::reportErrors(kModule, "toString", QString(), [&] {
    QString text;
    if (!items_ || !columns) return text;
    for (const auto& cell : *items_) {
      const qint32 k = cell->Index();
      // Cells beyond the last column have no caption to show, so the text ends there. Positions
      // start at 1, hence k - 1 from begin().
      if (k > columns->Count()) break;
      const auto column = *(columns->begin() + (k - 1));
      QString shown = cell->Text();
      if (column->ColumnType() == ctDate || column->ColumnType() == ctTime) {
        // Blank date and time cells skip formatting and get text 328. With columns Name (text) and
        // Due (date) and cells "Call" and "", the result is "Name: Call", a line break, then "Due:
        // " and that text. A blank text cell shows only its caption.
        shown = shown.trimmed().isEmpty() ? QString()
                                          : formatCell(shown, column->ColumnType() == ctDate ? dateFormat : timeFormat);
        if (shown.isEmpty()) shown = ResText(328);
      }
      text += column->Caption() + QStringLiteral(": ") + shown + QStringLiteral("\r\n");
    }
    while (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    return text;
  });
}

void CTaskEl::SaveToFile(XmlElement element, bool saveDefaults) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Task"));
    XmlList<XmlElement> children = element.Children();
    if (id_ != 0 || saveDefaults) children.Add(QStringLiteral("Id"), QString::number(id_));
    if (percentComplete_ != 0 || saveDefaults)
      children.Add(QStringLiteral("PercentComplete"), QString::number(percentComplete_));
    if (!notes_.isEmpty() || saveDefaults) children.Add(QStringLiteral("Notes"), notes_);
    if (priority_ != 0 || saveDefaults) children.Add(QStringLiteral("Priority"), QString::number(priority_));
    // Empty collections are left out even with saveDefaults, which affects only the four plain
    // values above. UniqueKey and ForeColor are not written.
    if (items_ && items_->Count() > 0) items_->SaveToFile(children.Add(QString()));
    if (extraProperties_ && extraProperties_->Count() > 0) extraProperties_->SaveToFile(children.Add(QString()));
    if (extraFields_ && extraFields_->Count() > 0) extraFields_->SaveToFile(children.Add(QString()));
  });
}

bool CTaskEl::LoadFromFile(const XmlElement& element, bool create) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    bool read = true;
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (name == u"id") {
        setId(mv::model::readLong(child.Text()));
      } else if (name == u"percentcomplete") {
        setPercentComplete(mv::model::readLong(child.Text()));
      } else if (name == u"priority") {
        // Unlike Id and PercentComplete, a priority that starts with no number becomes 0 here.
        setPriority(leadingNumber(child.Text()));
      } else if (name == u"notes") {
        setNotes(child.Text());
      } else if (name == u"taskitems") {
        // A collection that reports failure makes the result false, yet the remaining elements are
        // still read.
        if (items_) read &= items_->LoadFromFile(child.Children(), create);
      } else if (name == u"extraproperties") {
        if (extraProperties_) read &= extraProperties_->LoadFromFile(child);
      } else if (name == u"extrafields") {
        if (!extraFields_) continue;
        const CScheduleExtraFieldDefCol* owner = OwnerExtraFieldDefs();
        // Outside a list the values keep the file's order until a list gives them their types;
        // in a list they keep one value per definition.
        read &= LoadExtraFieldValuesByName(*extraFields_, child, DefinedExtraFields(owner));
        // Runs after the values are read, because it fits them to the list's definitions; without
        // a list there is nothing to fit them to.
        if (owner) SetupExtraFields(extraFields_.get(), owner);
      }
    }
    return read;
  });
}
