/*
 * Covers providers and their available times: joining of time slots, adding, removing and looking
 * up providers, extra field values and the XML form. Slots are joined when they are counted, not
 * when they are added, so the order of Add and Count matters, and walking with begin() and end()
 * shows them unjoined. Extra field definitions belong to the provider list, which adds or removes
 * a matching value in each provider it holds. Providers may share a name, and a removed one still
 * knows its list.
 */
#include <QSignalSpy>
#include <QTime>

#include "mvschedule/model/resources/CProvTimeCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "platform/OleDate.h"

namespace {

// Gives a time of day as a fraction of a day, the form slots are added with: 9:00 is 9/24 = 0.375.
double at(int h, int m, int s = 0) { return mv::OleDate::fromTime(QTime(h, m, s)); }

QString slotsText(CProvTimeCol& times) {
  QStringList out;
  // Calling Count() joins the slots first, so the text shows the joined result. Each slot is
  // written as start/length in minutes.
  for (qint32 i = 1; i <= times.Count(); ++i) {
    out << times.Item(i)->StartTime() + "/" + QString::number(times.Item(i)->Length());
  }
  return out.join(u' ');
}

class Providers : public ModelFixture {};

TEST_F(Providers, SlotMerge) {
  struct Slot {
    int h, m, length;
  };
  // Two examples: 9:00 for 60 minutes touches 10:00 for 30, giving 9:00 to 10:30, so 90. In the
  // chain, 8:00 and 10:00 do not meet until the 9:00 slot has joined one of them, so one pass over
  // the list is not enough; 8:00 to 11:00 makes 180.
  struct Case {
    const char* what;
    std::vector<Slot> first;  // added, then counted
    std::vector<Slot> later;  // added after that count
    const char* expected;
  } cases[] = {
      {"touching", {{9, 0, 60}, {10, 0, 30}}, {}, "09:00/90"},
      {"overlapping", {{9, 0, 30}, {9, 15, 30}}, {}, "09:00/45"},
      {"contained", {{9, 0, 60}, {9, 30, 15}}, {}, "09:00/60"},
      {"apart", {{9, 0, 30}, {11, 0, 30}}, {}, "09:00/30 11:00/30"},
      {"chain needs a second walk", {{8, 0, 60}, {10, 0, 60}, {9, 0, 60}}, {}, "08:00/180"},
      {"earlier slot second", {{10, 0, 30}, {9, 0, 60}}, {}, "09:00/90"},
      {"no wrap past midnight", {{23, 30, 60}, {0, 10, 10}}, {}, "23:30/60 00:10/10"},
      {"slot added after a merge", {{9, 0, 60}}, {{9, 30, 60}}, "09:00/90"},
      {"later slot bridging two", {{8, 0, 30}, {9, 0, 30}}, {{8, 30, 30}}, "08:00/90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CProvTimeCol times;
    for (const Slot& s : c.first) times.Add(at(s.h, s.m), s.length);
    // Called for its effect: the first slots are joined now, so the later ones meet a list that
    // was already joined and must be looked at again.
    times.Count();
    for (const Slot& s : c.later) times.Add(at(s.h, s.m), s.length);
    EXPECT_EQ(slotsText(times), c.expected);
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(Providers, SlotTimes) {
  CProvTimeCol times;
  // The day number 45000 and the 30 seconds are both dropped: a slot keeps hours and minutes.
  auto slot = times.Add(45000 + at(14, 5, 30), 30);
  EXPECT_EQ(slot->StartTime(), "14:05");
  EXPECT_DOUBLE_EQ(slot->GetStartTime(), at(14, 5));
  slot->setStartTime("7:45 PM");
  EXPECT_EQ(slot->StartTime(), "19:45");
  QString text;
  EXPECT_EQ(raisedNumber([&] { slot->setStartTime("soon"); }, &text), mv::MvError::kBase);
  EXPECT_EQ(text, "Invalid property value!");
  // A missing position gives null or does nothing, with one box each. Unreadable time text, by
  // contrast, raises an error and shows no box.
  EXPECT_EQ(times.Item(2), nullptr);
  times.Remove(2);
  EXPECT_EQ(boxes(), 2);
}

TEST_F(Providers, AddRemoveAndNames) {
  CProviderCol providers;
  QSignalSpy added(&providers, &CProviderCol::ItemAdded);
  QSignalSpy removed(&providers, &CProviderCol::ItemRemoved);
  auto first = providers.Add(" Ann ");
  // The same name in another case is accepted, and the lookup by name gives the first of the two.
  auto second = providers.Add("ann", 255, 7);
  EXPECT_EQ(first->Color(), 0xFF0000u);
  EXPECT_EQ(second->Id(), 7);
  EXPECT_EQ(providers.Item("ANN"), first);
  EXPECT_EQ(providers.Count(), 2);
  EXPECT_EQ(added.count(), 2);
  EXPECT_TRUE(providers.IsDirty()) << "the new providers' own flags show";
  // Clearing the flag on the list also clears it in the providers. Otherwise the list would show
  // dirty again at once, as it reports their flags too.
  providers.setIsDirty(false);
  EXPECT_FALSE(second->IsDirty());
  // The colour 0xFF0000 expected for Ann comes from adding without a colour. A provider made on
  // its own has 0.
  EXPECT_EQ(CProviderEl().Color(), 0u);

  EXPECT_EQ(providers.Add("Bob", 0, 0, 1)->Index(), 1);
  EXPECT_EQ(providers.NewIndex(), 1);
  // There are three providers, so position 9 is out of reach: a box and null. A numeric name
  // raises an error instead, since it could be taken for a position.
  EXPECT_EQ(providers.Add("Eve", 0, 0, 9), nullptr);
  EXPECT_TRUE(lastBox().contains("Procedure: Add"));
  EXPECT_EQ(raisedNumber([&] { providers.Add("3"); }), qint32(0x8004019B));

  first->AvailableTimes()->Add(at(9, 0), 60);
  // Bob was inserted at 1, so position 2 is Ann, the first one added. Her slots are emptied as she
  // leaves, even though the test still holds her.
  providers.Remove(2);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(first->AvailableTimes()->Count(), 0);
  EXPECT_EQ(first->Index(), 0);
  // The parent stays set after removal, unlike with rooms, so Index() being 0 is what tells that a
  // provider has left.
  EXPECT_EQ(first->Parent(), &providers);
  EXPECT_EQ(providers.NewIndex(), 0);
  EXPECT_TRUE(providers.IsDirty());
  EXPECT_EQ(providers.Item("ann"), second);
  EXPECT_EQ(providers.Item(7), nullptr);
  EXPECT_TRUE(lastBox().endsWith("\r\nIndex: 7\r\n"));
}

TEST_F(Providers, NameAndCaptions) {
  CProviderCol providers;
  EXPECT_EQ(providers.Name(), "Providers");
  EXPECT_EQ(providers.CaptionScheduled(), "Providers");
  EXPECT_EQ(providers.CaptionAvailable(), "Available");
  QSignalSpy refresh(&providers, &CProviderCol::GoRefresh);
  providers.setName("Doctors");
  providers.setCaptionAvailable("Free");
  // Two properties were changed, but just one refresh is due.
  EXPECT_EQ(refresh.count(), 1);
}

TEST_F(Providers, ExtraFieldDefinitionsAddAndRemoveAValueInEveryProvider) {
  CProviderCol providers;
  providers.Add("A");
  providers.Add("B");
  providers.ExtraFields()->Add("Grade", sdtNumber);
  providers.ExtraFields()->Add("Since", sdtDate);
  for (const auto& p : providers) {
    ASSERT_EQ(p->ExtraFields()->Count(), 2);
    EXPECT_EQ(p->ExtraFields()->Item("since")->DataType(), sdtDate);
  }
  // The value at position 1 goes from each provider along with the definition. The remaining value
  // moves up and reads the name Since from its new place.
  providers.ExtraFields()->Remove(1);
  for (const auto& p : providers) {
    ASSERT_EQ(p->ExtraFields()->Count(), 1);
    EXPECT_EQ(p->ExtraFields()->Item(1)->Name(), "Since");
  }
}

TEST_F(Providers, WriteReadWriteGivesTheSameText) {
  CProviderCol providers;
  auto a = providers.Add("Ann", 255, 3);
  a->setItemData(-4);
  // 9:30 is written as minutes after midnight: 9 * 60 + 30 = 570.
  a->AvailableTimes()->Add(at(9, 30), 45);
  a->AvailableTimes()->Add(at(14, 0), 15);
  a->ExtraProperties()->Add("Phone", "123");
  providers.Add("Bob", 0x80000005u);
  providers.ExtraFields()->Add("Grade", sdtNumber);
  a->ExtraFields()->Item(1)->setValue(3);
  const QString text = xmlOf([&](XmlElement e) { providers.SaveToFile(e); });
  EXPECT_TRUE(
      compact(text).contains("<ScheduleProviders><Provider><Name>Ann</Name><Id>3</Id><Color>&amp;hFF</Color>"
                             "<ItemData>-4</ItemData><ScheduleTimes><Times><StartTime>570</StartTime>"
                             "<Length>45</Length></Times>"))
      << text.toStdString();
  EXPECT_TRUE(compact(text).contains("<ScheduleTimes/>")) << "written also without slots";

  CProviderCol back;
  // The definition is added by hand before reading, so that the value in the text finds the name
  // it belongs to.
  back.ExtraFields()->Add("Grade", sdtNumber);
  XmlDoc doc;
  EXPECT_TRUE(back.LoadFromFile(rootOf(doc, text).Children()));
  EXPECT_EQ(back.Item(1)->Color(), 255u);
  EXPECT_EQ(xmlOf([&](XmlElement e) { back.SaveToFile(e); }), text);
}

TEST_F(Providers, ExtraFieldValuesLandUnderTheirNamesNotTheirPlaces) {
  CProviderCol providers;
  providers.ExtraFields()->Add("Grade", sdtNumber);
  providers.ExtraFields()->Add("Since", sdtDate);
  // The file lists the values in the opposite order to the definitions. Going by place, Grade
  // would receive 45352 and Since 3.
  XmlDoc doc;
  EXPECT_TRUE(providers.LoadFromFile(rootOf(doc,
                                            "<ScheduleProviders><Provider><Name>Ann</Name><ExtraFields>"
                                            "<ExtraField><Name>SINCE</Name><Value>45352</Value></ExtraField>"
                                            "<ExtraField><Name>Grade</Name><Value>3</Value></ExtraField>"
                                            "</ExtraFields></Provider></ScheduleProviders>")
                                         .Children()));
  const CScheduleExtraFieldCol& values = *providers.Item(1)->ExtraFields();
  ASSERT_EQ(values.Count(), 2);
  EXPECT_EQ(values.Item("Grade")->Value().toString(), "3");
  EXPECT_EQ(values.Item("Since")->Value().toString(), "45352");
  EXPECT_EQ(boxes(), 0);
}

TEST_F(Providers, SlotWithOnlyALengthStartsAtMidnight) {
  CProviderCol providers;
  XmlDoc doc;
  // The second child of scheduletimes is called x and is empty, yet it counts as a slot and takes
  // the default length.
  providers.LoadFromFile(rootOf(doc,
                                "<ScheduleProviders><Provider><scheduletimes><Times><Length>45</Length>"
                                "</Times><x/></scheduletimes></Provider></ScheduleProviders>")
                             .Children());
  ASSERT_EQ(providers.Count(), 1);
  EXPECT_EQ(providers.Item(1)->Name().size(), 40) << "without Name the random name stays";
  const CProvTimeCol& times = *providers.Item(1)->AvailableTimes();
  // Count() could join the two overlapping slots, so the iterators are used to see each one as it
  // was read.
  ASSERT_EQ(times.end() - times.begin(), 2) << "read without merging";
  EXPECT_EQ((*times.begin())->StartTime(), "00:00");
  EXPECT_EQ((*times.begin())->Length(), 45);
  EXPECT_EQ((*(times.begin() + 1))->Length(), 60) << "a child without Length lasts an hour";
}

}  // namespace
