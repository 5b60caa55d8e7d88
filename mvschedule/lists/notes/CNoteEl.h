#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/resources/ExtraFieldOwner.h"

class CNoteCol;
class CScheduleExtraFieldCol;
class CScheduleItemPropCol;
class XmlElement;

// One sticky note of the notes list: its text, two host values, a unique key, typed extra fields,
// free extra properties and the rectangle of its note window. Setters of Text, ItemData, Tag and
// the rectangle mark the note dirty; none raises an event.
class CNoteEl final : public mv::detail::ListSlot, public ExtraFieldOwner {
 public:
  CNoteEl();
  ~CNoteEl();

  // A new document whose root is this note (SaveToFile); its XML text. An error is shown and
  // gives the empty text.
  QString GetXML() const;
  // 1-based position in Parent; 0 without Parent or when Parent does not hold this very note.
  qint32 Index() const;

  // The note's text, also its caption in the list ("").
  QString Text() const { return text_; }
  void setText(const QString& text);
  // Free host value, no effect on display (0).
  qint32 ItemData() const { return itemData_; }
  void setItemData(qint32 value);
  // Free host text ("").
  QString Tag() const { return tag_; }
  void setTag(const QString& tag);
  // One value per definition of the collection's ExtraFields, kept in step by the collection.
  CScheduleExtraFieldCol* ExtraFields() const { return extraFields_.get(); }
  // Free name/value pairs.
  CScheduleItemPropCol* ExtraProperties() const { return extraProperties_.get(); }
  // Random at creation (0 to 2^30); identifies the note across drags and files.
  qint32 UniqueKey() const { return uniqueKey_; }
  // True after any setter of the stored values; the setter stores only.
  bool IsDirty() const { return isDirty_; }
  void setIsDirty(bool dirty) { isDirty_ = dirty; }
  // The collection that holds the note; nullptr before it is added and after it is removed.
  CNoteCol* Parent() const;

  // Library only. A collection that holds the note keeps its key index in step.
  void setUniqueKey(qint32 key);
  void setParent(CNoteCol* parent);
  // Library only: the note window's rectangle in twips; Width or Height 0: never shown (0).
  qint32 Left() const { return left_; }
  qint32 Top() const { return top_; }
  qint32 Width() const { return width_; }
  qint32 Height() const { return height_; }
  void setLeft(qint32 value);
  void setTop(qint32 value);
  void setWidth(qint32 value);
  void setHeight(qint32 value);
  // Library only: set when a drag of this note starts in its control.
  bool IsDragged() const { return isDragged_; }
  void setIsDragged(bool value) { isDragged_ = value; }
  // Library only: asks Parent to raise AfterEdit for this note.
  void GoAfterEdit();

  // Library only: names the element "Note" with "ItemData", "Text" and "Tag" (when not empty),
  // "UniqueKey", "Left", "Top", "Width", "Height", then "ExtraProperties" and "ExtraFields" when
  // there are any.
  void SaveToFile(XmlElement element) const;
  // Library only: reads the children named above (without regard to case), skipping others.
  // Extra-field values go to the definition their name gives. A number that does not read ends the
  // reading in the box: False.
  bool LoadFromFile(const XmlElement& element);

  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override;

 private:
  QString text_;
  QString tag_;
  qint32 itemData_ = 0;
  qint32 uniqueKey_ = 0;
  qint32 left_ = 0;
  qint32 top_ = 0;
  qint32 width_ = 0;
  qint32 height_ = 0;
  bool isDirty_ = false;
  bool isDragged_ = false;
  QPointer<CNoteCol> parent_;
  std::unique_ptr<CScheduleItemPropCol> extraProperties_;
  std::unique_ptr<CScheduleExtraFieldCol> extraFields_;
};
