#pragma once

#include <QList>
#include <QString>

#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/print/Report.h"

namespace kestavo {

// The consultants' schedule: a group per consultant, in it a group per day, in it the
// appointments, each its start time beside the lines of its display text (its subject when it
// has none).
ReportDesign scheduleReportDesign();
// The rows the schedule report prints, in the order given (by consultant, day and time); an
// all-day appointment prints "All day" for its time.
QList<ReportRow> scheduleReportRows(const QList<AppointmentRow>& appointments);

// The customer's appointment sheet: the customer, the questionnaire's answers and the booked time
// as the proposal form holds them; `appointment` is the appointment field's text. Every field is
// written on every sheet.
ReportDesign appointmentSheetDesign(const ProposalRow& proposal, const QString& appointment);
// The sheet has no data of its own: its detail is laid out once, from this row.
QList<ReportRow> appointmentSheetRows();

}  // namespace kestavo
