#pragma once

#include <QObject>

#include "mvschedule/model/xml/CXMLParameters.h"

// What a host gets when it creates "Dozevovid.CXMLParameters" through the control factory: the
// options record with each option also a property by name, handed to Schedule::ExportXML and
// ImportXML as it is. The library-only switches (IsNested, ItemKey) are no properties.
class CreatableXMLParameters : public QObject, public CXMLParameters {
  Q_OBJECT
  Q_PROPERTY(QString XMLString READ XMLString WRITE setXMLString)
  Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
  Q_PROPERTY(bool Overwrite READ Overwrite WRITE setOverwrite)
  Q_PROPERTY(bool VerifyOnly READ VerifyOnly WRITE setVerifyOnly)
  Q_PROPERTY(bool EmployGMT READ EmployGMT WRITE setEmployGMT)
  Q_PROPERTY(bool SaveDefaults READ SaveDefaults WRITE setSaveDefaults)
  Q_PROPERTY(bool PropertyAll READ PropertyAll WRITE setPropertyAll)
  Q_PROPERTY(bool PropertyViewMode READ PropertyViewMode WRITE setPropertyViewMode)
  Q_PROPERTY(bool PropertyScheduleIncrement READ PropertyScheduleIncrement WRITE setPropertyScheduleIncrement)
  Q_PROPERTY(bool UseRooms READ UseRooms WRITE setUseRooms)
  Q_PROPERTY(bool UseCategories READ UseCategories WRITE setUseCategories)
  Q_PROPERTY(bool UseProviders READ UseProviders WRITE setUseProviders)
  Q_PROPERTY(bool UseNoDropAreas READ UseNoDropAreas WRITE setUseNoDropAreas)
  Q_PROPERTY(bool UseOutsideAreas READ UseOutsideAreas WRITE setUseOutsideAreas)

 public:
  static constexpr char kProgId[] = "Dozevovid.CXMLParameters";
  explicit CreatableXMLParameters(QObject* parent = nullptr) : QObject(parent) {}
};
