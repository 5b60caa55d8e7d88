/*
 * Drops a contact on the appointment grid and checks which appointment, if any, comes of it. The
 * fixture saves a filled contact to a temp file and packs the file's path and a marker record into
 * one mime data object; dropAt delivers that object to the grid. The host's DragDropContact
 * handler is told of the drop and can cancel it through its last argument.
 */
#include <gtest/gtest.h>

#include <QMimeData>

#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "platform/testing/DragEvents.h"

using namespace Globals;

namespace {

class ContactDrop : public InteractionFixture {
 protected:
  ContactDrop() {
    control->setAllowContactDrops(true);
    control->setAllowAddDialog(false);
    contacts.ExtraFields()->Add("Size", sdtText);
    contact = contacts.Add("Ann", "", "Berg");
    contact->setNotes("call first");
    contact->setTag("t1");
    contact->ExtraProperties()->Add("Source", "fair");
    contact->ExtraFields()->Item(1)->setValue("large");
    // The file has to exist before the contact is saved into it, and the drag data carries its
    // path rather than the contact's fields.
    path = source.CreateTempFile(true);
    source.SaveContactTempFile(*contact);
    data.setData(DragFormatMimeType(ContactFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
    data.setData(DragFormatMimeType(ContactMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  }
  // Copy and move are both offered, so the answer is the grid's own choice. Settling first lets
  // callers count items at once.
  Qt::DropAction dropAt(QPoint p) {
    const Qt::DropAction answer = mv::deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, p);
    settle();
    return answer;
  }

  CContactCol contacts;
  std::shared_ptr<CContactEl> contact;
  CTempFile source;
  QString path;
  QMimeData data;
};

TEST_F(ContactDrop, ContactOnACellMakesAnAppointmentNamedAfterIt) {
  // The appointments define a Size field of their own, under which the contact's value is read
  // back below.
  items().ExtraFields()->Add("Size", sdtText);
  QStringList log;
  QObject::connect(control.get(), &Schedule::DragDropContact,
                   [&](std::shared_ptr<CContactEl> c, double, qint32, double, qint32& length, DragOperationConstants op,
                       qint32, qint32, qint32& effect, bool&) {
                     log << QString("%1 %2 %3 %4").arg(c->Name()).arg(length).arg(op).arg(effect);
                   });
  EXPECT_EQ(dropAt(cell(1, 10)), Qt::CopyAction);
  EXPECT_EQ(log, QStringList({"Berg, Ann 30 1 1"}));
  ASSERT_EQ(items().Count(), 1);
  const auto item = items().Item(1);
  EXPECT_EQ(item->Subject(), "Ann Berg");
  EXPECT_EQ(item->Notes(), "call first");
  EXPECT_EQ(item->Tag(), "t1");
  EXPECT_EQ(item->ExtraProperties()->Item("Source")->Value(), "fair");
  EXPECT_EQ(item->ExtraFields()->Item("Size")->Value().toString(), "large");
  EXPECT_EQ(item->Length(), 30);
  // The drop answers that the contact landed; as a copy, it stays with its list all the same.
  EXPECT_TRUE(source.ConfirmTempFile(false));
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ContactDrop, CancelledOrRefusedDropsAddNothing) {
  bool cancel = true;
  QObject::connect(control.get(), &Schedule::DragDropContact,
                   [&](std::shared_ptr<CContactEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                       qint32, qint32&, bool& c) { c = cancel; });
  EXPECT_EQ(dropAt(cell(1, 10)), Qt::IgnoreAction);
  EXPECT_EQ(items().Count(), 0);
  // The handler would now let the drop through, so the switched-off setting alone has to keep the
  // contact out.
  cancel = false;
  control->setAllowContactDrops(false);
  dropAt(cell(1, 10));
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(boxes(), 0);
}

}  // namespace
