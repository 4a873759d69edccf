// What the commands print about a computed pair: error box texts for a terminal, and the JSON
// form of components and results.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/cli/Calculator.h"
#include "design/Components.h"

namespace rcf::cli {

using design::Component;
using design::Kind;
using design::UnitName;

// Keys stay in the order they are written, which reads better than sorted.
using Json = nlohmann::ordered_json;

// An error box's text (Windows-1251, CR LF between its lines) as UTF-8 with LF.
std::string BoxText(std::string_view cp1251);
// Every error box of the results, each followed by a newline.
std::string ErrorsText(const Results& r);

// {"text": ..., "unit": ...}, and "value" in ohms or farads when withValue is set.
Json ComponentJson(Kind kind, const Component& c, bool withValue);
// {"tau": R, "tau3": R, "frequency": R, "errors": [...]}, where R is {"text", "value"} as the
// window shows and computed it, or null where the window showed an error box instead.
Json ResultsJson(const Results& r);

}  // namespace rcf::cli
