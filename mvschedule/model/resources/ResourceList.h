#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlChars.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace mv::detail {

// Only the space character is trimmed from resource names; line breaks stay, also at the ends.
inline QString trimSpaces(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

// Names are saved in XML: one holding a character XML cannot carry would come back as another
// name, or as none, so it is refused when it is set.
inline void checkSavableName(const QString& name) {
  if (const std::optional<char32_t> c = mv::xml::firstCharacterXmlCannotHold(name))
    throw MvError::plain(QStringLiteral("The name can not hold the character %1.").arg(mv::xml::characterCode(*c)));
}

// The name rules of rooms, providers and categories: trimmed, not empty (410), not numeric (411),
// savable as it is.
inline QString checkedResourceName(const QString& name) {
  const QString trimmed = trimSpaces(name);
  if (trimmed.isEmpty()) throw ResError(410);
  if (mv::model::isNumericText(trimmed)) throw ResError(411);
  checkSavableName(trimmed);
  return trimmed;
}

// The children rooms, providers and categories write first: "Name", "Id", "Color" (providers
// and categories) and "ItemData".
template <class Element>
void writeResourceChildren(XmlList<XmlElement> children, const Element& element) {
  children.Add(QStringLiteral("Name"), element.Name());
  children.Add(QStringLiteral("Id"), QString::number(element.Id()));
  if constexpr (requires { element.Color(); }) {
    children.Add(QStringLiteral("Color"), mv::model::colorText(element.Color()));
  }
  children.Add(QStringLiteral("ItemData"), QString::number(element.ItemData()));
}

// Reads one of those children into the element: a name that is not blank renames an element of
// a collection through the collection (so its checks and index apply), else sets the name.
// Gives whether the child was one of them.
template <class Element, class Collection>
bool readResourceChild(Element& element, Collection* parent, const QString& lowerName, const QString& text) {
  if (lowerName == u"name") {
    if (text.trimmed().isEmpty()) return true;
    if (parent && element.Index() > 0) {
      parent->Rename(element.Index(), text);
    } else {
      element.setName(text);
    }
  } else if (lowerName == u"id") {
    element.setId(mv::model::readLong(text));
  } else if (lowerName == u"itemdata") {
    element.setItemData(mv::model::readLong(text));
  } else if constexpr (requires { element.setColor(0u); }) {
    if (lowerName != u"color") return false;
    element.setColor(static_cast<quint32>(mv::model::readLong(text)));
  } else {
    return false;
  }
  return true;
}

// The behaviour rooms, providers, categories and category groups share: an ordered list found by
// position or by name (first match, without regard to case), with the same key rules.
template <class T>
class ResourceList {
 public:
  using Ptr = std::shared_ptr<T>;

  ElementList<T> list{true};

  qint32 count() const { return static_cast<qint32>(list.size()); }

  // By position (a bad one shows the box of `module`.Item with `label` and the key, or the
  // description alone when label is null), nullptr for an empty text, else by name; a name no
  // element has raises error 9.
  Ptr item(const QVariant& key, const char* module, const char* label) const {
    if (std::optional<qint32> pos = mv::model::toLong(key)) {
      auto body = [&] {
        if (!list.contains(*pos)) throw mv::model::subscriptOutOfRange();
        return list.at(*pos);
      };
      return label ? mv::model::reportWithKey(module, "Item", label, key, Ptr(), body)
                   : mv::reportErrors(module, "Item", Ptr(), body);
    }
    const QString name = mv::model::variantText(key);
    if (name.isEmpty()) return nullptr;
    const qsizetype pos = list.firstPosition(name);
    if (pos == 0) throw mv::model::subscriptOutOfRange();
    return list.at(pos);
  }

  // A numeric key in 1..count() as itself, else 0; a name gives its first position or 0.
  qint32 index(const QVariant& key) const {
    if (std::optional<qint32> pos = mv::model::toLong(key)) return list.contains(*pos) ? *pos : 0;
    if (mv::model::numericValue(key)) return 0;
    return static_cast<qint32>(list.firstPosition(mv::model::variantText(key)));
  }

  // A numeric text as its value without range test, else the first position of the name or 0.
  qint32 getIndex(const QString& text) const {
    if (std::optional<qint32> pos = mv::model::toLong(text)) return *pos;
    return static_cast<qint32>(list.firstPosition(text));
  }

  // The position Remove works on: a numeric key as itself, a name as its first position; a name
  // no element has raises error 9.
  qint32 removalPosition(const QVariant& key) const {
    if (std::optional<qint32> pos = mv::model::toLong(key)) return *pos;
    const qsizetype pos = list.firstPosition(mv::model::variantText(key));
    if (pos == 0) throw mv::model::subscriptOutOfRange();
    return static_cast<qint32>(pos);
  }

  // Places an element: 0 appends, 1..count()+1 inserts there, anything else raises error 9.
  void place(Ptr element, qint32 position) {
    if (position < 0 || position > count() + 1) throw mv::model::subscriptOutOfRange();
    if (position == 0) position = count() + 1;
    list.insert(position, std::move(element));
  }

  // The first element whose value of `field` equals key; errors show "Key:" and the key.
  template <class Field>
  Ptr findBy(qint32 key, Field field, const char* module, const char* procedure) const {
    return mv::model::reportWithKey(module, procedure, "Key:", key, Ptr(), [&]() -> Ptr {
      for (const Ptr& element : list) {
        if (((*element).*field)() == key) return element;
      }
      return nullptr;
    });
  }

  // Moves the element the key names to position `value`; a key that names none changes nothing.
  // Gives whether it moved.
  bool moveTo(const QVariant& key, qint32 value) {
    const qint32 from = index(key);
    if (from == 0) return false;
    if (!list.contains(value)) throw mv::model::subscriptOutOfRange();
    list.move(from, value);
    return from != value;
  }

  // The checks of Rename before anything changes: an exactly empty new name raises 410, a numeric
  // one 411; gives the position the key names (0: nothing to rename).
  qint32 renamePosition(const QVariant& key, const QString& newName) const {
    if (newName.isEmpty()) throw ResError(410);
    if (mv::model::isNumericText(newName)) throw ResError(411);
    return index(key);
  }

  // Whether an element other than the one at `position` carries the name.
  bool nameTakenByOther(const QString& name, qint32 position) const {
    const qsizetype n = list.countOf(name);
    return n > 1 || (n == 1 && list.firstPosition(name) != position);
  }
};

}  // namespace mv::detail
