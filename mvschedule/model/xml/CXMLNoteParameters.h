#pragma once

#include "mvschedule/model/xml/XmlFileOptions.h"

// The options of the notes list's XML save or load: the common ones only.
class CXMLNoteParameters : public XmlFileOptions {};
