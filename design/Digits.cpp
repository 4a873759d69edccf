// Exact decimal digits of doubles: x = m × 2^e is m × 2^e or m × 5^-e × 10^e, an integer times a
// power of ten, whose decimal digits a small multiple-precision integer gives exactly.
#include "design/Digits.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

// A non-negative integer in base 2^32, least significant word first.
class Natural {
 public:
  explicit Natural(std::uint64_t v) {
    words_.push_back(static_cast<std::uint32_t>(v));
    words_.push_back(static_cast<std::uint32_t>(v >> 32));
    trim();
  }

  void multiply(std::uint32_t k) {
    std::uint64_t carry = 0;
    for (std::uint32_t& w : words_) {
      const std::uint64_t p = std::uint64_t{w} * k + carry;
      w = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
  }

  void shiftLeft(int bits) {
    for (; bits >= 31; bits -= 31) multiply(std::uint32_t{1} << 31);
    if (bits > 0) multiply(std::uint32_t{1} << bits);
  }

  // The decimal digits, most significant first.
  std::string decimal() const {
    std::vector<std::uint32_t> n = words_;
    std::string reversed;
    while (!n.empty()) {
      std::uint64_t rest = 0;
      for (auto it = n.rbegin(); it != n.rend(); ++it) {
        const std::uint64_t cur = (rest << 32) | *it;
        *it = static_cast<std::uint32_t>(cur / 1000000000u);
        rest = cur % 1000000000u;
      }
      while (!n.empty() && n.back() == 0) n.pop_back();
      for (int i = 0; i < 9; ++i) {
        reversed += static_cast<char>('0' + rest % 10);
        rest /= 10;
        if (n.empty() && rest == 0) break;
      }
    }
    return {reversed.rbegin(), reversed.rend()};
  }

 private:
  void trim() {
    while (!words_.empty() && words_.back() == 0) words_.pop_back();
  }
  std::vector<std::uint32_t> words_;
};

// A digit string with the point after its first digit, as d1.d2... × 10^decade.
std::string PlainOf(const Digits& d) {
  if (d.digits.empty()) return "0";
  std::string out;
  if (d.decade < 0) {
    out = "0." + std::string(static_cast<std::size_t>(-d.decade - 1), '0') + d.digits;
  } else if (static_cast<std::size_t>(d.decade) + 1 >= d.digits.size()) {
    out = d.digits + std::string(static_cast<std::size_t>(d.decade) + 1 - d.digits.size(), '0');
  } else {
    out = d.digits;
    out.insert(static_cast<std::size_t>(d.decade) + 1, ".");
  }
  return (d.negative ? "-" : "") + out;
}

// Keeps the first `keep` digits (keep may be 0 or negative: nothing of them stays), rounding half
// away from zero on what is cut; a carry may add a digit in front.
Digits RoundAt(Digits d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return d;
  const bool up = keep >= 0 && d.digits[static_cast<std::size_t>(keep)] >= '5';
  if (keep < 0 || (keep == 0 && !up)) return Digits{"", 0, d.negative};
  std::string kept = d.digits.substr(0, static_cast<std::size_t>(keep));
  int decade = d.decade;
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
      kept[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++decade;
    }
  }
  return Digits{kept, decade, d.negative};
}

}  // namespace

Digits ExactDigits(double x) {
  Digits d;
  d.negative = std::signbit(x);
  if (x == 0) return d;
  int e = 0;
  const double fraction = std::frexp(std::fabs(x), &e);  // in [0.5, 1)
  // 53 bits of significand as an integer: |x| = m × 2^(e - 53).
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int twos = e - 53;
  Natural n(m);
  int tens = 0;
  if (twos >= 0) {
    n.shiftLeft(twos);
  } else {
    // m × 2^t = m × 5^-t × 10^t; 5^13 is the largest power of five in a word.
    for (int k = -twos; k > 0; k -= 13) {
      std::uint32_t p = 1;
      for (int i = 0; i < (k < 13 ? k : 13); ++i) p *= 5;
      n.multiply(p);
    }
    tens = twos;
  }
  std::string digits = n.decimal();
  int trailing = 0;
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++trailing;
  }
  d.decade = static_cast<int>(digits.size()) - 1 + trailing + tens;
  d.digits = std::move(digits);
  return d;
}

Digits Significant(Digits d, int n) {
  if (d.digits.empty()) return d;
  d = RoundAt(std::move(d), n);
  d.digits.resize(static_cast<std::size_t>(n), '0');
  return d;
}

std::string FixedText(double x, int decimals) {
  Digits d = ExactDigits(x);
  d = RoundAt(d, d.decade + 1 + decimals);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  std::string text = PlainOf(d);
  if (decimals > 0) {
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
      text += '.';
      point = text.size() - 1;
    }
    text.append(static_cast<std::size_t>(decimals) - (text.size() - 1 - point), '0');
  }
  return text;
}

std::string ShortestText(double x) {
  const Digits exact = ExactDigits(x);
  const auto text = [&exact](int n) {
    Digits d = Significant(exact, n);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return PlainOf(d);
  };
  // The window's reader rounds in steps of its own and may miss x by an ulp at any length: then
  // the 17 digits that identify a double are the digits it has.
  for (int n = 1; n < 17; ++n) {
    const std::string t = text(n);
    try {
      if (TextToReal(t) == x) return t;
    } catch (const std::exception&) {
      break;  // beyond the reader's range
    }
  }
  return text(17);
}

int DecadeOf(double x) { return ExactDigits(x).decade; }

}  // namespace rcf::design
