/*
 * Checks the search behind the find feature from the bottom up: single condition codes, the codes,
 * labels and inputs offered for each kind of field, the splitting of search words, and whole
 * queries run over three appointments. The day that counts as today is passed in as 13 March 2024,
 * so relative conditions such as "this week" give the same result on any date. The query tests
 * share one fixture, whose helper collects the matching items for comparison with the expected
 * list.
 */
#include <gtest/gtest.h>

#include "mvschedule/editors/find/FindConditions.h"
#include "mvschedule/editors/find/FindQuery.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/model/text/ResStrings.h"

namespace {

using dialogtest::day;
using dialogtest::timeOf;

// A day of March 2024 as the day count that items and date conditions use.
double march(int d) { return day(2024, 3, d); }

// One row of the table: v is the item's value, c the value it is compared with, left empty for
// codes that need none.
struct ConditionCase {
  qint32 code;
  QVariant v;
  QVariant c;
  bool passes;
};

// Today is Wednesday 13 March 2024: this week runs from Sunday 10 to Saturday 16 March.
TEST(FindConditions, EveryCodeAgainstAnInjectedToday) {
  const QDate today(2024, 3, 13);
  // Most codes have rows on both sides of their limit. Code 9 covers seven days ending today, so 7
  // March passes and 6 March fails; code 10 runs from today to 19 March. Codes 14 to 16 go by
  // calendar month, not by a number of days: 29 February is last month and 1 March this month.
  // Text is compared without regard to case. A comparison value that can't be read as a date,
  // number or boolean makes the condition fail, and so does the unknown code 31, even with equal
  // texts.
  const ConditionCase cases[] = {
      {1, QStringLiteral("Lunch with Bob"), QStringLiteral("bob"), true},
      {1, QStringLiteral("Lunch with Bob"), QStringLiteral("tea"), false},
      {2, QStringLiteral("Lunch"), QStringLiteral("lunch"), true},
      {2, QStringLiteral("Lunch"), QStringLiteral("Lunc"), false},
      {3, QStringLiteral("Lunch"), QStringLiteral("tea"), true},
      {3, QStringLiteral("Lunch"), QStringLiteral("UNC"), false},
      {4, QString(), QVariant(), true},
      {4, QStringLiteral("x"), QVariant(), false},
      {5, QStringLiteral("x"), QVariant(), true},
      {5, QString(), QVariant(), false},
      {6, march(12), QVariant(), true},
      {6, march(13), QVariant(), false},
      {7, march(13), QVariant(), true},
      {7, march(14), QVariant(), false},
      {8, march(14), QVariant(), true},
      {8, march(12), QVariant(), false},
      {9, march(13), QVariant(), true},
      {9, march(7), QVariant(), true},
      {9, march(6), QVariant(), false},
      {9, march(14), QVariant(), false},
      {10, march(13), QVariant(), true},
      {10, march(19), QVariant(), true},
      {10, march(20), QVariant(), false},
      {10, march(12), QVariant(), false},
      {11, march(3), QVariant(), true},
      {11, march(9), QVariant(), true},
      {11, march(10), QVariant(), false},
      {11, march(2), QVariant(), false},
      {12, march(10), QVariant(), true},
      {12, march(16), QVariant(), true},
      {12, march(9), QVariant(), false},
      {12, march(17), QVariant(), false},
      {13, march(17), QVariant(), true},
      {13, march(23), QVariant(), true},
      {13, march(16), QVariant(), false},
      {13, march(24), QVariant(), false},
      {14, day(2024, 2, 29), QVariant(), true},
      {14, day(2024, 1, 31), QVariant(), false},
      {15, day(2024, 3, 1), QVariant(), true},
      {15, day(2024, 2, 29), QVariant(), false},
      {16, day(2024, 4, 30), QVariant(), true},
      {16, day(2024, 3, 31), QVariant(), false},
      {17, march(13), march(13), true},
      {17, march(13), march(12), false},
      {17, march(13), QStringLiteral("no date"), false},
      {18, march(13), march(13), true},
      {18, march(13), march(14), false},
      {19, march(13), march(13), true},
      {19, march(13), march(12), false},
      {20, timeOf(9, 30), timeOf(9, 30), true},
      {20, timeOf(9, 30), timeOf(9, 31), false},
      {21, timeOf(9, 30), timeOf(9, 0), true},
      {21, timeOf(9, 30), timeOf(10, 0), false},
      {22, timeOf(9, 30), timeOf(9, 30), true},
      {22, timeOf(9, 30), timeOf(9, 0), false},
      {23, 45, QStringLiteral("45"), true},
      {23, 45, QStringLiteral("30"), false},
      {23, 45, QStringLiteral("forty-five"), false},
      {24, 45, QStringLiteral("30"), true},
      {24, 45, QStringLiteral("45"), false},
      {25, 45, QStringLiteral("30"), true},
      {25, 30, QStringLiteral("30"), false},
      {26, 30, QStringLiteral("45"), true},
      {26, 45, QStringLiteral("30"), false},
      {27, 30, QStringLiteral("30"), true},
      {27, 29, QStringLiteral("30"), false},
      {28, 30, QStringLiteral("30"), true},
      {28, 31, QStringLiteral("30"), false},
      {29, true, true, true},
      {29, true, false, false},
      {29, true, QStringLiteral("maybe"), false},
      {30, true, false, true},
      {30, false, false, false},
      {31, QStringLiteral("x"), QStringLiteral("x"), false},
  };
  // EXPECT lets the remaining rows run after a failure, and the message names the row by its code
  // and values.
  for (const ConditionCase& c : cases) {
    EXPECT_EQ(FindConditions::check(c.code, c.v, c.c, today), c.passes)
        << "code " << c.code << " v " << c.v.toString().toStdString() << " c " << c.c.toString().toStdString();
  }
}

TEST(FindConditions, EachKindOffersItsCodesWithTheirLabelsAndInputs) {
  // The labels depend on the language, and this test has no fixture to set it, so it sets English
  // here and resets it at the end.
  SetResLanguage(QStringLiteral("en"));
  using FindConditions::FieldKind;
  using Input = FindConditions::ValueInput;
  EXPECT_EQ(FindConditions::codesFor(FieldKind::Text), (QList<qint32>{1, 2, 3, 4, 5}));
  EXPECT_EQ(FindConditions::codesFor(FieldKind::Date).first(), 6);
  EXPECT_EQ(FindConditions::codesFor(FieldKind::Date).last(), 19);
  EXPECT_EQ(FindConditions::codesFor(FieldKind::Time), (QList<qint32>{20, 21, 22}));
  EXPECT_EQ(FindConditions::codesFor(FieldKind::Number).size(), 6);
  EXPECT_EQ(FindConditions::codesFor(FieldKind::Boolean), (QList<qint32>{29, 30}));
  EXPECT_EQ(FindConditions::conditionLabel(3), QStringLiteral("doesn't contain"));
  EXPECT_EQ(FindConditions::conditionLabel(10), QStringLiteral("in next 7 days"));
  EXPECT_EQ(FindConditions::conditionLabel(20), QStringLiteral("on"));
  EXPECT_EQ(FindConditions::conditionLabel(22), QStringLiteral("on or before"));
  // A label alone doesn't identify a code: 24 for numbers and 30 for booleans both read "<>".
  EXPECT_EQ(FindConditions::conditionLabel(24), QStringLiteral("<>"));
  EXPECT_EQ(FindConditions::conditionLabel(30), QStringLiteral("<>"));
  EXPECT_EQ(FindConditions::inputFor(1), Input::Text);
  // Code 12 works out its week from today, so there is no value to ask for.
  EXPECT_EQ(FindConditions::inputFor(12), Input::None);
  EXPECT_EQ(FindConditions::inputFor(18), Input::Date);
  EXPECT_EQ(FindConditions::inputFor(21), Input::Time);
  EXPECT_EQ(FindConditions::inputFor(26), Input::Text);
  EXPECT_EQ(FindConditions::inputFor(29), Input::Boolean);
  EXPECT_EQ(FindConditions::fieldCaption(FindConditions::fldAllDay), QStringLiteral("All day event"));
  SetResLanguage(QString());
}

TEST(FindQueryWords, SplitAtCommasTrimmedRepeatsDroppedSilently) {
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  EXPECT_EQ(FindQuery::GetTexts(QString()), QStringList());
  EXPECT_EQ(FindQuery::GetTexts(QStringLiteral(" lunch , meeting")), (QStringList{"lunch", "meeting"}));
  // A trailing comma yields an empty word that is kept, whereas an empty text yields no words at
  // all.
  EXPECT_EQ(FindQuery::GetTexts(QStringLiteral("lunch,")), (QStringList{"lunch", ""}));
}

// The word list used to refuse a repeated word with an error box.
TEST(FindQueryWords, ARepeatedWordIsDroppedWithoutAnErrorBox) {
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  // Repeats are found after trimming and regardless of case, and the first spelling is the one
  // that stays.
  EXPECT_EQ(FindQuery::GetTexts(QStringLiteral("Lunch, lunch ,LUNCH, bob")), (QStringList{"Lunch", "bob"}));
  EXPECT_EQ(prompt.messageCount(), 0);
}

// Three items that differ in room, day, time and length, so that each condition can pick out some
// and not others. Only the first one has notes.
class FindQueryTest : public dialogtest::DialogFixture {
 protected:
  FindQueryTest() {
    lunch = addItem(march(13), QStringLiteral("Room1"), timeOf(9, 0), 45, QStringLiteral("Review"));
    lunch->setNotes(QStringLiteral("Lunch afterwards"));
    standup = addItem(march(14), QStringLiteral("Room2"), timeOf(10, 0), 30, QStringLiteral("Stand-up"));
    // Starts at 23:30 and lasts 60 minutes, so it ends at 0:30 on the next day.
    late = addItem(march(15), QStringLiteral("Room1"), timeOf(23, 30), 60, QStringLiteral("Late call"));
  }

  // Hits come in the order of the item collection, and the expected lists compare both that order
  // and the item pointers.
  QList<std::shared_ptr<CScheduleEl>> found(const FindQuery& query) {
    QList<std::shared_ptr<CScheduleEl>> hits;
    for (const auto& item : items()) {
      if (query.matches(*item, QDate(2024, 3, 13))) hits.append(item);
    }
    return hits;
  }

  std::shared_ptr<CScheduleEl> lunch, standup, late;
};

TEST_F(FindQueryTest, AWordFindsTheItemWhateverTheCriteriaAndBoundsSay) {
  FindQuery query;
  query.words = FindQuery::GetTexts(QStringLiteral("lunch, meeting"));
  // No item is shorter than 10 minutes and none is as late as 20 March, so lunch can only be found
  // through the word in its notes.
  query.criteria.append({FindConditions::fldLength, 26, QStringLiteral("10")});
  query.specified = true;
  query.startDate = march(20);
  EXPECT_EQ(found(query), (QList{lunch}));
  // The notes say "Lunch" with a capital, which the word "lunch" no longer matches.
  query.matchCase = true;
  EXPECT_TRUE(found(query).isEmpty());
  query.inNotes = false;
  query.matchCase = false;
  EXPECT_TRUE(found(query).isEmpty());
}

TEST_F(FindQueryTest, NoWordsNoCriteriaAndAllFindsEveryItem) {
  EXPECT_EQ(found(FindQuery()), (QList{lunch, standup, late}));
}

TEST_F(FindQueryTest, AnEmptyWordFindsEveryItemWithANonEmptyTickedField) {
  FindQuery query;
  // Splits into "zzz" and an empty word. The empty one matches any field that has text, and with
  // the other fields unticked only the item with notes qualifies.
  query.words = FindQuery::GetTexts(QStringLiteral("zzz,"));
  query.inSubject = false;
  query.inDisplayText = false;
  query.inCategory = false;
  EXPECT_EQ(found(query), (QList{lunch}));
}

TEST_F(FindQueryTest, LengthCriterionComparesNumbersAndFailsEveryItemOnText) {
  FindQuery query;
  // The comparison is strict: 45 and 60 minutes pass, while the stand-up with exactly 30 does not.
  query.criteria.append({FindConditions::fldLength, 25, QStringLiteral("30")});
  EXPECT_EQ(found(query), (QList{lunch, late}));
  // A value that isn't a number rejects all items instead of being ignored.
  query.criteria.first().value = QStringLiteral("thirty");
  EXPECT_TRUE(found(query).isEmpty());
}

TEST_F(FindQueryTest, EveryCriterionMustPass) {
  FindQuery query;
  // All three items fall in the week of 10 to 16 March, so the room criterion is what removes the
  // stand-up.
  query.criteria.append({FindConditions::fldDate, 12, QVariant()});
  query.criteria.append({FindConditions::fldRoom, 2, QStringLiteral("room1")});
  EXPECT_EQ(found(query), (QList{lunch, late}));
  // Of the two left, the 9:00 start is before noon and drops out, and 23:30 stays.
  query.criteria.append({FindConditions::fldTime, 21, timeOf(12, 0)});
  EXPECT_EQ(found(query), (QList{late}));
}

TEST_F(FindQueryTest, BoundsOfMoreChoices) {
  FindQuery query;
  query.specified = true;
  // Lunch runs from 9:00 to 9:45 and fits. The stand-up starts at 10:00 but ends at 10:30, past
  // the end bound.
  query.startTime = timeOf(9, 0);
  query.endTime = timeOf(10, 0);
  // The late call ends after midnight: no end time of its day bounds it.
  EXPECT_EQ(found(query), (QList{lunch}));
  // With no end time the 9:00 start bound still holds, and the stand-up at 10:00 meets it. Equal
  // start and end dates select that single day, as both bounds are inclusive.
  query.endTime.reset();
  query.startDate = march(14);
  query.endDate = march(14);
  EXPECT_EQ(found(query), (QList{standup}));
  // Bounds count only with "Specified".
  query.specified = false;
  // The bounds are still filled in but no longer count, so all three items come back.
  EXPECT_EQ(found(query).size(), 3);
}

}  // namespace
