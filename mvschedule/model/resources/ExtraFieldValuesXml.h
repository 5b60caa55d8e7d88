#pragma once

#include <QString>
#include <optional>
#include <vector>

class CScheduleExtraFieldCol;
class CScheduleExtraFieldDefCol;
class XmlElement;

// Reads an item's "ExtraFields" element into its values so that each value lands at the position
// of the definition its "Name" child names (without regard to case): a file written where the
// definitions stood in another order, or were other ones, puts no value under the wrong field.
// A value whose name no definition has is dropped; one without a name keeps its place in the file.
// The list is first padded to one value per definition. Without definitions the values are
// appended in file order. True, or False after a refused value (shown in the box).
bool LoadExtraFieldValuesByName(CScheduleExtraFieldCol& values, const XmlElement& element,
                                const CScheduleExtraFieldDefCol* definitions);

// The same in two steps, for a reader that lets the document go before the values are matched:
// the "Name" and "Value" texts of each "ExtraField" child (either may be missing), in file order,
// then matched as above against definitions that are not null.
struct ExtraFieldTexts {
  std::optional<QString> name;
  std::optional<QString> value;
};
std::vector<ExtraFieldTexts> ReadExtraFieldTexts(const XmlElement& element);
bool LoadExtraFieldValuesByName(CScheduleExtraFieldCol& values, const std::vector<ExtraFieldTexts>& texts,
                                const CScheduleExtraFieldDefCol& definitions);

// The definitions when they hold any, else null. Rooms and providers are saved without their
// collection's definitions: read before the host defines its fields, their values keep the file's
// order instead of being dropped for want of a name to match.
const CScheduleExtraFieldDefCol* DefinedExtraFields(const CScheduleExtraFieldDefCol* definitions);
