#pragma once

#include <QString>

// What every XML save or load of the library is told: where the document goes or comes from, and
// the two switches the library sets for its own calls. Plain stored values, no checks. The option
// records of the schedule and of the task, contact and note lists build on it.
class XmlFileOptions {
 public:
  // The document as text: filled by an export to a string, read by an import from a string
  // (empty).
  const QString& XMLString() const { return xmlString_; }
  void setXMLString(const QString& value) { xmlString_ = value; }
  // An export may replace an existing file (False).
  bool Overwrite() const { return overwrite_; }
  void setOverwrite(bool value) { overwrite_ = value; }
  // The file to write or read, kept exactly as given; empty selects XMLString.
  const QString& FileName() const { return fileName_; }
  void setFileName(const QString& value) { fileName_ = value; }
  // An import only checks that the document is a saved file of its kind and reads nothing (False).
  bool VerifyOnly() const { return verifyOnly_; }
  void setVerifyOnly(bool value) { verifyOnly_ = value; }

  // Library only (False): the library calls for itself; an import then raises no start and done
  // events and skips its argument checks.
  bool IsNested() const { return isNested_; }
  void setIsNested(bool value) { isNested_ = value; }
  // Library only (empty). A write then holds only the item whose unique key this is; any text
  // makes a read a dropped file: each item is offered through BeforeDragFromFile and
  // AfterDragFromFile, without busy pointer, start and done events or argument checks.
  const QString& ItemKey() const { return itemKey_; }
  void setItemKey(const QString& value) { itemKey_ = value; }

 private:
  QString xmlString_;
  QString fileName_;
  QString itemKey_;
  bool overwrite_ = false;
  bool verifyOnly_ = false;
  bool isNested_ = false;
};
