#pragma once

#include <memory>
#include <optional>

#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"

// An item's sub-collections, each made on first use (CScheduleEl.cpp); shared with the XML writer,
// which must not make any.
struct CScheduleEl::Extras {
  std::unique_ptr<CScheduleIconCol> icons;
  std::unique_ptr<CScheduleItemPropCol> properties;
  // In place: every item of a collection with extra fields has values (one allocation less).
  std::optional<CScheduleExtraFieldCol> fields;
  std::unique_ptr<CFileCol> files;
  std::unique_ptr<CSchCategoryCol> categories;
};
