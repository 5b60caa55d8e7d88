#pragma once

#include "mvschedule/model/xml/XmlFileOptions.h"

// The options of a saved schedule's export or import (Schedule::ExportXML, ImportXML) and of the
// appointment writers and readers: a plain record, every member a stored value without checks.
class CXMLParameters : public XmlFileOptions {
 public:
  // Appointment start times are written in universal time and read back into local time (False).
  bool EmployGMT() const { return employGMT_; }
  void setEmployGMT(bool value) { employGMT_ = value; }
  // Values equal to their defaults are written too (True). False leaves them out of the
  // appointment collection and the appointments.
  bool SaveDefaults() const { return saveDefaults_; }
  void setSaveDefaults(bool value) { saveDefaults_ = value; }

  // Switches on both property switches below (False).
  bool PropertyAll() const { return propertyAll_; }
  void setPropertyAll(bool value) { propertyAll_ = value; }
  // The control's ViewMode is saved and loaded (False); reads True while PropertyAll is True.
  bool PropertyViewMode() const { return propertyViewMode_ || propertyAll_; }
  void setPropertyViewMode(bool value) { propertyViewMode_ = value; }
  // The control's ScheduleIncrement is saved and loaded (False); reads True while PropertyAll is
  // True.
  bool PropertyScheduleIncrement() const { return propertyScheduleIncrement_ || propertyAll_; }
  void setPropertyScheduleIncrement(bool value) { propertyScheduleIncrement_ = value; }

  // Sets the five collection switches below to bValue.
  void UseAllCollections(bool bValue) {
    setUseCategories(bValue);
    setUseNoDropAreas(bValue);
    setUseOutsideAreas(bValue);
    setUseProviders(bValue);
    setUseRooms(bValue);
  }
  // Which of the control's collections take part besides the appointments (each False).
  bool UseRooms() const { return useRooms_; }
  void setUseRooms(bool value) { useRooms_ = value; }
  bool UseCategories() const { return useCategories_; }
  void setUseCategories(bool value) { useCategories_ = value; }
  bool UseProviders() const { return useProviders_; }
  void setUseProviders(bool value) { useProviders_ = value; }
  bool UseNoDropAreas() const { return useNoDropAreas_; }
  void setUseNoDropAreas(bool value) { useNoDropAreas_ = value; }
  bool UseOutsideAreas() const { return useOutsideAreas_; }
  void setUseOutsideAreas(bool value) { useOutsideAreas_ = value; }

 private:
  bool employGMT_ = false;
  bool saveDefaults_ = true;
  bool propertyAll_ = false;
  bool propertyViewMode_ = false;
  bool propertyScheduleIncrement_ = false;
  bool useRooms_ = false;
  bool useCategories_ = false;
  bool useProviders_ = false;
  bool useNoDropAreas_ = false;
  bool useOutsideAreas_ = false;
};
