// The memory cell element.
#include "runtime/MemoryCell.h"

namespace rcf {

void MemoryCell::inValue(TData& d, std::uint16_t /*index*/) {
  TData v;
  PullValue(d, getData, nullptr, v);
  value_ = std::move(v);
  ContinueWith(d, outData, value_);
}

void MemoryCell::varValue(TData& d, std::uint16_t /*index*/) { d = value_; }

}  // namespace rcf
