/*
 * Checks the printer settings object and the printer list as a host sees them: defaults,
 * correction of bad values, lookup, renaming, adding, removing and loading. The settings tests
 * reduce an object to a comparable Settings value, while the list tests start from three named
 * printers built by their fixture. Failures surface in two ways, as a raised error number or as a
 * message box, and the list tests count boxes to tell them apart. That count adds up within a
 * test, so the order of the calls matters.
 */
#include <QPrinterInfo>

#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/Printers.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/QtPrinters.h"

namespace {

using PrinterParameter = ModelFixture;

// Field order matters, because settingsOf and the expected values fill this by position.
struct Settings {
  qint32 copies, orientation, paperBin, paperSize;
  QString device;
  qint32 quality;
  bool operator==(const Settings&) const = default;
};

Settings settingsOf(const CPrinterParameter& p) {
  return {p.Copies(), p.Orientation(), p.PaperBin(), p.PaperSize(), p.PrinterDeviceName(), p.PrintQuality()};
}

// GoogleTest finds this by its name and namespace and uses it in failure messages. The defaults
// print as 1/1/7/1/""/-4.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << s.copies << '/' << s.orientation << '/' << s.paperBin << '/' << s.paperSize << "/\""
      << s.device.toStdString() << "\"/" << s.quality;
}

TEST_F(PrinterParameter, NewObjectAndGetPrinterParameterWithANameAgree) {
  CPrinterParameter fresh;
  EXPECT_EQ(settingsOf(fresh), (Settings{1, 1, 7, 1, QString(), -4}));
  fresh.setPrinterDeviceName("Office Laser");
  const auto made = MakePrinterParameter("Office Laser");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(settingsOf(*made), settingsOf(fresh));
}

TEST_F(PrinterParameter, GetPrinterParameterCorrectsEachArgument) {
  // After the name come copies, orientation, bin, size and quality. Here all five numbers are
  // refused, and each falls back to its own default without affecting the name.
  EXPECT_EQ(settingsOf(*MakePrinterParameter("P", 0, 3, 12, 42, 0)), (Settings{1, 1, 7, 1, "P", -4}));
  EXPECT_EQ(settingsOf(*MakePrinterParameter("", 2, 2, 14, 256, -1)), (Settings{2, 2, 14, 256, "", -1}));
}

// Each row writes one property through the meta-object, as a host does, starting from a valid
// value other than the default so a setter that ignored bad values would show.
TEST_F(PrinterParameter, SettersCorrectValuesOutsideTheAllowedOnes) {
  struct Case {
    const char* property;
    qint32 value;
    qint32 stored;
  };
  // The allowed bins have a gap: 11 and 14 are kept, while 12, 13 and 15 become 7. Paper sizes
  // jump from 41 to 256, so 42 and 255 become 1.
  const Case cases[] = {
      {"Copies", 0, 1},        {"Copies", -3, 1},       {"Copies", 5, 5},
      {"Orientation", 0, 1},   {"Orientation", 3, 1},   {"Orientation", 2, 2},
      {"PaperBin", 12, 7},     {"PaperBin", 13, 7},     {"PaperBin", 15, 7},
      {"PaperBin", 0, 7},      {"PaperBin", 1, 1},      {"PaperBin", 11, 11},
      {"PaperBin", 14, 14},    {"PaperSize", 42, 1},    {"PaperSize", 255, 1},
      {"PaperSize", 0, 1},     {"PaperSize", 41, 41},   {"PaperSize", 256, 256},
      {"PrintQuality", 0, -4}, {"PrintQuality", -5, -4}, {"PrintQuality", -1, -1},
      {"PrintQuality", -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.property << " = " << c.value);
    CPrinterParameter p;
    p.setCopies(3);
    p.setOrientation(2);
    p.setPaperBin(sppbCassette);
    p.setPaperSize(sppcUser);
    p.setPrintQuality(spqDraft);
    // A corrected value still counts as a successful write, so only reading the property back
    // shows the correction.
    ASSERT_TRUE(p.setProperty(c.property, c.value));
    EXPECT_EQ(p.property(c.property).toInt(), c.stored);
  }
}

class PrinterList : public ModelFixture {
 protected:
  PrinterList() {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) printers.Add(name);
  }
  QStringList names() const {
    QStringList out;
    for (const auto& printer : printers) out << printer->DeviceName();
    return out;
  }
  CPrinterCol printers;
};

TEST_F(PrinterList, ItemByPositionOrByNameInAnyCase) {
  EXPECT_EQ(names(), QStringList({"Alpha", "Beta", "Gamma"}));
  // A string of digits is taken as a position counted from 1, not as a name.
  const auto second = printers.Item("2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->DeviceName(), "Beta");
  EXPECT_EQ(printers.Item("bETA"), second);
  EXPECT_EQ(printers.Item(2), second);
  EXPECT_EQ(second->Index(), 2);
  EXPECT_EQ(second->Parent(), &printers);
  EXPECT_EQ(printers.Item(QString()), nullptr);
  EXPECT_EQ(boxes(), 0);

  // An unknown name raises error 9 to the caller and shows no box, whereas a position past the
  // end, such as 4 of 3, returns null and shows one.
  EXPECT_EQ(raisedNumber([&] { printers.Item("Delta"); }), 9);
  EXPECT_EQ(boxes(), 0);

  EXPECT_EQ(printers.Item("4"), nullptr);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("Module: CPrinterCol\r\nProcedure: Item\r\n")) << lastBox().toStdString();
  EXPECT_TRUE(lastBox().endsWith("Subscript out of range\r\nIndex: 4\r\n")) << lastBox().toStdString();
}

TEST_F(PrinterList, RenamedPrinterIsFoundUnderItsNewName) {
  // The lookup must follow the current name, not the one given to Add; the position stays 2.
  printers.Item("Beta")->setDeviceName("Plotter");
  EXPECT_EQ(printers.Item("plotter")->Index(), 2);
  EXPECT_EQ(raisedNumber([&] { printers.Item("Beta"); }), 9);
}

TEST_F(PrinterList, SecondPrinterOfANameIsRefused) {
  EXPECT_EQ(printers.Add("gamma"), nullptr);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("Error Number: 457\r\nModule: CPrinterCol\r\nProcedure: Add\r\n")) << lastBox().toStdString();
  EXPECT_EQ(names(), QStringList({"Alpha", "Beta", "Gamma"}));
  // Index 4 shows that the refused duplicate took up no position.
  EXPECT_EQ(printers.Add("Delta")->Index(), 4);
}

TEST_F(PrinterList, RemovedPrintersLoseTheirParentAndTheRestMoveUp) {
  // Held before the removal so that the detached printer can still be examined.
  const auto beta = printers.Item("Beta");
  printers.Remove("BETA");
  EXPECT_EQ(beta->Parent(), nullptr);
  EXPECT_EQ(beta->Index(), 0);
  EXPECT_EQ(printers.Item("Gamma")->Index(), 2);

  printers.Remove(1);
  EXPECT_EQ(names(), QStringList({"Gamma"}));

  // Only Gamma is left, so both calls fail. Unlike Item, Remove reports an unknown name with a box
  // too, which makes two.
  printers.Remove(5);
  printers.Remove("Beta");
  EXPECT_EQ(boxes(), 2);
  EXPECT_TRUE(lastBox().contains("Module: CPrinterCol\r\nProcedure: Remove\r\n")) << lastBox().toStdString();
  EXPECT_EQ(printers.Count(), 1);
}

TEST_F(PrinterList, PrintersKeptByAHostOutliveClearAndTheList) {
  const auto alpha = printers.Item(1);
  printers.Clear();
  EXPECT_EQ(printers.Count(), 0);
  EXPECT_EQ(alpha->Parent(), nullptr);
  EXPECT_EQ(alpha->Index(), 0);

  // Declared outside the block so that it outlives the list, whose destruction must clear the
  // parent pointer or leave it dangling.
  std::shared_ptr<CPrinterEl> kept;
  {
    CPrinterCol other;
    kept = other.Add("Kept");
  }
  EXPECT_EQ(kept->Parent(), nullptr);
  EXPECT_EQ(kept->DeviceName(), "Kept");
}

// The test machine has no printers, so this proves the list is emptied and stays at Count 0;
// where printers are installed it checks their names and order.
TEST_F(PrinterList, LoadPrintersReplacesTheListWithTheInstalledPrinters) {
  const auto alpha = printers.Item(1);
  LoadPrinters(printers);
  const QStringList installed = QPrinterInfo::availablePrinterNames();
  EXPECT_EQ(alpha->Parent(), nullptr);
  EXPECT_EQ(names(), installed);
  EXPECT_EQ(printers.Count(), installed.size());  // 0 on the test machine
  EXPECT_EQ(boxes(), 0);
}

}  // namespace
