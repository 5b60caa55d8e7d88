#pragma once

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

// The definitions when they hold any, else null. Rooms and providers are saved without their
// collection's definitions: read before the host defines its fields, their values keep the file's
// order instead of being dropped for want of a name to match.
const CScheduleExtraFieldDefCol* DefinedExtraFields(const CScheduleExtraFieldDefCol* definitions);
