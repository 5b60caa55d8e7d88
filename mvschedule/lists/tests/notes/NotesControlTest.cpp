#include <QPlainTextEdit>
#include <QPointer>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include "platform/PropertyBag.h"

#include "mvschedule/editors/controls/TitleBar.h"
#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/editors/tests/dialogkit/WhenShown.h"
#include "mvschedule/lists/notes/frmNoteProperties.h"
#include "mvschedule/lists/tests/notes/NotesFixture.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "platform/ClockTimer.h"
#include "platform/ColorRef.h"

namespace {

using NoteWindowDriver = dialogtest::WhenModal<frmNoteProperties>;

class NotesControlTest : public NotesFixture {
 protected:
  void SetUp() override {
    NotesFixture::SetUp();
    QObject::connect(control.get(), &Notes::AfterEditText,
                     [this](qint32 index, QString& data) { renames.append({index, data}); });
  }
  // The renames the control reported (AfterEditText), in order.
  QList<std::pair<qint32, QString>> renames;
  // Opens note i modeless and returns its window.
  frmNoteProperties* openModeless(qint32 index) {
    control->setDefaultDialogModal(false);
    EXPECT_TRUE(control->EditItem(index));
    return control->NoteWindow(notes().Item(index).get());
  }
  // Clear, with the host cancelling every delete it is asked about.
  void clearWithEveryDeleteCancelled() {
    const auto keep = QObject::connect(control.get(), &Notes::BeforeDelete, control.get(),
                                       [](const std::shared_ptr<CNoteEl>&, bool& cancel) { cancel = true; });
    notes().Clear();
    QObject::disconnect(keep);
    QApplication::processEvents();
  }
  // F2 on item i; the rename box it opens, or nullptr.
  QLineEdit* startRename(int row) {
    list().setCurrentRow(row);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_F2);
    for (auto* box : list().viewport()->findChildren<QLineEdit*>())
      if (box->isVisible()) return box;
    return nullptr;
  }
  void doubleClickEmptySpace() {
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(390, 290));
  }
};

TEST_F(NotesControlTest, ListItemIShowsNoteIAfterAddRemoveAndRename) {
  addNotes({"alpha", "beta", "gamma"});
  EXPECT_EQ(captions(), texts());
  notes().Remove(2);
  EXPECT_EQ(captions(), QStringList({"alpha", "gamma"}));
  auto* window = openModeless(2);
  ASSERT_NE(window, nullptr);
  window->TextBox()->setPlainText("delta");
  window->close();
  EXPECT_EQ(texts(), QStringList({"alpha", "delta"}));
  EXPECT_EQ(captions(), texts());
  // In-place rename with F2.
  list().setCurrentRow(0);
  list().setFocus();
  QTest::keyClick(&list(), Qt::Key_F2);
  auto* editor = list().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("omega");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(texts(), QStringList({"omega", "delta"}));
  EXPECT_EQ(captions(), texts());
}

// Notes added by the host while a rename box was open could close the box when they made the
// list's scroll bar appear: the typed name went into the list's caption but not into its note, and
// no AfterEditText was raised. The box stays open through the adds, and the rename reaches its note
// with its event.
TEST_F(NotesControlTest, ARenameOpenWhileTheHostAddsNotesReachesItsNote) {
  struct Case {
    qint32 view;
    QSize size;
    int adds;
    bool imported = false;  // in one import of a note text, else one Add each
  };
  const Case cases[] = {{nvcLargeIcons, {400, 300}, 1},       {nvcLargeIcons, {400, 300}, 10},
                        {nvcLargeIcons, {400, 300}, 20},      {nvcLargeIcons, {400, 300}, 30},
                        {nvcLargeIcons, {400, 300}, 200},     {nvcLargeIcons, {1024, 768}, 10},
                        {nvcLargeIcons, {1024, 768}, 100},    {nvcLargeIcons, {1024, 768}, 300},
                        {nvcSmallIcons, {400, 300}, 60},      {nvcList, {400, 300}, 60},
                        {nvcLargeIcons, {400, 300}, 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("view %1, %2 x %3, %4 %5")
                     .arg(c.view)
                     .arg(c.size.width())
                     .arg(c.size.height())
                     .arg(c.adds)
                     .arg(c.imported ? "imported" : "adds")
                     .toStdString());
    CXMLNoteParameters file;
    if (c.imported) {
      Notes source;
      for (int i = 0; i < c.adds; ++i) source.NoteCollection()->Add(QStringLiteral("added %1").arg(i));
      ASSERT_TRUE(source.ExportXML(file));
    }
    notes().Clear();
    control->setView(c.view);
    control->resize(c.size);
    // The fourth item moves to the next line when a scroll bar narrows the large icons.
    addNotes({"alpha", "beta", "gamma", "delta"});
    QApplication::processEvents();
    renames.clear();
    QPointer<QLineEdit> editor = startRename(3);
    ASSERT_NE(editor, nullptr);
    editor->setText("renamed");
    if (c.imported)
      ASSERT_TRUE(control->ImportXML(file));
    else
      for (int i = 0; i < c.adds; ++i) notes().Add(QStringLiteral("added %1").arg(i));
    QApplication::processEvents();
    // The box stays open over its item, in view, and Enter ends the rename.
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_TRUE(renames.isEmpty());
    EXPECT_TRUE(list().visualItemRect(list().item(3)).contains(editor->geometry().center()));
    EXPECT_TRUE(list().viewport()->rect().contains(editor->geometry().center()));
    // An added note is selected all the same; an import selects none.
    if (!c.imported) {
      EXPECT_EQ(control->SelectedItem(), notes().Item(notes().Count()));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(notes().Item(4)->Text(), "renamed");
    EXPECT_EQ(captions(), texts());
    EXPECT_EQ(renames, (QList<std::pair<qint32, QString>>{{4, "renamed"}}));
    CXMLNoteParameters options;
    ASSERT_TRUE(control->ExportXML(options));
    EXPECT_TRUE(options.XMLString().contains("<Text>renamed</Text>"));
  }
}

// A host that set SelectedItem while a rename box was open ended the rename into the caption only.
TEST_F(NotesControlTest, ARenameEndedByTheHostSelectingReachesItsNote) {
  for (const qint32 selected : {2, 0}) {
    SCOPED_TRACE(selected);
    notes().Clear();
    addNotes({"alpha", "beta"});
    renames.clear();
    QPointer<QLineEdit> editor = startRename(0);
    ASSERT_NE(editor, nullptr);
    editor->setText("renamed");
    control->setSelectedItem(selected ? notes().Item(selected) : nullptr);
    QApplication::processEvents();
    EXPECT_EQ(texts(), QStringList({"renamed", "beta"}));
    EXPECT_EQ(captions(), texts());
    EXPECT_EQ(renames, (QList<std::pair<qint32, QString>>{{1, "renamed"}}));
  }
}

// A rename box stayed tied to its row, not to its note: when the host removed the note being
// renamed (or cleared, or cleared and loaded the notes again) while the box was open, the typed
// name went into the note that took the row, in the saved file too, while the list showed that
// note's old text, and AfterEditText named its index. A rename whose note is gone is dropped; a
// rename whose note stays reaches it at its new place.
TEST_F(NotesControlTest, ARenameWhoseNoteTheHostRemovesIsDroppedAndNoOtherNoteChanges) {
  CXMLNoteParameters saved;
  {
    Notes source;
    for (const char* text : {"one", "two", "three"}) source.NoteCollection()->Add(text);
    ASSERT_TRUE(source.ExportXML(saved));
  }
  struct Case {
    const char* name;
    std::function<void(Notes&)> host;
    QStringList texts;
    QList<std::pair<qint32, QString>> renames;
  };
  const Case cases[] = {
      {"removes the note", [](Notes& n) { n.NoteCollection()->Remove(2); }, {"one", "three"}, {}},
      {"clears", [](Notes& n) { n.NoteCollection()->Clear(); }, {}, {}},
      {"clears and loads again",
       [&saved](Notes& n) {
         n.NoteCollection()->Clear();
         CXMLNoteParameters again;
         again.setXMLString(saved.XMLString());
         ASSERT_TRUE(n.ImportXML(again));
       },
       {"one", "two", "three"},
       {}},
      {"removes the note before it", [](Notes& n) { n.NoteCollection()->Remove(1); }, {"renamed", "three"},
       {{1, "renamed"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes().Clear();
    CXMLNoteParameters load;
    load.setXMLString(saved.XMLString());
    ASSERT_TRUE(control->ImportXML(load));
    QApplication::processEvents();
    renames.clear();
    QPointer<QLineEdit> editor = startRename(1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "renamed");
    c.host(*control);
    QApplication::processEvents();
    if (editor && editor->isVisible()) QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(texts(), c.texts);
    EXPECT_EQ(captions(), texts());
    EXPECT_EQ(renames, c.renames);
    CXMLNoteParameters file;
    ASSERT_TRUE(control->ExportXML(file));
    EXPECT_EQ(file.XMLString().contains("<Text>renamed</Text>"), c.texts.contains("renamed"));
  }

  // A host that removes the note in BeforeEditText leaves no box to open, on it or on the next.
  notes().Clear();
  addNotes({"one", "two", "three"});
  const auto remove = QObject::connect(control.get(), &Notes::BeforeEditText,
                                       [this](QString&, bool&) { notes().Remove(2); });
  EXPECT_EQ(startRename(1), nullptr);
  QObject::disconnect(remove);
  EXPECT_EQ(texts(), QStringList({"one", "three"}));
  EXPECT_EQ(captions(), texts());
}

// Closing a modeless note window wrote its text back into the note even when the user had not
// touched it: a rename made in the list while the window was open (by F2, or ended by the host
// opening the window) was undone, with an AfterEdit, and a note's CR LF became LF. A window stores
// only what the user changed in it.
TEST_F(NotesControlTest, AnUntouchedNoteWindowLeavesTheNoteAsTheListLeftIt) {
  enum class Rename { None, WithTheWindowOpen, WhileTheHostOpensTheWindow };
  struct Case {
    const char* name;
    QString stored;
    Rename rename;
    QString typedInWindow;
    QString text;
    int afterEdits;
  };
  const Case cases[] = {
      {"renamed with the window open", "two", Rename::WithTheWindowOpen, "", "renamed", 0},
      {"the host opens the window during the rename", "two", Rename::WhileTheHostOpensTheWindow, "", "renamed", 0},
      {"typed into the window after the rename", "two", Rename::WithTheWindowOpen, "!", "two!", 1},
      {"CR LF, no rename", "two\r\nlines", Rename::None, "", "two\r\nlines", 0},
  };
  control->setDefaultDialogModal(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes().Clear();
    addNotes({"one"});
    notes().Add(c.stored);
    addNotes({"three"});
    int afterEdits = 0;
    const auto counter = QObject::connect(control.get(), &Notes::AfterEdit, [&](qint32) { ++afterEdits; });
    QPointer<frmNoteProperties> window;
    if (c.rename != Rename::WhileTheHostOpensTheWindow) {
      window = openModeless(2);
      ASSERT_NE(window, nullptr);
    }
    if (c.rename != Rename::None) {
      QPointer<QLineEdit> editor = startRename(1);
      ASSERT_NE(editor, nullptr);
      editor->selectAll();
      QTest::keyClicks(editor, "renamed");
      if (c.rename == Rename::WhileTheHostOpensTheWindow) {
        ASSERT_TRUE(control->EditItem(2));
        window = control->NoteWindow(notes().Item(2).get());
        ASSERT_NE(window, nullptr);
      }
      if (editor && editor->isVisible()) QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();
      ASSERT_EQ(notes().Item(2)->Text(), "renamed");
    }
    ASSERT_TRUE(window);
    if (!c.typedInWindow.isEmpty()) {
      window->TextBox()->moveCursor(QTextCursor::End);
      QTest::keyClicks(window->TextBox(), c.typedInWindow);
    }
    QTest::keyClick(window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(notes().Item(2)->Text() == c.text) << notes().Item(2)->Text().toStdString();
    EXPECT_EQ(captions(), texts());
    EXPECT_EQ(afterEdits, c.afterEdits);
    QObject::disconnect(counter);
  }
}

// A list destroyed with a rename box open let the box end into a control already half gone
// (undefined behaviour). The rename reaches its note, with its event, while the control is whole.
TEST_F(NotesControlTest, DestroyingTheListWithARenameOpenStoresTheName) {
  addNotes({"one", "two"});
  const std::shared_ptr<CNoteEl> two = notes().Item(2);
  QLineEdit* editor = startRename(1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "renamed");
  control.reset();
  EXPECT_EQ(two->Text(), "renamed");
  EXPECT_EQ(renames, (QList<std::pair<qint32, QString>>{{2, "renamed"}}));
}

// The rename box cut a note's text at 32,767 characters, and Enter stored the cut text.
TEST_F(NotesControlTest, ARenameNeverCutsANote) {
  const QString text = QString(32766, u'a') + QStringLiteral(u"\U0001F600") + QString(100, u'b');
  notes().Add(text);
  QLineEdit* editor = startRename(0);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(notes().Item(1)->Text().size(), text.size());
  EXPECT_TRUE(notes().Item(1)->Text() == text);
}

TEST_F(NotesControlTest, EnterThatEndsARenameOpensNoNoteWindow) {
  addNotes({"alpha", "beta"});
  int beforeEdits = 0;
  QObject::connect(control.get(), &Notes::BeforeEdit, [&](qint32, bool& cancel) {
    ++beforeEdits;
    cancel = true;
  });
  list().setCurrentRow(1);
  list().setFocus();
  QTest::keyClick(&list(), Qt::Key_F2);
  auto* editor = list().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("gamma");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(texts(), QStringList({"alpha", "gamma"}));
  EXPECT_EQ(beforeEdits, 0);
  // Once the rename has ended, Enter on the list opens the selected note again.
  QTest::keyClick(&list(), Qt::Key_Return);
  EXPECT_EQ(beforeEdits, 1);
}

TEST_F(NotesControlTest, TheListFollowsTheCollectionAfterAClearWhoseDeletesTheHostCancelled) {
  for (const bool renaming : {false, true}) {
    SCOPED_TRACE(renaming ? "while an item is renamed" : "with no item renamed");
    addNotes({"alpha", "beta", "gamma"});
    QPointer<QLineEdit> editor;
    if (renaming) {
      list().setCurrentRow(1);
      list().setFocus();
      QTest::keyClick(&list(), Qt::Key_F2);
      editor = list().viewport()->findChild<QLineEdit*>();
      ASSERT_NE(editor, nullptr);
      editor->setText("renamed");
    }
    clearWithEveryDeleteCancelled();
    EXPECT_EQ(notes().Count(), 0);
    EXPECT_EQ(captions(), QStringList());
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());

    // The one note there is now is the one a rename or a delete of the list's item reaches.
    addNotes({"new"});
    EXPECT_EQ(captions(), QStringList({"new"}));
    list().setCurrentRow(0);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_F2);
    QLineEdit* rename = nullptr;
    for (auto* shown : list().viewport()->findChildren<QLineEdit*>())
      if (shown->isVisible()) rename = shown;
    ASSERT_NE(rename, nullptr);
    rename->setText("newer");
    // Ended by leaving it: Enter would also reach the list, which opens the note.
    list().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(texts(), QStringList({"newer"}));
    EXPECT_EQ(captions(), texts());
    prompt_.answer(mv::prYes);
    list().setCurrentRow(0);
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(notes().Count(), 0);
    EXPECT_EQ(captions(), QStringList());
  }
}

// The window of a note that a Clear dropped (its delete cancelled by the host) used to stay open
// over a note no list showed, and what was typed into it went nowhere. It closes with its note, as
// it does when the delete goes through, and leaves what was typed in the note the host still holds.
TEST_F(NotesControlTest, AClearClosesTheWindowOfANoteWhoseDeleteTheHostCancelled) {
  addNotes({"alpha", "beta"});
  const std::shared_ptr<CNoteEl> beta = notes().Item(2);
  QPointer<frmNoteProperties> window = openModeless(2);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  window->TextBox()->moveCursor(QTextCursor::End);
  QTest::keyClicks(window->TextBox(), " typed");
  std::vector<qint32> edits;
  QObject::connect(control.get(), &Notes::AfterEdit, [&](qint32 index) { edits.push_back(index); });
  clearWithEveryDeleteCancelled();
  EXPECT_EQ(notes().Count(), 0);
  EXPECT_EQ(captions(), QStringList());
  EXPECT_TRUE(window.isNull() || !window->isVisible());
  EXPECT_EQ(control->NoteWindow(beta.get()), nullptr);
  EXPECT_EQ(beta->Text(), "beta typed");
  EXPECT_EQ(beta->Parent(), nullptr);
  // No list item was edited: the note is in none.
  EXPECT_TRUE(edits.empty());
}

TEST_F(NotesControlTest, EditItemReturnsFalseForNoNoteAndForAnOpenNote) {
  addNotes({"alpha"});
  int beforeEdits = 0;
  QObject::connect(control.get(), &Notes::BeforeEdit, [&](qint32, bool&) { ++beforeEdits; });
  EXPECT_FALSE(control->EditItem(2));
  EXPECT_EQ(beforeEdits, 0);
  auto* window = openModeless(1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(beforeEdits, 1);
  EXPECT_FALSE(control->EditItem(1));
  EXPECT_EQ(beforeEdits, 1);
  window->close();
}

TEST_F(NotesControlTest, AModelessFloaterOpensOnTopAndEditItemReturnsAtOnce) {
  addNotes({"alpha"});
  control->setDefaultDialogFloater(true);
  auto* window = openModeless(1);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->AmIFloater());
  window->close();
}

TEST_F(NotesControlTest, ANoteNeverShownOpensAtTheDefaultRectangleAndReopensWhereItWasLeft) {
  addNotes({"alpha"});
  auto* window = openModeless(1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->TwipsRect(), QRect(1000, 1000, 3000, 3000));
  window->move(100, 120);
  window->close();
  auto note = notes().Item(1);
  EXPECT_EQ(QPoint(note->Left(), note->Top()), QPoint(1500, 1800));
  window = openModeless(1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->TwipsRect(), QRect(1500, 1800, 3000, 3000));
  window->close();
}

TEST_F(NotesControlTest, AStoredRectangleOffTheScreenComesBackOntoIt) {
  const QRect screen = frmNoteProperties::ScreenTwips();
  struct Case {
    QRect stored;
    QPoint opened;
  };
  const Case cases[] = {
      {QRect(screen.width() + 600, 1500, 3000, 1500), QPoint(screen.width() - 3000, 1500)},
      {QRect(-4500, 1500, 3000, 1500), QPoint(0, 1500)},
      {QRect(1500, screen.height() + 30, 3000, 1500), QPoint(1500, screen.height() - 1500)},
      {QRect(1500, -1500, 3000, 1500), QPoint(0 + 1500, 0)},
  };
  addNotes({"alpha"});
  for (const Case& c : cases) {
    auto note = notes().Item(1);
    note->setLeft(c.stored.left());
    note->setTop(c.stored.top());
    note->setWidth(c.stored.width());
    note->setHeight(c.stored.height());
    frmNoteProperties window;
    window.setNote(note);
    EXPECT_EQ(window.TwipsRect().topLeft(), c.opened) << c.stored.left() << "," << c.stored.top();
  }
}

TEST_F(NotesControlTest, ClosingWithEmptyTextRemovesTheNoteUnlessTheHostCancels) {
  addNotes({"alpha", "beta"});
  bool cancel = true;
  QObject::connect(control.get(), &Notes::BeforeDelete, [&](const std::shared_ptr<CNoteEl>&, bool& c) { c = cancel; });
  auto* window = openModeless(2);
  window->TextBox()->clear();
  window->close();
  EXPECT_EQ(texts(), QStringList({"alpha", "beta"}));
  cancel = false;
  window = openModeless(2);
  window->TextBox()->clear();
  window->close();
  EXPECT_EQ(texts(), QStringList({"alpha"}));
  EXPECT_EQ(captions(), texts());
}

TEST_F(NotesControlTest, ClosingWithUnchangedTextStoresTheRectangleWithoutAfterEdit) {
  addNotes({"alpha"});
  int afterEdits = 0;
  QObject::connect(control.get(), &Notes::AfterEdit, [&](qint32) { ++afterEdits; });
  notes().setIsDirty(false);
  auto* window = openModeless(1);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(afterEdits, 0);
  EXPECT_TRUE(notes().Item(1)->IsDirty());
  EXPECT_EQ(notes().Item(1)->Width(), 3000);
  EXPECT_EQ(control->NoteWindow(notes().Item(1).get()), nullptr);
}

TEST_F(NotesControlTest, TheHeaderTurnsInactiveWhenTheProgramIsLeft) {
  addNotes({"alpha"});
  auto* window = openModeless(1);
  window->ApplicationActivated(false);
  EXPECT_EQ(window->Header()->HeaderBarColorActive(), frmNoteProperties::kInactiveHeaderColor);
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  window->ApplicationActivated(true);
  EXPECT_EQ(window->Header()->HeaderBarColorActive(), frmNoteProperties::kActiveHeaderColor);
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  window->close();
}

TEST_F(NotesControlTest, DoubleClickOnEmptySpaceWithCancelledAddRemovesNothing) {
  addNotes({"alpha", "beta"});
  QObject::connect(control.get(), &Notes::BeforeAdd, [](bool& cancel) { cancel = true; });
  int dblClicks = 0;
  QObject::connect(control.get(), &Notes::NoteDblClick, [&](qint32 index) {
    EXPECT_EQ(index, 0);
    ++dblClicks;
  });
  doubleClickEmptySpace();
  EXPECT_EQ(dblClicks, 1);
  EXPECT_EQ(texts(), QStringList({"alpha", "beta"}));
  EXPECT_EQ(captions(), texts());
}

TEST_F(NotesControlTest, DoubleClickOnEmptySpaceThenClosingEmptyLeavesTheCollectionAsItWas) {
  addNotes({"alpha"});
  NoteWindowDriver driver([](frmNoteProperties& window) { window.close(); });
  doubleClickEmptySpace();
  EXPECT_EQ(texts(), QStringList({"alpha"}));
  EXPECT_EQ(captions(), texts());
}

TEST_F(NotesControlTest, DoubleClickOnEmptySpaceAddsATypedNote) {
  NoteWindowDriver driver([](frmNoteProperties& window) {
    window.TextBox()->setPlainText("typed");
    window.close();
  });
  doubleClickEmptySpace();
  EXPECT_EQ(texts(), QStringList({"typed"}));
  EXPECT_EQ(captions(), texts());
}

TEST_F(NotesControlTest, DoubleClickWithEditingOffAddsNothing) {
  control->setAllowEdit(false);
  doubleClickEmptySpace();
  EXPECT_EQ(notes().Count(), 0);
}

// Whatever note window shows: the note it shows is kept, and the window is closed.
class CloseAnyNoteWindow {
 public:
  QList<std::shared_ptr<CNoteEl>> shown;

 private:
  dialogtest::WhenShown<frmNoteProperties> closing_{[this](frmNoteProperties& window) {
    shown << window.Note();
    window.close();
  }};
};

// A double-clicked note is found again where it stands after the host's NoteDblClick or BeforeEdit:
// with a note before it removed there, its window opens and BeforeEdit names its position then;
// taken out itself, nothing opens and no error box shows. The list opened nothing for a note that
// had moved up.
TEST_F(NotesControlTest, ADoubleClickedNoteIsFoundWhereItStandsAfterTheHostsEvents) {
  using Note = std::shared_ptr<CNoteEl>;
  enum Event { kDblClick, kBeforeEdit };
  const char* const events[] = {"NoteDblClick", "BeforeEdit"};
  for (const Event movedIn : {kDblClick, kBeforeEdit}) {
    for (const bool takesItOut : {false, true}) {
      SCOPED_TRACE(QStringLiteral("the host %1 in %2")
                       .arg(takesItOut ? "takes it out" : "removes a note before it", events[movedIn])
                       .toStdString());
      notes().Clear();
      addNotes({"alpha", "beta", "gamma", "delta"});
      const Note it = notes().Item(3);
      QStringList heard;
      bool moved = false;
      // Each event is logged before the host's handler moves the notes.
      auto hear = [&](Event event, qint32 index) {
        const bool names = index >= 1 && index <= notes().Count() && notes().Item(index) == it;
        heard << QStringLiteral("%1 %2").arg(events[event], names ? QStringLiteral("it") : QString::number(index));
        if (event != movedIn || moved) return;
        moved = true;
        notes().Remove(takesItOut ? it->Index() : 1);
      };
      const QMetaObject::Connection connections[] = {
          QObject::connect(control.get(), &Notes::NoteDblClick, control.get(), [&](qint32 i) { hear(kDblClick, i); }),
          QObject::connect(control.get(), &Notes::BeforeEdit, control.get(),
                           [&](qint32 i, bool&) { hear(kBeforeEdit, i); })};
      CloseAnyNoteWindow windows;
      QTest::mouseDClick(list().viewport(), Qt::LeftButton, Qt::NoModifier,
                         list().visualItemRect(list().item(2)).center());
      QApplication::processEvents();
      for (const auto& connection : connections) QObject::disconnect(connection);
      EXPECT_TRUE(moved) << "the host's handler ran";
      QStringList opened;
      for (const Note& note : windows.shown) opened << (note == it ? QStringLiteral("it") : QStringLiteral("another"));
      EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(), takesItOut ? "" : "it") << "whose window opens";
      // A note taken out in NoteDblClick is asked about no further.
      EXPECT_EQ(heard.join(QStringLiteral(", ")).toStdString(),
                takesItOut && movedIn == kDblClick ? "NoteDblClick it" : "NoteDblClick it, BeforeEdit it");
      EXPECT_EQ(prompt_.messageCount(), 0) << prompt_.lastMessage().text.toStdString();
    }
  }
}

TEST_F(NotesControlTest, DeleteAsksAndRemovesOnlyOnYes) {
  addNotes({"alpha", "beta"});
  list().setCurrentRow(1);
  list().setFocus();
  prompt_.answer(mv::prNo);
  QTest::keyClick(&list(), Qt::Key_Delete);
  EXPECT_EQ(texts(), QStringList({"alpha", "beta"}));
  EXPECT_EQ(prompt_.lastMessage().text, "Do you wish to delete the selected item?");
  EXPECT_EQ(prompt_.lastMessage().title, "Delete?");
  prompt_.answer(mv::prYes);
  QTest::keyClick(&list(), Qt::Key_Delete);
  EXPECT_EQ(texts(), QStringList({"alpha"}));
  EXPECT_EQ(captions(), texts());
}

TEST_F(NotesControlTest, SettingsAreCheckedAppliedAndKeptInTheBag) {
  control->setView(5);
  EXPECT_EQ(control->View(), nvcLargeIcons);
  control->setEnabled(false);
  EXPECT_EQ(list().palette().color(QPalette::Base), mv::ColorRef::toQColor(0x8000000Fu, list().palette()));
  control->setEnabled(true);
  control->setBackColor(0x00336699u);
  EXPECT_EQ(list().palette().color(QPalette::Base), QColor(0x99, 0x66, 0x33));
  control->setView(nvcList);
  control->setAllowOtherDrops(true);
  mv::PropertyBag bag;
  control->WriteProperties(bag);
  Notes again(bag);
  EXPECT_EQ(again.View(), nvcList);
  EXPECT_TRUE(again.AllowOtherDrops());
  EXPECT_EQ(again.BackColor(), 0x00336699u);
  EXPECT_TRUE(again.Enabled());
}

// An added note is the list's selected item at once, without SelectedItemChange, and is scrolled
// into view once the adds are over.
TEST_F(NotesControlTest, AnAddedNoteIsSelectedAtOnceAndScrolledIntoViewAfter) {
  int changes = 0;
  QObject::connect(control.get(), &Notes::SelectedItemChange, [&](const std::shared_ptr<CNoteEl>&) { ++changes; });
  for (int i = 1; i <= 60; ++i) {
    notes().Add(QStringLiteral("note %1").arg(i));
    ASSERT_EQ(control->SelectedItem(), notes().Item(i));
  }
  QApplication::processEvents();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(list().currentRow(), 59);
  EXPECT_EQ(list().selectedItems().size(), 1);
  EXPECT_TRUE(list().viewport()->rect().contains(list().visualItemRect(list().item(59))));
}

TEST_F(NotesControlTest, SelectedItemFollowsTheListAndRaisesItsEvent) {
  addNotes({"alpha", "beta"});
  QList<std::shared_ptr<CNoteEl>> changes;
  QObject::connect(control.get(), &Notes::SelectedItemChange, [&](const std::shared_ptr<CNoteEl>& n) { changes << n; });
  control->setSelectedItem(notes().Item(2));
  EXPECT_EQ(control->SelectedItem(), notes().Item(2));
  control->setSelectedItem(nullptr);
  EXPECT_EQ(control->SelectedItem(), nullptr);
  EXPECT_EQ(changes.size(), 2);
}

// ---- Drags between notes lists ----

TEST_F(NotesControlTest, AButtonHeldUntilTheTimerFiresStartsTheDragUnlessTheHostCancels) {
  addNotes({"alpha"});
  const QRect item = list().visualItemRect(list().item(0));
  QTest::mousePress(list().viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  auto* timer = control->findChild<mv::ClockTimer*>("Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  bool cancel = true;
  QList<qint32> asked;
  QObject::connect(control.get(), &Notes::BeforeDrag, [&](qint32 index, qint32 operation, bool& c) {
    asked << index << operation;
    c = cancel;
  });
  int drags = 0;
  {
    ScopedRunner runner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
      ++drags;
      return Qt::IgnoreAction;
    });
    emit timer->timeout();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(asked, QList<qint32>({1, 2}));
    EXPECT_EQ(drags, 0);
    cancel = false;
    QTest::mousePress(list().viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    emit timer->timeout();
    EXPECT_EQ(drags, 1);
  }
  QTest::mouseRelease(list().viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  EXPECT_EQ(texts(), QStringList({"alpha"}));
}

TEST_F(NotesControlTest, DraggingWithinTheListWithoutCtrlShowsNoEffect) {
  addNotes({"alpha"});
  control->setSelectedItem(notes().Item(1));
  DragInto into(*control);
  control->StartDrag();
  EXPECT_EQ(into.over, Qt::IgnoreAction);
  EXPECT_EQ(texts(), QStringList({"alpha"}));
}

TEST_F(NotesControlTest, CtrlDragWithinTheListDropsACopyWithANewKey) {
  addNotes({"alpha", "beta"});
  prompt_.answer(mv::prYes);
  control->setSelectedItem(notes().Item(1));
  const qint32 key = notes().Item(1)->UniqueKey();
  qint32 completed = -1;
  QObject::connect(control.get(), &Notes::DragComplete, [&](qint32& effect) { completed = effect; });
  {
    DragInto into(*control, Qt::ControlModifier);
    control->StartDrag();
    EXPECT_EQ(into.result, Qt::CopyAction);
  }
  EXPECT_EQ(texts(), QStringList({"alpha", "beta", "alpha"}));
  EXPECT_EQ(captions(), texts());
  EXPECT_EQ(notes().Item(1)->UniqueKey(), key);
  EXPECT_NE(notes().Item(3)->UniqueKey(), key);
  EXPECT_EQ(prompt_.lastMessage().text, "Do you wish to copy the item?");
  EXPECT_EQ(completed, 1);
}

TEST_F(NotesControlTest, ANoteMovedToAnotherListLeavesTheSourceOnlyWhenTheTargetTookIt) {
  Notes target;
  target.resize(400, 300);
  target.show();
  addNotes({"alpha", "beta"});
  const qint32 key = notes().Item(2)->UniqueKey();
  struct Case {
    mv::PromptResult answer;
    QStringList source;
    QStringList taken;
  };
  const Case cases[] = {{mv::prNo, {"alpha", "beta"}, {}}, {mv::prYes, {"alpha"}, {"beta"}}};
  for (const Case& c : cases) {
    prompt_.answer(c.answer);
    control->setSelectedItem(notes().Item(2));
    DragInto into(target);
    control->StartDrag();
    EXPECT_EQ(texts(), c.source);
    EXPECT_EQ(captions(), texts());
    QStringList taken;
    for (const auto& note : *target.NoteCollection()) taken << note->Text();
    EXPECT_EQ(taken, c.taken);
  }
  EXPECT_EQ(target.NoteCollection()->Item(1)->UniqueKey(), key);
  EXPECT_EQ(prompt_.lastMessage().title, "Move?");
  // The temp file went with the drag.
  EXPECT_TRUE(QDir(tempFolder()).entryList({"sch*.tmp"}, QDir::Files).isEmpty());
}

TEST_F(NotesControlTest, ANoteIsRefusedByAListThatTakesNoDropsFromOtherWindows) {
  Notes target;
  target.resize(400, 300);
  target.show();
  target.setAllowInterWindowDrop(false);
  addNotes({"alpha"});
  control->setSelectedItem(notes().Item(1));
  DragInto into(target);
  control->StartDrag();
  EXPECT_EQ(into.over, Qt::IgnoreAction);
  EXPECT_EQ(target.NoteCollection()->Count(), 0);
  EXPECT_EQ(texts(), QStringList({"alpha"}));
}

TEST_F(NotesControlTest, ADragToTheFileSystemLeavesAQnfFileWithTheNote) {
  addNotes({"alpha", "beta"});
  control->setAllowDragToFile(true);
  control->setSelectedItem(notes().Item(2));
  QString path;
  {
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions, Qt::DropAction) {
      const QList<QUrl> urls = drag.mimeData()->urls();
      if (!urls.isEmpty()) path = urls.first().toLocalFile();
      return Qt::CopyAction;
    });
    control->StartDrag();
  }
  ASSERT_TRUE(path.endsWith(".qnf"));
  Notes other;
  CXMLNoteParameters in;
  in.setFileName(path);
  ASSERT_TRUE(other.ImportXML(in));
  ASSERT_EQ(other.NoteCollection()->Count(), 1);
  EXPECT_EQ(other.NoteCollection()->Item(1)->Text(), "beta");
  EXPECT_EQ(other.NoteCollection()->Item(1)->UniqueKey(), notes().Item(2)->UniqueKey());
  QFile::remove(path);
}

TEST_F(NotesControlTest, OtherDataAddsANoteWhenAllowedAndAnswersCopy) {
  control->setAllowOtherDrops(true);
  NoteWindowDriver driver([](frmNoteProperties& window) {
    window.TextBox()->setPlainText("from text");
    window.close();
  });
  QMimeData data;
  data.setText("some text");
  EXPECT_EQ(dropOnto(*control, &data, Qt::MoveAction | Qt::CopyAction), Qt::CopyAction);
  EXPECT_EQ(texts(), QStringList({"from text"}));
}

TEST_F(NotesControlTest, Pictures) {
  addNotes({"Call the plumber", "Order filters", "Quote for the Hansen house", "Birthday: Mia"});
  control->setSelectedItem(notes().Item(2));
  control->show();
  writeSnapshot(*control, "notes-list-light");
  control->setView(nvcSmallIcons);
  writeSnapshot(*control, "notes-list-small-light");
  control->setView(nvcLargeIcons);
  frmNoteProperties window;
  window.setNote(notes().Item(1));
  notes().Item(1)->setText("Call the plumber\nabout the boiler on Friday, 9:00");
  window.setNote(notes().Item(1));
  window.show();
  writeSnapshot(window, "note-window-light");
  inDarkPalette([&] {
    writeSnapshot(*control, "notes-list-dark");
    writeSnapshot(window, "note-window-dark");
  });
  window.hide();
  EXPECT_EQ(list().count(), 4);
}

}  // namespace
