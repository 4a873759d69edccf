// The constant element.
#include "runtime/Constant.h"

namespace rcf {

void Constant::inEmit(TData& d, std::uint16_t /*index*/) {
  MakeNull(d);  // whatever came in, even a chain, is not emitted
  if (!getData.Linked()) {
    // The pull would give Data when set, else the incoming record, null by now: no copy needed.
    ContinueWith(d, outData, IsNull(Data) ? d : Data);
    return;
  }
  TData v;
  PullValue(d, getData, &Data, v);
  ContinueWith(d, outData, v);
}

}  // namespace rcf
