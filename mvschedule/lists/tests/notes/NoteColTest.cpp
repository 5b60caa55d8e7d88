/*
 * Exercises a note collection and single notes directly, without the control around them. The
 * fixture gives each test three notes and a log of delete and refresh signals, so a test can
 * compare both the order of events and the state left behind. One flag makes the fixture's handler
 * veto deletions. Later tests write notes to XML and read them back. Positions count from 1, and 0
 * stands for not found or not in a collection.
 */
#include <gtest/gtest.h>

#include <QRect>

#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldEl.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/xml/CXMLNoteParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/testing/ErrorBoxTest.h"

namespace {

class NoteColTest : public mv::ErrorBoxTest {
 protected:
  NoteColTest() {
    // The notes go in before the signals are connected, so log starts empty.
    for (const char* text : {"First", "Second", "Third"}) notes.Add(QString::fromLatin1(text));
    QObject::connect(&notes, &CNoteCol::BeforeDelete, [this](qint32 index, bool& cancel) {
      log << QStringLiteral("BeforeDelete %1").arg(index);
      // The answer goes back through the reference. The flag is read at each signal, so a test can
      // set it after construction.
      cancel = cancelDeletes;
    });
    QObject::connect(&notes, &CNoteCol::ValidateDelete, [this](qint32 index) { log << QStringLiteral("ValidateDelete %1").arg(index); });
    QObject::connect(&notes, &CNoteCol::AfterDelete, [this](qint32 index) { log << QStringLiteral("AfterDelete %1").arg(index); });
    QObject::connect(&notes, &CNoteCol::GoRefresh, [this](qint32 index) { log << QStringLiteral("GoRefresh %1").arg(index); });
  }

  CNoteCol notes;
  QStringList log;
  bool cancelDeletes = false;
};

TEST_F(NoteColTest, AddRaisesItsEventsInOrderAndACancelAddsNothing) {
  CNoteCol col;
  QStringList events;
  bool cancel = false;
  // Capturing by reference lets the later change of cancel reach this already connected handler.
  QObject::connect(&col, &CNoteCol::BeforeAdd, [&](bool& c) {
    events << "BeforeAdd";
    c = cancel;
  });
  QObject::connect(&col, &CNoteCol::ValidateAdd, [&](qint32 i) { events << QStringLiteral("ValidateAdd %1").arg(i); });
  QObject::connect(&col, &CNoteCol::AfterAdd, [&](qint32 i) { events << QStringLiteral("AfterAdd %1").arg(i); });
  const auto note = col.Add("hello");
  ASSERT_TRUE(note);
  EXPECT_EQ(events, QStringList({"BeforeAdd", "ValidateAdd 1", "AfterAdd 1"}));
  EXPECT_EQ(note->Parent(), &col);
  EXPECT_EQ(note->Index(), 1);
  EXPECT_TRUE(note->IsDirty());
  cancel = true;
  EXPECT_EQ(col.Add("no"), nullptr);
  EXPECT_EQ(col.Count(), 1);
  // NewIndex keeps the position of the last successful add; the refused one does not touch it.
  EXPECT_EQ(col.NewIndex(), 1);
}

TEST_F(NoteColTest, CancelledRemoveLeavesEverythingAsItWas) {
  cancelDeletes = true;
  const auto second = notes.Item(2);
  notes.Remove(2);
  EXPECT_EQ(log, QStringList({"BeforeDelete 2"}));
  EXPECT_EQ(notes.Count(), 3);
  EXPECT_EQ(notes.Item(2), second);
  EXPECT_EQ(notes.NewIndex(), 3);
}

TEST_F(NoteColTest, RemoveTakesTheNoteOutAndClearsItsParent) {
  // The shared pointer keeps the note alive after it leaves the collection, so its parent and
  // index can still be read.
  const auto second = notes.Item(2);
  notes.Remove(2);
  EXPECT_EQ(log, QStringList({"BeforeDelete 2", "ValidateDelete 2", "AfterDelete 2"}));
  EXPECT_EQ(notes.Count(), 2);
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(second->Index(), 0);
  EXPECT_EQ(notes.NewIndex(), 0);
}

TEST_F(NoteColTest, RemoveStopsWhenTheHostMovedTheNoteDuringTheEvents) {
  // The nested Remove(1) runs while Remove(2) is still raising its signals. Second slides from
  // position 2 to 1 and Third from 3 to 2, so an outer call that carried on by number would take
  // out Third.
  QObject::connect(&notes, &CNoteCol::ValidateDelete, [this](qint32) {
    // Without the blocker the inner Remove would raise ValidateDelete again and re-enter this
    // handler.
    QSignalBlocker block(&notes);
    notes.Remove(1);
  });
  const auto second = notes.Item(2);
  notes.Remove(2);
  EXPECT_EQ(notes.Count(), 2);
  EXPECT_EQ(notes.Item(1), second);
  EXPECT_FALSE(log.contains("AfterDelete 2"));
}

TEST_F(NoteColTest, ClearClearsParentOfNotesWhoseRemovalWasCancelled) {
  cancelDeletes = true;
  // Clear asks about each note but empties the collection whatever the answer; these copies keep
  // the notes alive for the checks.
  QList<std::shared_ptr<CNoteEl>> held(notes.begin(), notes.end());
  notes.Clear();
  EXPECT_EQ(notes.Count(), 0);
  EXPECT_EQ(log.filter("BeforeDelete").size(), 3);
  for (const auto& note : held) {
    EXPECT_EQ(note->Parent(), nullptr);
    EXPECT_EQ(note->Index(), 0);
  }
  EXPECT_EQ(notes.GetUniqueIndex(held.first()->UniqueKey()), 0);
}

TEST_F(NoteColTest, ExistsAndItemTakeNumbersAsPositionsAndTextsAsTexts) {
  struct Case {
    QVariant key;
    bool exists;
    QString item;  // empty: no note, one error box
  };
  // Numbers are positions, and 2.0 works like 2. Only Item matches text, ignoring case: for
  // "second" Exists answers false while Item returns the note.
  const Case cases[] = {
      {1, true, "First"},        {3, true, "Third"},           {0, false, ""},     {4, false, ""},
      {2.0, true, "Second"},     {"second", false, "Second"},  {"THIRD", false, "Third"},
      {"Fourth", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toString().toStdString());
    EXPECT_EQ(notes.Exists(c.key), c.exists);
    const int before = prompt.messageCount();
    const auto note = notes.Item(c.key);
    if (c.item.isEmpty()) {
      EXPECT_EQ(note, nullptr);
      EXPECT_EQ(prompt.messageCount(), before + 1);
      ++expectedBoxes;
    } else {
      ASSERT_TRUE(note);
      EXPECT_EQ(note->Text(), c.item);
    }
  }
  EXPECT_TRUE(notes.Exists(notes.Item(2).get()));
  CNoteEl stranger;
  EXPECT_FALSE(notes.Exists(&stranger));
}

TEST_F(NoteColTest, AddingANoteWhoseKeyIsTakenDrawsANewKey) {
  auto copy = std::make_shared<CNoteEl>();
  // On a clash the newcomer gets a new key and the note already in place keeps its own, so both
  // can be found, at positions 1 and 4.
  copy->setUniqueKey(notes.Item(1)->UniqueKey());
  notes.AddObject(copy);
  EXPECT_NE(copy->UniqueKey(), notes.Item(1)->UniqueKey());
  EXPECT_EQ(notes.GetUniqueIndex(notes.Item(1)->UniqueKey()), 1);
  EXPECT_EQ(notes.GetUniqueIndex(copy->UniqueKey()), 4);
}

TEST_F(NoteColTest, AKeyChangedInTheCollectionIsFoundUnderItsNewValue) {
  const auto second = notes.Item(2);
  const qint32 old = second->UniqueKey();
  second->setUniqueKey(123456);
  EXPECT_EQ(notes.GetUniqueIndex(123456), 2);
  // If the note's first key happened to be 123456, looking up the old value would rightly give 2,
  // so the check is skipped.
  if (old != 123456) {
    EXPECT_EQ(notes.GetUniqueIndex(old), 0);
  }
}

TEST_F(NoteColTest, ADefinitionGivesEveryNoteADefaultValueAndRefreshesOnce) {
  notes.setIsDirty(false);
  notes.ExtraFields()->Add("Done", sdtBoolean);
  for (const auto& note : notes) {
    ASSERT_EQ(note->ExtraFields()->Count(), 1);
    EXPECT_EQ(note->ExtraFields()->Item(1)->DataType(), sdtBoolean);
    EXPECT_FALSE(note->ExtraFields()->Item(1)->Value().toBool());
  }
  // Three notes changed, yet there is one refresh for the whole collection.
  EXPECT_EQ(log, QStringList({"GoRefresh 0"}));
  EXPECT_TRUE(notes.IsDirty());
  notes.setSuppressEvents(true);
  notes.ExtraFields()->Remove(1);
  // Suppressing events silences the refresh only; the field is still taken out of each note.
  EXPECT_EQ(log.size(), 1);
  for (const auto& note : notes) EXPECT_EQ(note->ExtraFields()->Count(), 0);
}

TEST_F(NoteColTest, IsDirtyFalseClearsEveryNote) {
  notes.setIsDirty(false);
  for (const auto& note : notes) EXPECT_FALSE(note->IsDirty());
  notes.Item(1)->setTag("x");
  EXPECT_TRUE(notes.Item(1)->IsDirty());
}

TEST_F(NoteColTest, ANoteElementReadsBackWhatWasWritten) {
  auto note = notes.Item(1);
  note->setTag("tag");
  note->setItemData(-7);
  note->setLeft(100);
  note->setTop(200);
  note->setWidth(3000);
  note->setHeight(1500);
  note->ExtraProperties()->Add("colour", "blue");
  XmlDoc doc;
  note->SaveToFile(doc.RootElement());
  CNoteEl back;
  ASSERT_TRUE(back.LoadFromFile(doc.RootElement()));
  EXPECT_EQ(back.Text(), "First");
  EXPECT_EQ(back.Tag(), "tag");
  EXPECT_EQ(back.ItemData(), -7);
  EXPECT_EQ(back.UniqueKey(), note->UniqueKey());
  EXPECT_EQ(QRect(back.Left(), back.Top(), back.Width(), back.Height()), QRect(100, 200, 3000, 1500));
  EXPECT_EQ(back.ExtraProperties()->Count(), 1);
  EXPECT_TRUE(back.IsDirty());
}

TEST_F(NoteColTest, AnEmptyNoteWritesNoTextAndTagAndUnknownChildrenAreSkipped) {
  CNoteEl empty;
  const QString xml = empty.GetXML();
  EXPECT_FALSE(xml.contains("<Text"));
  EXPECT_FALSE(xml.contains("<Tag"));
  XmlDoc doc;
  // Element names match in any case, and the unknown Colour is passed over without ending the
  // load.
  doc.Load(QString(), "<Note><Colour>red</Colour><TEXT>hi</TEXT><uniquekey>42</uniquekey></Note>");
  CNoteEl back;
  ASSERT_TRUE(back.LoadFromFile(doc.RootElement()));
  EXPECT_EQ(back.Text(), "hi");
  EXPECT_EQ(back.UniqueKey(), 42);
}

TEST_F(NoteColTest, ANumberThatDoesNotReadEndsTheNoteInTheBox) {
  XmlDoc doc;
  // The order matters: reading stops at the Left value that is no number, so the Text after it is
  // never reached.
  doc.Load(QString(), "<Note><Left>left</Left><Text>after</Text></Note>");
  CNoteEl back;
  EXPECT_FALSE(back.LoadFromFile(doc.RootElement()));
  EXPECT_EQ(back.Text(), "");
  expectedBoxes = 1;
}

TEST_F(NoteColTest, SavingOneKeyWritesOnlyThatNote) {
  XmlDoc doc;
  CXMLNoteParameters options;
  // The key narrows the notes written, but the field definitions of the collection are saved all
  // the same.
  options.setItemKey(QString::number(notes.Item(2)->UniqueKey()));
  notes.SaveToFile(doc.RootElement(), options);
  const QString xml = doc.XML();
  EXPECT_TRUE(xml.contains("Second"));
  EXPECT_FALSE(xml.contains("First"));
  EXPECT_TRUE(xml.contains("<ExtraFields"));
}

}  // namespace
