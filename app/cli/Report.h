// What the commands print about a computed pair: error box texts for a terminal, and the one JSON
// vocabulary of calc, batch and solve (docs/rcfilter-cli.schema.json describes it).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/Calculator.h"
#include "design/Circuit.h"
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

// A component: {"text", "unit", "value"} with the value in ohms or farads.
Json ComponentJson(Kind kind, const Component& c);
// {"text", "value"} of a result as the window shows and computed it, or null where the window
// showed its error box instead.
Json ResultJson(const std::string& cp1251, double value);
// {"tau", "tau3", "frequency", "error"}: "error" is null, or the failure {"kind": "calculation",
// "message": the error box's text}.
Json ResultsJson(const Results& r);
// {"kind", "message"}.
Json FailureJson(std::string_view kind, std::string_view message);
// The cut-off's range over the tolerances and what the loading makes of the pair: objects
// {"low", "high"} in hertz and {"frequency", "gain"}.
Json BandJson(const design::Band& b);
Json LoadingJson(double frequency, double gain);

// --source and --load of calc, solve and plot into the loading (each from 0.001 Ом to 1000 МОм,
// the source may be 0), and where asked each as it was given: nothing, or the message that says
// what is wrong with one of them.
class ParsedArgs;
std::optional<std::string> ReadLoading(const ParsedArgs& parsed, design::Loading& loading,
                                       Component* source = nullptr, Component* load = nullptr);
// Whether the word after --source or --load is its unit.
bool TakesResistanceUnit(std::string_view arg);

// --filter of calc, solve and plot: low (also when not given) or high; nothing, or the message of
// the wrong usage that another word is.
std::optional<std::string> ReadFilter(const ParsedArgs& parsed, design::FilterKind& filter);

// --tol-r and --tol-c of calc, solve and plot as fractions (0 where not given), and whether
// either was given: nothing, or the message that says which is no percentage.
struct Tolerances {
  Extended r = 0, c = 0;
  bool given = false;
};
std::optional<std::string> ReadTolerances(const ParsedArgs& parsed, Tolerances& out);

}  // namespace rcf::cli
