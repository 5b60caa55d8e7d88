#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>
#include <memory>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/ScheduleItemsXml.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

// Above the count from which a load uses several threads.
constexpr int kItems = 2100;

QString definitionsXml(const QList<std::pair<QString, int>>& definitions) {
  QString text = QStringLiteral("<ExtraFields>");
  for (const auto& [name, type] : definitions)
    text += QStringLiteral("<ExtraField><DataType>%1</DataType><Name>%2</Name></ExtraField>").arg(type).arg(name);
  return text + QStringLiteral("</ExtraFields>");
}

// Appointments whose extra fields name the definitions in other case, by position, by a
// number, by names no definition has, beyond the definitions, with values that do not fit the
// data type, or not at all; definitions given before, between and after them.
const QString& scheduleWithExtraFields() {
  static const QString text = [] {
    QString text = QStringLiteral("<ScheduleItems>") +
                   definitionsXml({{"Budget", 1}, {"Phone", 0}, {"Late", 2}});
    const auto field = [](const QString& name, const QString& value) {
      return QStringLiteral("<ExtraField>") + (name.isNull() ? QString() : "<Name>" + name + "</Name>") +
             (value.isNull() ? QString() : "<Value>" + value + "</Value>") + QStringLiteral("</ExtraField>");
    };
    for (int i = 0; i < kItems; ++i) {
      if (i == 1000) text += definitionsXml({{"Due", 3}, {"BUDGET", 0}});
      text += QStringLiteral("<Appointment><Subject>s%1</Subject><StartDate>%2</StartDate>").arg(i).arg(45000 + i % 50);
      QString fields;
      switch (i % 9) {
        case 0: fields = field("budget", QString::number(i)) + field("PHONE", "555 " + QString::number(i)); break;
        case 1: fields = field("Phone", "p" + QString::number(i)) + field("Fax", "f") + field("late", "True"); break;
        case 2: fields = field(QString(), QString::number(i)) + field(QString(), "x"); break;
        case 3: fields = field("2", "by number") + field("due", "2026-01-05"); break;
        case 4: fields = field(QString(), "a") + field(QString(), "b") + field(QString(), "c") + field(QString(), "d") +
                         field(QString(), "e"); break;
        case 5: fields = field("Budget", "not a number") + field("Phone", QString()); break;
        case 6: break;  // no values at all
        case 7: fields = field("Unknown", "u"); break;
        default: fields = field("budget", "1") + field("budget", "2"); break;
      }
      if (i % 9 != 6) text += "<ExtraFields>" + fields + "</ExtraFields>";
      text += QStringLiteral("</Appointment>");
    }
    // Merged into the definition there is: the items keep what they hold.
    return text + definitionsXml({{"phone", 1}}) + QStringLiteral("</ScheduleItems>");
  }();
  return text;
}

// A host that logs the collection's events and, at given moments, changes the definitions.
struct Host {
  std::vector<std::pair<int, double>> events;  // the event (0 BeforeAdd ...) and its argument
  int removeInBeforeAdd = 0;  // the BeforeAdd at which "Phone" is removed (none when 0)
  int addAfterAdd = 0;        // the AfterAdd at which "Mid" is added (none when 0)

  void watch(CScheduleCol& col) {
    int before = 0;
    QObject::connect(&col, &CScheduleCol::BeforeAdd,
                     [this, &col, before](double date, const QString&, double, qint32, bool&, bool) mutable {
                       events.emplace_back(0, date);
                       if (++before == removeInBeforeAdd) col.ExtraFields()->Remove(QStringLiteral("Phone"));
                     });
    QObject::connect(&col, &CScheduleCol::ValidateAdd, [this](qint32 index) { events.emplace_back(1, index); });
    QObject::connect(&col, &CScheduleCol::AfterAdd, [this, &col](qint32 index, bool) {
      events.emplace_back(2, index);
      if (index == addAfterAdd) col.ExtraFields()->Add(QStringLiteral("Mid"), sdtNumber);
    });
    QObject::connect(&col, &CScheduleCol::GetViewMode, [this](qint32&) { events.emplace_back(3, 0); });
  }
};

// The definitions, then each item's values: count, NewIndex and each value's data type, kind
// and text.
QStringList valuesOf(const CScheduleCol& col) {
  QString definitions;
  for (const auto& definition : *col.ExtraFields())
    definitions += QStringLiteral("%1:%2;").arg(definition->Name()).arg(definition->DataType());
  QStringList out{definitions};
  for (qint32 i = 1; i <= col.Count(); ++i) {
    const std::shared_ptr<CScheduleEl> item = col.Item(i);
    const CScheduleExtraFieldCol& values = *item->ExtraFields();
    QString text = QStringLiteral("%1|%2|%3").arg(item->Subject()).arg(values.Count()).arg(values.NewIndex());
    for (const auto& value : values) {
      text += QStringLiteral("|%1:%2:%3")
                  .arg(value->DataType())
                  .arg(QString::fromLatin1(value->Value().typeName()))
                  .arg(value->Value().toString());
    }
    out << text;
  }
  return out;
}

struct Loaded {
  QStringList values;
  std::vector<std::pair<int, double>> events;
  int boxes = 0;
  bool result = false;
};

class ScheduleItemsJoin : public ModelFixture {
 protected:
  ~ScheduleItemsJoin() override { ScheduleItemsXml::setSerialReadOnly(false); }

  Loaded load(bool serial, Host host, const CXMLParameters& options = CXMLParameters(),
              const std::function<void(CScheduleCol&)>& more = {}) {
    ScheduleItemsXml::setSerialReadOnly(serial);
    Globals::Randomize(5);
    CScheduleCol col;
    host.watch(col);
    if (more) more(col);
    XmlDoc doc;
    const int before = boxes();
    Loaded out;
    out.result = col.LoadFromFile(rootOf(doc, scheduleWithExtraFields()).Children(), options);
    out.boxes = boxes() - before;
    out.values = valuesOf(col);
    out.events = host.events;
    return out;
  }

  // What a load on the calling thread alone gave, after checking that a threaded one gives it.
  Loaded expectAsSerial(const Host& host, const CXMLParameters& options = CXMLParameters(),
                        const std::function<void(CScheduleCol&)>& more = {}) {
    Loaded serial = load(true, host, options, more);
    const Loaded threaded = load(false, host, options, more);
    EXPECT_EQ(threaded.result, serial.result);
    EXPECT_EQ(threaded.boxes, serial.boxes);
    EXPECT_EQ(threaded.values.size(), serial.values.size());
    // The first item that differs, not thousands after it.
    for (qsizetype i = 0; i < std::min(serial.values.size(), threaded.values.size()); ++i) {
      EXPECT_EQ(threaded.values[i].toStdString(), serial.values[i].toStdString()) << i;
      if (threaded.values[i] != serial.values[i]) break;
    }
    EXPECT_EQ(threaded.events, serial.events);
    return serial;
  }
};

TEST_F(ScheduleItemsJoin, ALargeLoadGivesTheValuesOfASerialLoad) {
  const Loaded serial = expectAsSerial(Host());
  // The fixture has what it is meant to have: values matched by name in any case, by position,
  // dropped, padded, trimmed, typed (the text kept as it was).
  ASSERT_EQ(serial.values.size(), kItems + 1);
  EXPECT_EQ(serial.values[0], QStringLiteral("Budget:1;Phone:0;Late:2;Due:3;"));
  EXPECT_EQ(serial.values[1], QStringLiteral("s0|4|4|1:QString:0|0:QString:555 0|2:QString:|3:QString:0"));
  EXPECT_EQ(serial.values[1002], QStringLiteral("s1001|4|4|1:QString:1001|0:QString:x|2:QString:|3:QString:"));
  EXPECT_EQ(serial.values[1003], QStringLiteral("s1002|4|4|1:QString:|0:QString:|2:QString:|3:QString:2026-01-05"));
  EXPECT_EQ(serial.values[1004], QStringLiteral("s1003|4|0|1:QString:a|0:QString:b|2:QString:c|3:QString:d"));
  EXPECT_EQ(serial.values[1008], QStringLiteral("s1007|4|4|1:QString:2|0:QString:|2:QString:|3:QString:"));
}

TEST_F(ScheduleItemsJoin, DefinitionsAHostChangesDuringTheLoadApplyToTheItemsAfter) {
  Host host;
  host.removeInBeforeAdd = 703;  // between the values of s702 ("Phone" among them) and its insertion
  host.addAfterAdd = 1500;       // between two items
  const Loaded serial = expectAsSerial(host);
  // The definition taken away by the host comes back with the one after the items.
  EXPECT_EQ(serial.values[0], QStringLiteral("Budget:1;Late:2;Due:3;Mid:1;phone:1;"));
}

TEST_F(ScheduleItemsJoin, ADraggedItemOfferedToTheHostHoldsItsValuesUntyped) {
  // The host writes a text that fits no number into a number field while the item is offered:
  // the value is still a text then, as in a serial load.
  CXMLParameters options;
  options.setItemKey(QStringLiteral("12345"));
  const auto offer = [](CScheduleCol& col) {
    QObject::connect(&col, &CScheduleCol::BeforeDragFromFile, [](std::shared_ptr<CScheduleEl> item, bool&) {
      if (item->Subject() == u"s1800") item->ExtraFields()->Item(1)->setValue(QStringLiteral("later"));
    });
  };
  const Loaded serial = expectAsSerial(Host(), options, offer);
  EXPECT_TRUE(serial.values[1801].startsWith(QStringLiteral("s1800|4|4|1:QString:later|0:QString:555 1800|")));
  EXPECT_EQ(serial.boxes, 0);
}

}  // namespace
