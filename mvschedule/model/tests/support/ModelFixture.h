#pragma once

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "mvschedule/model/resources/ExtraFieldOwner.h"
#include "mvschedule/model/common/LiveCount.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/MvError.h"
#include "platform/ScriptedPrompt.h"

// Base of the model tests: answers every error box from a script (and counts them), and checks
// after the test that every element it made is gone again, which catches shared_ptr cycles.
class ModelFixture : public ::testing::Test {
 protected:
  // Runs after the derived fixture's members are gone.
  ~ModelFixture() override { EXPECT_EQ(mv::LiveCount::live(), liveBefore_) << "elements outlived the test"; }

  // Error boxes shown so far.
  int boxes() const { return prompt_.messageCount(); }
  QString lastBox() const { return prompt_.lastMessage().text; }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};

 private:
  int liveBefore_ = mv::LiveCount::live();
};

// Runs a call that must raise and gives the error's number (0 when it did not raise).
template <typename F>
qint32 raisedNumber(F&& call, QString* description = nullptr) {
  try {
    call();
  } catch (const mv::MvError& e) {
    if (description) *description = e.Description();
    return e.Number();
  }
  return 0;
}

// The XML text of whatever `save` writes into a new document's root element.
template <typename Save>
QString xmlOf(Save&& save) {
  XmlDoc doc;
  save(doc.RootElement());
  return doc.XML();
}

// XML text without the indentation between tags, for looking for a run of elements.
inline QString compact(QString xml) {
  static const QRegularExpression between(QStringLiteral(">\\s+<"));
  return xml.replace(between, QStringLiteral("><"));
}

// The root element of a document read from text; the document must outlive the element.
inline XmlElement rootOf(XmlDoc& doc, const QString& xml) {
  doc.Load(QString(), xml);
  return doc.RootElement();
}

// A minimal item that owns values and answers with its collection's definitions.
struct FakeOwner : ExtraFieldOwner {
  CScheduleExtraFieldDefCol* defs = nullptr;
  CScheduleExtraFieldDefCol* OwnerExtraFieldDefs() const override { return defs; }
};
