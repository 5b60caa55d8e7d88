/*
 * Checks that dates in the model's messages show the whole year, whatever the locale. One test
 * formats the highest allowed date under fixed locales and reads it back; another provokes the
 * error for a later date and prints its text. The last test starts this same program as a child,
 * limited to the printing test, and searches its output, so the printed line and the searched text
 * have to change together.
 */
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "platform/MvError.h"

namespace {

TEST(MessageDates, ShortDatesHaveAFourDigitYearInEveryLocale) {
  const struct {
    const char* locale;
    const char* text;
  } cases[] = {
      {"en_US", "1/1/2400"},  {"de_DE", "01.01.2400"}, {"it_IT", "01/01/2400"},
      {"ko_KR", "2400. 1. 1."}, {"ja_JP", "2400/01/01"}, {"C", "1 Jan 2400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const QLocale locale(QString::fromLatin1(c.locale));
    const QString text = mv::model::formatShortDate(mv::model::kMaxDate, locale);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    // Reading the text back guards the century: a two-digit year would come back as 1900, not
    // 2400.
    EXPECT_EQ(locale.toDate(text, Globals::ShortDateFormat(locale)), QDate(2400, 1, 1));
  }
}

// Prints the message, so that a run under another system locale can be read by its parent.
TEST(MessageDates, MaxDateMessageNamesTheWholeYear) {
  QString text;
  try {
    // If nothing is thrown, text stays empty and both checks below fail.
    CScheduleEl::create()->setStartDate(mv::model::kMaxDate + 1);
  } catch (const mv::MvError& e) {
    text = e.Description();
  }
  EXPECT_EQ(text, mv::model::maxDateError().Description());
  EXPECT_TRUE(text.contains(QLatin1String("2400"))) << text.toStdString();
  std::printf("message: %s\n", qPrintable(text));
}

TEST(MessageDates, MaxDateMessageUnderAUnitedStatesLocaleReadsTheYear2400) {
  // The system locale is read once per process: run the test above in one started under en_US.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MV_TEST_LOCALE"), QStringLiteral("en_US.UTF-8"));
  // With inherited shard settings the child's single test could fall to another shard; it would
  // then run nothing and print no message.
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MessageDates.MaxDateMessageNamesTheWholeYear")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QLatin1String("message: The maxdate is 1/1/2400!\n"))) << out.toStdString();
}

}  // namespace
