/*
 * Round-trips a note through a drag's temp file: a saved note loads back with the same text, tag,
 * key and width but no parent, while unsuitable content or a file outside the temp folder loads as
 * null.
 */
#include "mvschedule/lists/notes/CNoteEl.h"
#include "mvschedule/model/tests/support/TempFolderFixture.h"
#include "mvschedule/model/transfer/CTempFile.h"

namespace {

using NoteTempFileTest = TempFolderFixture;

TEST_F(NoteTempFileTest, ADraggedNoteComesBackWithItsKey) {
  CTempFile temp;
  ASSERT_FALSE(temp.CreateTempFile(true).isEmpty());
  CNoteEl note;
  // The line break makes the text comparison below cover a note of more than one line.
  note.setText("Ring back\nafter lunch");
  note.setTag("t");
  note.setWidth(3000);
  temp.SaveNoteTempFile(note);
  const auto back = temp.LoadNoteTempFile();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), note.Text());
  EXPECT_EQ(back->Tag(), "t");
  EXPECT_EQ(back->UniqueKey(), note.UniqueKey());
  EXPECT_EQ(back->Width(), 3000);
  EXPECT_EQ(back->Parent(), nullptr);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(NoteTempFileTest, AFileThatHoldsNoNoteOrLiesElsewhereGivesNoNote) {
  struct Case {
    const char* name;
    bool inTempFolder;
    QByteArray content;
  };
  const Case cases[] = {
      {"another kind of object", true, "<Task><Text>x</Text></Task>"},
      {"no XML", true, "True\n"},
      {"outside the temp folder", false, "<Note><Text>x</Text></Note>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFile temp;
    QString path = temp.CreateTempFile(true);
    // This case's content is a well-formed note, so only the file's location can account for the
    // null result.
    if (!c.inTempFolder) {
      path = outsideFolder() + "/sch1234.tmp";
      temp.setFileName(path);
    }
    write(path, c.content);
    EXPECT_EQ(temp.LoadNoteTempFile(), nullptr);
  }
}

}  // namespace
