// The converter element in its fixed-point text mode.
#include "runtime/Converter.h"

#include "runtime/NumberText.h"

namespace rcf {

void Converter::inConvert(TData& d, std::uint16_t /*index*/) {
  if (Mode != RealToFixedText) return;
  const double x = PullReal(d, getData, 0.0);
  resultText_ = RealToFixed(x, FieldWidth, Decimals);
  ContinueText(d, outResult, resultText_);
}

void Converter::varResult(TData& d, std::uint16_t /*index*/) {
  if (Mode == RealToFixedText) {
    MakeText(d, resultText_);
  } else {
    MakeNull(d);
  }
}

}  // namespace rcf
