#pragma once

#include "mvschedule/model/xml/XmlElement.h"

// What a kind of object that travels in drag temp files gives CTempFile: the writer and reader of
// its own element. The task, contact and note kinds plug in here with their element pair.
class TempFileContent {
 public:
  virtual ~TempFileContent() = default;
  // Writes the object into the document's root element, which it names.
  virtual void SaveToFile(XmlElement root) const = 0;
  // Reads the object from the document's root element; False when it could not.
  virtual bool LoadFromFile(XmlElement root) = 0;
};
