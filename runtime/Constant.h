// Constant: emits a fixed value (or the value a linked source supplies) into the caller's loop.
//   inEmit   -> discards the incoming value, then continues through outData with getData's answer
//               when linked, else Data when it is not null, else null. Does not fire itself.
//   Data     -> stored setting only.
#pragma once

#include <cstdint>

#include "runtime/Link.h"

namespace rcf {

class Constant {
 public:
  void inEmit(TData& d, std::uint16_t index);

  TData Data;
  TLink getData;
  TLink outData;
};

}  // namespace rcf
