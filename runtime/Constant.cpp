// The constant element.
#include "runtime/Constant.h"

namespace rcf {

void Constant::inEmit(TData& d, std::uint16_t /*index*/) {
  MakeNull(d);  // whatever came in, even a chain, is not emitted
  TData v;
  PullValue(d, getData, &Data, v);
  ContinueWith(d, outData, v);
}

}  // namespace rcf
