#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/model/xml/CXMLContactParameters.h"
#include "mvschedule/model/xml/CXMLNoteParameters.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"
#include "platform/testing/ErrorBoxTest.h"
#include "platform/testing/OutputNames.h"

namespace {

class ListFileTargetsTest : public mv::ErrorBoxTest {
 protected:
  // An export of the whole list to a file, replacing what is there.
  template <class Options, class List>
  static std::function<bool(const QString&)> exporter(List& list) {
    return [&list](const QString& path) {
      Options options;
      options.setFileName(path);
      options.setOverwrite(true);
      return list.ExportXML(options);
    };
  }
};

// Exported with Overwrite over a named pipe, the task, note and contact lists replaced the pipe
// with a file and said True. Anything but a free name or a plain file this user may replace is
// refused in a box naming the file and why, and left as it is.
TEST_F(ListFileTargetsTest, ExportsWriteOnlyAFreeNameOrAPlainFile) {
  TaskList tasks;
  Notes notes;
  Contacts contacts;
  struct Writer {
    const char* label;
    const char* root;
    std::function<bool(const QString&)> exportTo;
  };
  const Writer writers[] = {
      {"task list", "<MvTask", exporter<CXMLTaskParameters>(tasks)},
      {"notes", "<MvNote", exporter<CXMLNoteParameters>(notes)},
      {"contacts", "<MvContact", exporter<CXMLContactParameters>(contacts)},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.label);
    const OutputNames names(mv::files::Permissions::KeptOrPrivate);
    names.check(
        [&](const QString& path) {
          const bool written = writer.exportTo(path);
          if (written) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll().contains(writer.root));
          }
          return written;
        },
        [&] { return prompt.messageCount(); }, [&] { return lastBox(); });
    for (const OutputNames::Case& c : names.cases) expectedBoxes += c.refusal.isEmpty() ? 0 : 1;
  }
}

}  // namespace
