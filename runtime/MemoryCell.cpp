// The memory cell element.
#include "runtime/MemoryCell.h"

namespace rcf {

void MemoryCell::inValue(TData& d, std::uint16_t /*index*/) {
  if (!getData.Linked()) {
    // The stored value is the incoming one, cut from its chain; d, cut too, already is that
    // value, so it continues without being copied back.
    CopyRecord(value_, d);
    value_.Next = nullptr;
    d.Next = nullptr;
    ContinueWith(d, outData, d);
    return;
  }
  TData v;
  PullValue(d, getData, nullptr, v);
  value_ = std::move(v);
  ContinueWith(d, outData, value_);
}

void MemoryCell::varValue(TData& d, std::uint16_t /*index*/) { CopyRecord(d, value_); }

}  // namespace rcf
