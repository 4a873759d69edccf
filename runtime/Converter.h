// Converter: turns a value into another form; mode 15, a real into fixed-point text, is the one
// mode this program has.
//   inConvert -> mode 15: converts getData's answer when linked, else the incoming value (0 when
//                null), keeps the text as ResultText and continues through outResult with it.
//                Does not fire itself. Other modes: the record is left as it came, nothing runs.
//   varResult -> mode 15: answers ResultText (empty until the first conversion); other modes null.
//   Mode, FieldWidth, Decimals -> stored settings only.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Link.h"

namespace rcf {

class Converter {
 public:
  enum : std::uint8_t { RealToFixedText = 15 };

  void inConvert(TData& d, std::uint16_t index);
  void varResult(TData& d, std::uint16_t index);

  const std::string& ResultText() const { return resultText_; }

  std::uint8_t Mode = RealToFixedText;
  std::int32_t FieldWidth = 0;
  std::int32_t Decimals = 0;
  TLink getData;
  TLink outResult;

 private:
  std::string resultText_;
};

}  // namespace rcf
