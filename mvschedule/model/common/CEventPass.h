#pragma once

#include <QObject>

class CAppointmentDetailCol;

// The relay through which a dialog calls back into the control that opened it: each call raises
// the event of the same name, which the control handles (connected directly). The dialog needs
// no reference to the control, and a relay nobody listens to any more answers False.
//
// PropertiesCustomButtonClick, PropertiesCancelClick and AfterFind are called as they are
// declared among the signals. IsAlive and IsEnabledAreaByValues have a method form that gives
// the answer and an event form with the answer by reference; connect to the event with
// qOverload<bool&>(&CEventPass::IsAlive) and
// qOverload<double, qint32, double, qint32, bool, bool&>(&CEventPass::IsEnabledAreaByValues).
class CEventPass : public QObject {
  Q_OBJECT

 public:
  explicit CEventPass(QObject* parent = nullptr);

  // True only when a handler says so (False when nobody answers). A failure shows the box.
  bool IsAlive();
  // Whether the control allows an appointment at that date, room, time and length; False when
  // nobody answers. A failure shows the box.
  bool IsEnabledAreaByValues(double dtDate, qint32 lRoom, double dtTime, qint32 plLength, bool pbCheckTimeOnly);

 signals:
  // The appointment dialog's custom button, with the keys of the edited appointments.
  void PropertiesCustomButtonClick(const CAppointmentDetailCol& GroupApptKeys);
  void IsEnabledAreaByValues(double dtDate, qint32 lRoom, double dtTime, qint32 plLength, bool pbCheckTimeOnly,
                             bool& bRetval);
  void IsAlive(bool& bRetval);
  // The appointment or contact dialog was cancelled.
  void PropertiesCancelClick(qint32 Index);
  // The find dialog closed.
  void AfterFind();
};
