#include "kestavo/data/CustomerDraft.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "kestavo/data/StepError.h"
#include "platform/testing/OutputNames.h"

using namespace kestavo;

namespace {

// customer.unsaved took the mode of whatever stood under its name (a link gave 0777 customer
// data) and replaced a pipe, a device or a link. Each row of the table is refused naming the file
// and why, or kept as a plain file whose rights others never get.
TEST(CustomerDraftFile, UnsavedCustomerWorkIsKeptOnlyInAFreeNameOrAPlainFileThatOthersCannotRead) {
  const OutputNames names(mv::files::Permissions::Confidential, CustomerDraft::fileName(), {});
  const QJsonObject fields{{"txtcust_0", "Mary Smith"}};
  int errors = 0;
  QString lastError;
  names.check(
      [&](const QString& path) {
        const CustomerDraft draft(QFileInfo(path).path());
        try {
          CustomerDraft(QFileInfo(path).path()).keep(fields);
        } catch (const StepError& e) {
          ++errors;
          lastError = e.Description();
          return false;
        }
        EXPECT_EQ(draft.read().fields, fields);
        return true;
      },
      [&] { return errors; }, [&] { return lastError; });
}

}  // namespace
