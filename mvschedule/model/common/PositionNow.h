#pragma once

#include <QtGlobal>
#include <memory>

// Where an element stands in its collection now: the step that follows a host's event acts on the
// element the user meant, found again by the element itself. A position read before the event may
// name another element or none once the host's handler removed, added or sorted elements. 0 when
// the element is not (or no longer) held by that collection.
template <class Element, class Collection>
qint32 positionNow(const std::shared_ptr<Element>& element, const Collection* collection) {
  if (!element || !collection || element->Parent() != collection) return 0;
  return element->Index();
}
