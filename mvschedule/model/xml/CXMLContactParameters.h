#pragma once

#include "mvschedule/model/xml/XmlFileOptions.h"

// The options of the contact list's XML save or load: the common ones only.
class CXMLContactParameters : public XmlFileOptions {};
