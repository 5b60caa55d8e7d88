/*
 * Holds the values of one note and turns them into a "Note" element and back. The setters of text,
 * tag, item data and rectangle store the value and mark the note dirty, while a changed key is
 * passed to the collection so that its key index follows. LoadFromFile goes through these same
 * setters, so a note that has read such a value comes out dirty. The definitions of the extra
 * fields are reached through the parent, which therefore has to be set before loading.
 */
#include "mvschedule/lists/notes/CNoteEl.h"

#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CNoteEl";
}

CNoteEl::CNoteEl()
    : uniqueKey_(Globals::GetRandomNumber()),
      extraProperties_(std::make_unique<CScheduleItemPropCol>()),
      extraFields_(std::make_unique<CScheduleExtraFieldCol>()) {
  extraFields_->setParent(static_cast<ExtraFieldOwner*>(this));
}

CNoteEl::~CNoteEl() {
  mv::ignoreErrors([&] { extraFields_->setParent(static_cast<ExtraFieldOwner*>(nullptr)); });
}

CNoteCol* CNoteEl::Parent() const { return parent_; }

// Records the link only; the note enters the list in AddObject. Between the two, Parent is set
// while Index is still 0.
void CNoteEl::setParent(CNoteCol* parent) { parent_ = parent; }

qint32 CNoteEl::Index() const {
  return mv::reportErrors(kModule, "Index [Get]", 0, [&] {
    return parent_ ? static_cast<qint32>(parent_->positionOf(this)) : 0;
  });
}

void CNoteEl::setText(const QString& text) {
  text_ = text;
  isDirty_ = true;
}

void CNoteEl::setItemData(qint32 value) {
  itemData_ = value;
  isDirty_ = true;
}

void CNoteEl::setTag(const QString& tag) {
  tag_ = tag;
  isDirty_ = true;
}

void CNoteEl::setUniqueKey(qint32 key) {
  if (key == uniqueKey_) return;
  const qint32 old = uniqueKey_;
  uniqueKey_ = key;
  // Having a parent is not enough: while a file is read the parent is set but does not hold the
  // note yet, and a rekey then would index a note missing from the list.
  if (parent_ && parent_->positionOf(this) > 0) parent_->rekey(this, old, key);
}

void CNoteEl::setLeft(qint32 value) {
  left_ = value;
  isDirty_ = true;
}
void CNoteEl::setTop(qint32 value) {
  top_ = value;
  isDirty_ = true;
}
void CNoteEl::setWidth(qint32 value) {
  width_ = value;
  isDirty_ = true;
}
void CNoteEl::setHeight(qint32 value) {
  height_ = value;
  isDirty_ = true;
}

void CNoteEl::GoAfterEdit() {
  mv::reportErrors(kModule, "GoAfterEdit", [&] {
    if (parent_) parent_->GoAfterEdit(Index());
  });
}

// A note read from a drag temp file has no parent, so the answer there is nullptr.
CScheduleExtraFieldDefCol* CNoteEl::OwnerExtraFieldDefs() const { return parent_ ? parent_->ExtraFields() : nullptr; }

QString CNoteEl::GetXML() const {
  return mv::reportErrors(kModule, "GetXML", QString(), [&] {
    XmlDoc doc;
    SaveToFile(doc.RootElement());
    return doc.XML();
  });
}

void CNoteEl::SaveToFile(XmlElement element) const {
  mv::reportErrors(kModule, "SaveToFile", [&] {
    element.setName(QStringLiteral("Note"));
    XmlList<XmlElement> children = element.Children();
    children.Add(QStringLiteral("ItemData"), QString::number(itemData_));
    // Empty texts are left out, which reads back the same into a new note. Loading into a note
    // that already has a text would leave that text in place.
    if (!text_.isEmpty()) children.Add(QStringLiteral("Text"), text_);
    if (!tag_.isEmpty()) children.Add(QStringLiteral("Tag"), tag_);
    children.Add(QStringLiteral("UniqueKey"), QString::number(uniqueKey_));
    children.Add(QStringLiteral("Left"), QString::number(left_));
    children.Add(QStringLiteral("Top"), QString::number(top_));
    children.Add(QStringLiteral("Width"), QString::number(width_));
    children.Add(QStringLiteral("Height"), QString::number(height_));
    if (extraProperties_->Count() > 0) extraProperties_->SaveToFile(children.Add(QString()));
    if (extraFields_->Count() > 0) extraFields_->SaveToFile(children.Add(QString()));
  });
}

bool CNoteEl::LoadFromFile(const XmlElement& element) {
  return mv::reportErrors(kModule, "LoadFromFile", false, [&] {
    bool read = true;
    for (const XmlElement& child : element.Children()) {
      // The name is lowered once, so the literals below must be all lower case or they never
      // match.
      const QString name = child.Name().toLower();
      if (name == u"itemdata") {
        // A number that does not read ends the whole loop. If "Top" is bad, a "Left" before it is
        // already stored and the children after it are not looked at.
        setItemData(mv::model::readLong(child.Text()));
      } else if (name == u"text") {
        setText(child.Text());
      } else if (name == u"tag") {
        setTag(child.Text());
      } else if (name == u"left") {
        setLeft(mv::model::readLong(child.Text()));
      } else if (name == u"top") {
        setTop(mv::model::readLong(child.Text()));
      } else if (name == u"width") {
        setWidth(mv::model::readLong(child.Text()));
      } else if (name == u"height") {
        setHeight(mv::model::readLong(child.Text()));
      } else if (name == u"uniquekey") {
        // The key is taken as the file gives it; a clash with a held note is settled later in
        // AddObject.
        setUniqueKey(mv::model::readLong(child.Text()));
      } else if (name == u"extraproperties") {
        read &= extraProperties_->LoadFromFile(child);
      } else if (name == u"extrafields") {
        read &= LoadExtraFieldValuesByName(*extraFields_, child, OwnerExtraFieldDefs());
      }
    }
    return read;
  });
}
