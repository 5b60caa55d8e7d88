#pragma once

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/MvError.h"

// What a parse makes of its input, comparable across ways of parsing: the tree as raw text, or
// the refusal's message.
inline std::string parseOutcome(const std::function<std::unique_ptr<pugi::xml_document>()>& parse) {
  try {
    const auto doc = parse();
    std::ostringstream out;
    doc->save(out, "", pugi::format_raw);
    return "tree: " + out.str();
  } catch (const mv::MvError& e) {
    return "refused: " + e.Description().toStdString();
  }
}
