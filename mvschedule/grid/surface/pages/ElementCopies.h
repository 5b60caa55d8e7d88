#pragma once

#include <memory>

class CCategoryEl;
class CRoomEl;

// Copies of rooms and categories for the property pages: an apply rebuilds the control's
// collections from them, so everything a host stored on an element has to travel along.
namespace mv::pages {

// A room in no collection with the name and data of another.
std::shared_ptr<CRoomEl> copyOf(const CRoomEl& room);
// Gives a room the data of another, all but its name: Id, ItemData, extra properties and
// extra-field values (by position), each added to what `to` holds.
void copyData(const CRoomEl& from, CRoomEl& to);

// A category in no collection with the name, colour and data of another.
std::shared_ptr<CCategoryEl> copyOf(const CCategoryEl& category);
// Gives a category the Id and ItemData of another.
void copyData(const CCategoryEl& from, CCategoryEl& to);

}  // namespace mv::pages
