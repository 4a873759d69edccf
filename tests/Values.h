// Value records for tests, made in one expression.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Data.h"

namespace rcf::values {

inline TData Null() { return TData{}; }
inline TData Int(std::int32_t v) {
  TData d;
  MakeInt(d, v);
  return d;
}
inline TData Real(double x) {
  TData d;
  MakeReal(d, x);
  return d;
}
inline TData Text(std::string s) {
  TData d;
  MakeText(d, std::move(s));
  return d;
}
inline TData Unlinked() {
  TData d;
  d.Kind = KindUnlinked;
  return d;
}

}  // namespace rcf::values
