// Engineering notation, percentages and columns for the design tools' tables.
#include "design/Format.h"

#include <algorithm>

#include "design/Components.h"
#include "design/Digits.h"
#include "runtime/Extended.h"

namespace rcf::design {

std::string Engineering(double value, std::string_view unit) {
  static constexpr std::string_view Prefixes[] = {"ф", "п", "н", "мк", "м", "", "к", "М", "Г", "Т"};
  constexpr int Lowest = -5, Highest = 4;  // femto and tera, as groups of three decades
  if (value == 0) return "0.000 " + std::string(unit);
  if (!std::isfinite(value)) return "? " + std::string(unit);
  // The group from the decade after rounding: 999.96 reads 1.000 of the next prefix.
  const Digits four = Significant(ExactDigits(value), 4);
  const int floorGroup = four.decade >= 0 ? four.decade / 3 : -((-four.decade + 2) / 3);
  const int group = std::clamp(floorGroup, Lowest, Highest);
  const int shifted = four.decade - 3 * group;  // the number's decade in that prefix
  std::string number;
  if (group == floorGroup) {
    // The rounded digits, the point moved by whole groups: no second rounding.
    const auto whole = static_cast<std::size_t>(shifted + 1);
    number =
        (four.negative ? "-" : "") + four.digits.substr(0, whole) + "." + four.digits.substr(whole);
  } else {
    // Beyond the prefixes the edge one keeps its decimals: three in femto, one in tera.
    number = FixedText(StoreDouble(ScaleDown(value, 3 * group)), group == Lowest ? 3 : 1);
  }
  return number + " " + std::string(Prefixes[group - Lowest]) + std::string(unit);
}

std::string Percent(double relative) {
  const std::string text = FixedText(StoreDouble(Extended(relative) * 100), 3);
  if (text == "0.000") return "0.000 %";  // FixedText gives a zero no sign
  return (text.front() == '-' ? "" : "+") + text + " %";
}

std::string PercentEitherSide(double size) {
  const std::string text = Percent(size);
  return text.front() == '+' ? "±" + text.substr(1) : text;
}

std::size_t Characters(std::string_view utf8) {
  std::size_t n = 0;
  for (char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::vector<std::string> Columns(const std::vector<std::vector<std::string>>& rows,
                                 const std::vector<bool>& right) {
  std::vector<std::size_t> widths(right.size(), 0);
  for (const auto& row : rows) {
    if (row.size() < 2) continue;
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], Characters(row[i]));
    }
  }
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::size_t n = Characters(row[i]);
      const std::size_t width = row.size() < 2 || i >= widths.size() ? n : widths[i];
      const std::string pad(width - std::min(width, n), ' ');
      const bool r = i < right.size() && right[i];
      line += (i == 0 ? "" : "  ") + (r ? pad + row[i] : row[i] + pad);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace rcf::design
