// MemoryCell: keeps the value that passes through it and answers it on request.
//   inValue  -> stores getData's answer when linked, else the first incoming value, and continues
//               through outData with the stored value. Does not fire itself.
//   varValue -> answers a copy of the stored value (null until the first inValue); no output.
#pragma once

#include <cstdint>

#include "runtime/Link.h"

namespace rcf {

class MemoryCell {
 public:
  void inValue(TData& d, std::uint16_t index);
  void varValue(TData& d, std::uint16_t index);

  const TData& Value() const { return value_; }

  TLink outData;
  TLink getData;

 private:
  TData value_;
};

}  // namespace rcf
