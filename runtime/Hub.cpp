// The event fan-out element.
#include "runtime/Hub.h"

#include <cassert>

namespace rcf {

void Hub::SetOutCount(std::uint16_t count) {
  assert(count <= 255 && "a hub has at most 255 outputs");
  // Replaces every element, so links made earlier are lost: set the count before linking.
  outEvent.assign(count, TLink{});
  outCount_ = static_cast<std::uint8_t>(count);
}

void Hub::inEvent(TData& d, std::uint16_t /*index*/) {
  // At 255 outputs, i stops at 255 without wrapping.
  for (std::uint8_t i = 0; i < outCount_; ++i) FireCopy(outEvent[i], d);
}

}  // namespace rcf
