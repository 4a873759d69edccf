// Error texts for a terminal and the JSON records of components and results.
#include "app/cli/Report.h"

#include "app/cli/Cli.h"
#include "design/Reader.h"
#include "design/Solve.h"
#include "platform/Cp1251.h"

namespace rcf::cli {

std::string BoxText(std::string_view cp1251) {
  const std::string text = ToUtf8(cp1251);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string ErrorsText(const Results& r) {
  std::string out;
  for (const std::string& e : r.errors) out += BoxText(e) + '\n';
  return out;
}

Json ComponentJson(Kind kind, const Component& c) {
  return {{"text", c.text}, {"unit", std::string(UnitName(kind, c.unit))}, {"value", c.value}};
}

Json ResultJson(const std::string& cp1251, double value) {
  if (cp1251.empty()) return nullptr;
  return {{"text", ToUtf8(cp1251)}, {"value", value}};
}

Json FailureJson(std::string_view kind, std::string_view message) {
  return {{"kind", kind}, {"message", message}};
}

Json ResultsJson(const Results& r) {
  // The window stops at its first failing formula: there is at most one box.
  std::string message;
  for (const std::string& e : r.errors) message += (message.empty() ? "" : "\n") + BoxText(e);
  return {{"tau", ResultJson(r.tau, r.tauValue)},
          {"tau3", ResultJson(r.tau3, r.tau3Value)},
          {"frequency", ResultJson(r.frequency, r.frequencyValue)},
          {"error", r.failed() ? FailureJson("calculation", message) : Json(nullptr)}};
}

Json BandJson(const design::Band& b) {
  return {{"low", static_cast<double>(b.low)}, {"high", static_cast<double>(b.high)}};
}

Json LoadingJson(double frequency, double gain) {
  return {{"frequency", static_cast<double>(frequency)}, {"gain", static_cast<double>(gain)}};
}

bool TakesResistanceUnit(std::string_view arg) { return design::IsUnitWord(Kind::Resistance, arg); }

std::optional<std::string> ReadLoading(const ParsedArgs& parsed, design::Loading& loading,
                                       Component* source, Component* load) {
  for (const std::string_view option : {"--source", "--load"}) {
    if (!parsed.has(option)) continue;
    const bool isLoad = option == "--load";
    const auto read = design::ReadPart(Kind::Resistance, parsed.values(option),
                                       isLoad ? "load resistance" : "source resistance", !isLoad);
    if (auto* problem = std::get_if<design::ValueError>(&read)) return problem->message;
    const design::Reading& value = std::get<design::Reading>(read);
    if (isLoad) {
      loading.load = value.value;
    } else {
      loading.source = value.value;
    }
    if (Component* given = isLoad ? load : source) *given = value.component;
  }
  return std::nullopt;
}

std::optional<std::string> ReadFilter(const ParsedArgs& parsed, design::FilterKind& filter) {
  const std::string_view word = parsed.has("--filter") ? parsed.values("--filter")[0] : "low";
  if (word != "low" && word != "high") return "--filter is low or high, not '" + Echo(word) + "'";
  filter = word == "high" ? design::FilterKind::HighPass : design::FilterKind::LowPass;
  return std::nullopt;
}

std::optional<std::string> ReadTolerances(const ParsedArgs& parsed, Tolerances& out) {
  for (const auto& [option, field] : {std::pair{"--tol-r", &out.r}, {"--tol-c", &out.c}}) {
    if (!parsed.has(option)) continue;
    const auto p = design::ReadPercent(parsed.values(option)[0]);
    if (!p) {
      return std::string(option) + ": not a percentage from 0 to 50: '" +
             Echo(parsed.values(option)[0]) + "'";
    }
    *field = *p;
    out.given = true;
  }
  return std::nullopt;
}

}  // namespace rcf::cli
