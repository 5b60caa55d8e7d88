#pragma once

#include <memory>

#include "mvschedule/model/CFileCol.h"
#include "mvschedule/model/CSchCategoryCol.h"
#include "mvschedule/model/CScheduleEl.h"
#include "mvschedule/model/CScheduleExtraFieldCol.h"
#include "mvschedule/model/CScheduleIconCol.h"
#include "mvschedule/model/CScheduleItemPropCol.h"

// An item's sub-collections, each made on first use (CScheduleEl.cpp); shared with the XML writer,
// which must not make any.
struct CScheduleEl::Extras {
  std::unique_ptr<CScheduleIconCol> icons;
  std::unique_ptr<CScheduleItemPropCol> properties;
  std::unique_ptr<CScheduleExtraFieldCol> fields;
  std::unique_ptr<CFileCol> files;
  std::unique_ptr<CSchCategoryCol> categories;
};
