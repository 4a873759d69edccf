// Fuzzes the one reader with up to four words (NUL-separated, well-formed UTF-8 as the tool
// checks first). A component it takes must be handed to the window as a number its box takes, in
// a unit of its list, and read back as the same value in the window's own form; every refusal
// must say one of the four faults; an echo must carry no control character to a terminal.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/Reader.h"

namespace {

using rcf::design::Fault;
using rcf::design::Kind;

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "invariant broken: %s ('%.*s')\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

std::string_view FaultText(Fault f) {
  switch (f) {
    case Fault::NoUnit:
      return "no unit";
    case Fault::NotANumber:
      return "not a number";
    case Fault::OutOfRange:
      return "out of range";
    case Fault::Ambiguous:
      return "ambiguous";
  }
  return {};
}

void CheckRefusal(const rcf::design::ValueError& e, std::string_view what) {
  const std::string head = std::string(what) + ": " + std::string(FaultText(e.fault)) + ": ";
  if (e.message.rfind(head, 0) != 0) Fail("a refusal without its operand and fault", e.message);
  if (rcf::design::FirstInvalidUtf8(e.message)) Fail("a message that is not UTF-8", e.message);
}

void CheckEcho(std::string_view text) {
  const std::string echo = rcf::design::Echo(text);
  if (rcf::design::FirstInvalidUtf8(echo)) Fail("an echo that is not UTF-8", echo);
  for (std::size_t i = 0; i < echo.size(); ++i) {
    const auto b = static_cast<unsigned char>(echo[i]);
    const bool c1 =
        b == 0xC2 && i + 1 < echo.size() && static_cast<unsigned char>(echo[i + 1]) < 0xA0;
    if (b < 0x20 || b == 0x7F || c1) Fail("a control character in an echo", echo);
  }
}

void CheckComponent(Kind kind, std::span<const std::string_view> words) {
  const auto read = rcf::design::ReadComponent(kind, words, "part");
  if (const auto* e = std::get_if<rcf::design::ValueError>(&read)) {
    CheckRefusal(*e, "part");
    return;
  }
  const rcf::design::Reading& r = std::get<rcf::design::Reading>(read);
  const std::string& text = r.component.text;
  if (r.component.unit < 0 || r.component.unit > 2) Fail("a unit outside the list", text);
  if (!rcf::design::WindowNumber(text)) Fail("a text the box does not take", text);
  if (!std::isfinite(static_cast<double>(r.value))) Fail("a value beyond the doubles", text);
  // What the window is handed, read back in the window's own form, is the same value.
  const std::string_view unit = rcf::design::UnitName(kind, r.component.unit);
  const std::string_view again[] = {text, unit};
  const auto back = rcf::design::ReadComponent(kind, again, "part");
  const auto* b = std::get_if<rcf::design::Reading>(&back);
  if (b == nullptr || b->value != r.value || b->component.text != text) {
    Fail("the window's form does not read back the same", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (rcf::design::FirstInvalidUtf8(input)) return 0;
  std::vector<std::string_view> words;
  for (std::size_t start = 0; words.size() < 4;) {
    const std::size_t end = input.find('\0', start);
    words.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const std::string_view w : words) CheckEcho(w);
  const std::span<const std::string_view> all(words);
  for (std::size_t n = 1; n <= 2 && n <= words.size(); ++n) {
    CheckComponent(Kind::Resistance, all.first(n));
    CheckComponent(Kind::Capacitance, all.first(n));
    const auto f = rcf::design::ReadFrequency(all.first(n));
    if (const auto* e = std::get_if<rcf::design::ValueError>(&f)) {
      CheckRefusal(*e, "frequency");
    } else if (!(std::get<double>(f) >= 0) || !std::isfinite(std::get<double>(f))) {
      Fail("a frequency that is negative or beyond the doubles", input);
    }
  }
  const auto pair = rcf::design::ReadPair(all);
  if (const auto* e = std::get_if<rcf::design::ValueError>(&pair)) {
    if (rcf::design::FirstInvalidUtf8(e->message)) Fail("a message that is not UTF-8", e->message);
  }
  return 0;
}
