// Error texts for a terminal and the JSON records of components and results.
#include "app/cli/Report.h"

#include "platform/Cp1251.h"

namespace rcf::cli {

namespace {

Json ResultJson(const std::string& text, double value) {
  if (text.empty()) return nullptr;
  return {{"text", ToUtf8(text)}, {"value", value}};
}

}  // namespace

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

Json ComponentJson(Kind kind, const Component& c, bool withValue) {
  Json j = {{"text", c.text}, {"unit", std::string(UnitName(kind, c.unit))}};
  if (withValue) j["value"] = c.value;
  return j;
}

Json ResultsJson(const Results& r) {
  Json errors = Json::array();
  for (const std::string& e : r.errors) errors.push_back(BoxText(e));
  return {{"tau", ResultJson(r.tau, r.tauValue)},
          {"tau3", ResultJson(r.tau3, r.tau3Value)},
          {"frequency", ResultJson(r.frequency, r.frequencyValue)},
          {"errors", errors}};
}

}  // namespace rcf::cli
