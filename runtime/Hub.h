// Hub: fans one event out to several outputs, in order.
//   inEvent (any number)  -> fires outEvent[0..OutCount-1] in ascending order, each with its own
//                            copy of the value as it arrived; all work of output i ends before
//                            output i+1 starts. The caller's record is never changed, so a hub
//                            ends any continuation of its caller's loop.
//   InCount               -> stored only.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Link.h"

namespace rcf {

class Hub {
 public:
  void inEvent(TData& d, std::uint16_t index);

  // Sizes outEvent; the count is kept as 8 bits, so at most 255 outputs.
  void SetOutCount(std::uint16_t count);
  std::uint8_t OutCount() const { return outCount_; }

  std::uint8_t InCount = 0;
  std::vector<TLink> outEvent;

 private:
  std::uint8_t outCount_ = 0;
};

}  // namespace rcf
