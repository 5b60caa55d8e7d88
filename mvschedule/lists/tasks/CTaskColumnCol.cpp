/*
 * Keeps the columns of a task list in order, finds them by position or caption, and reads and
 * writes them as XML. A new column goes through CTaskColumnCol::Add, which checks caption and
 * count, fills the column while it has no parent, and then links and appends it. From then on the
 * column's width and caption setters call back through parent_, to redraw the list or renew the
 * caption index. Columns are shared pointers that callers may still hold, so taking one out of the
 * list also clears its parent.
 */
#include "mvschedule/lists/tasks/CTaskColumnCol.h"

#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

// The range is tested before the cast, which relies on the constants from ctText to ctTime being
// consecutive; 7 or -1 is stored as ctNoEdit.
void CTaskColumnEl::setColumnType(qint32 value) {
  columnType_ = value >= ctText && value <= ctTime ? static_cast<TaskListColumnTypeConstants>(value) : ctNoEdit;
}

void CTaskColumnEl::setWidth(qint32 value) {
  width_ = qMax(0, value);
  if (parent_) parent_->GoRefresh();
}

// caption_ is replaced before the call because the index reads the new key through Name().
// Duplicates are not checked here: Add and LoadFromFile do that before calling.
void CTaskColumnEl::setCaption(const QString& caption) {
  caption_ = caption;
  if (parent_) parent_->captionChanged(this);
}

void CTaskColumnEl::SaveToFile(XmlElement element, bool saveDefaults) const {
  mv::reportErrors("CTaskColumnEl", "SaveToFile", [&] {
    element.setName(QStringLiteral("Column"));
    XmlList<XmlElement> children = element.Children();
    if (!caption_.isEmpty() || saveDefaults) children.Add(QStringLiteral("Caption"), caption_);
    if (columnType_ != ctNoEdit || saveDefaults) children.Add(QStringLiteral("ColumnType"), QString::number(columnType_));
    if (width_ != 0 || saveDefaults) children.Add(QStringLiteral("Width"), QString::number(width_));
  });
}

bool CTaskColumnEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors("CTaskColumnEl", "LoadFromFile", false, [&] {
    for (const XmlElement& child : element.Children()) {
      const QString name = child.Name().toLower();
      if (name == u"caption") {
        // The caption is the key: another column's caption in another case is refused.
        const QString caption = child.Text().trimmed();
        if (caption.isEmpty()) throw mv::MvError::plain(ResText(410));
        // Exists would also find this column, so its own caption is let through first: "Due" may
        // become "DUE", but not the caption of another column.
        if (parent_ && caption.compare(caption_, Qt::CaseInsensitive) != 0 && parent_->Exists(caption))
          throw ResError(412);
        setCaption(caption);
      } else if (name == u"columntype") {
        setColumnType(mv::model::readLong(child.Text()));
      } else if (name == u"width") {
        setWidth(mv::model::readLong(child.Text()));
      }
    }
    return true;
  });
}

CTaskColumnCol::CTaskColumnCol(QObject* parent) : QObject(parent) {}

CTaskColumnCol::~CTaskColumnCol() {
  // A caller may keep a column longer than the list lives; with its parent cleared, a later
  // setWidth cannot reach the destroyed list.
  for (const ElementPtr& column : list_.takeAll()) column->setParent(nullptr);
}

bool CTaskColumnCol::Exists(const QString& sName) const { return list_.firstPosition(sName) > 0; }

CTaskColumnCol::ElementPtr CTaskColumnCol::Add(const QString& sCaption, qint32 lColumnType, qint32 lWidth) {
  const QString caption = sCaption.trimmed();
  if (caption.isEmpty()) throw mv::MvError::plain(ResText(410));
  if (Exists(caption)) throw ResError(412);
  if (Count() >= kMaxColumns)
    throw mv::MvError::plain(QStringLiteral("A task list holds at most %1 columns.").arg(kMaxColumns));
  auto column = std::make_shared<CTaskColumnEl>();
  // The setters run before setParent, so they neither raise a redraw nor re-index a column the
  // list does not hold yet.
  column->setCaption(caption);
  column->setWidth(lWidth);
  column->setColumnType(lColumnType);
  column->setParent(this);
  list_.append(column);
  newIndex_ = Count();
  emit UpdateSubItems();
  return column;
}

CTaskColumnCol::ElementPtr CTaskColumnCol::Item(const QVariant& Key) const {
  // Text that reads as a number counts as a position: "2" gives the second column even if another
  // one is captioned "2".
  if (Key.typeId() != QMetaType::QString || mv::model::isNumericText(Key.toString())) {
    return mv::model::reportWithKey("CTaskColumnCol", "Item", "Index: ", Key, ElementPtr(), [&] {
      const std::optional<qint32> position = mv::model::toLong(Key);
      if (!position || !list_.contains(*position)) throw mv::model::subscriptOutOfRange();
      return list_.at(*position);
    });
  }
  const QString name = Key.toString();
  if (name.isEmpty()) return nullptr;
  const qsizetype position = list_.firstPosition(name);
  if (position == 0) throw mv::model::subscriptOutOfRange();
  return list_.at(position);
}

void CTaskColumnCol::Remove(const QVariant& Key) {
  const ElementPtr column = Item(Key);
  if (!column) return;
  list_.takeAt(column->Index())->setParent(nullptr);
  newIndex_ = 0;
  if (!suppressRefresh_) emit UpdateSubItems();
}

void CTaskColumnCol::Clear() {
  // Listeners hear of the change once, when Count() is already 0. The flag ends as false whatever
  // it was before.
  suppressRefresh_ = true;
  for (const ElementPtr& column : list_.takeAll()) column->setParent(nullptr);
  newIndex_ = 0;
  suppressRefresh_ = false;
  emit UpdateSubItems();
}

void CTaskColumnCol::GoRefresh() {
  if (!suppressRefresh_) emit GoRefreshEvent();
}

qint32 CTaskColumnCol::TotalWidth() const {
  if (list_.size() == 0) return 0;
  // With a first Left of 40 and widths of 100 and 60 the result is 200. The sum is 64-bit, so
  // large widths are capped at the end instead of overflowing.
  qint64 total = list_.at(1)->Left();
  for (const ElementPtr& column : list_) total += column->Width();
  return static_cast<qint32>(qMin<qint64>(total, std::numeric_limits<qint32>::max()));
}

void CTaskColumnCol::SaveToFile(XmlElement element, bool saveDefaults) const {
  mv::reportErrors("CTaskColumnCol", "SaveToFile", [&] {
    element.setName(QStringLiteral("Columns"));
    XmlList<XmlElement> children = element.Children();
    for (const ElementPtr& column : list_) column->SaveToFile(children.Add(QString()), saveDefaults);
  });
}

bool CTaskColumnCol::LoadFromFile(const XmlList<XmlElement>& children) {
  return mv::reportErrors("CTaskColumnCol", "LoadFromFile", false, [&] {
    QString caption;
    for (const XmlElement& child : children) {
      for (const XmlElement& part : child.Children()) {
        if (part.Name() == u"Caption") {
          caption = part.Text();
          break;
        }
      }
      // Add needs the caption up front, hence the search above. The column then reads the whole
      // element itself; meeting its own caption again passes the duplicate check there.
      const ElementPtr column = Add(caption, ctNoEdit, 100);
      if (!column->LoadFromFile(child)) return false;
    }
    return true;
  });
}
