#pragma once

#include <QtGlobal>

// The page settings a CPrinterParameter carries, with the numbers printer drivers' settings use for
// them, which hosts already pass around.

// Paper source.
enum SchedulePrinterPaperBin : qint32 {
  sppbUpper = 1,
  sppbLower = 2,
  sppbMiddle = 3,
  sppbManual = 4,
  sppbEnvelope = 5,
  sppbEnvManual = 6,
  sppbAuto = 7,
  sppbTractor = 8,
  sppbSmallFmt = 9,
  sppbLargeFmt = 10,
  sppbLargeCapacity = 11,
  sppbCassette = 14,
};

// Print resolution.
enum SchedulePrinterQualityConstants : qint32 {
  spqDraft = -1,
  spqLow = -2,
  spqMedium = -3,
  spqHigh = -4,
};

// Paper size. The C envelopes are not in list order (C5 28, C3 29, C4 30).
enum SchedulePrinterPagesizeConstants : qint32 {
  sppcLetter = 1,
  sppcLetterSmall = 2,
  sppcTabloid = 3,
  sppcLedger = 4,
  sppcLegal = 5,
  sppcStatement = 6,
  sppcExecutive = 7,
  sppcA3 = 8,
  sppcA4 = 9,
  sppcA4Small = 10,
  sppcA5 = 11,
  sppcB4 = 12,
  sppcB5 = 13,
  sppcFolio = 14,
  sppcQuarto = 15,
  sppc10x14 = 16,
  sppc11x17 = 17,
  sppcNote = 18,
  sppcEnv9 = 19,
  sppcEnv10 = 20,
  sppcEnv11 = 21,
  sppcEnv12 = 22,
  sppcEnv14 = 23,
  sppcCSheet = 24,
  sppcDSheet = 25,
  sppcESheet = 26,
  sppcEnvDL = 27,
  sppcEnvC3 = 29,
  sppcEnvC4 = 30,
  sppcEnvC5 = 28,
  sppcEnvC6 = 31,
  sppcEnvC65 = 32,
  sppcEnvB4 = 33,
  sppcEnvB5 = 34,
  sppcEnvB6 = 35,
  sppcEnvItaly = 36,
  sppcEnvMonarch = 37,
  sppcEnvPersonal = 38,
  sppcFanfoldUS = 39,
  sppcFanfoldStdGerman = 40,
  sppcFanfoldLglGerman = 41,
  sppcUser = 256,
};
