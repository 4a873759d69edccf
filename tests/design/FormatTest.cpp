// Four significant digits with an SI prefix.
#include <gtest/gtest.h>

#include <string>

#include "design/Format.h"

namespace rcf::design {
namespace {

TEST(Notation, EngineeringText) {
  const struct {
    double value;
    const char* unit;
    const char* text;
  } rows[] = {{0.001, "Гц", "1.000 мГц"},  {159235.668789809, "Гц", "159.2 кГц"},
              {1e9, "Гц", "1.000 ГГц"},    {999.96, "Гц", "1.000 кГц"},
              {999.94, "Гц", "999.9 Гц"},  {4700, "Ом", "4.700 кОм"},
              {0, "Гц", "0.000 Гц"},       {-3.388, "Гц", "-3.388 Гц"},
              {995.223, "Гц", "995.2 Гц"}, {1e-12, "с", "1.000 пс"},
              {2.5e-6, "с", "2.500 мкс"},  {12.345, "Гц", "12.35 Гц"},
              {0.01, "Гц", "10.00 мГц"},   {1e-16, "Ф", "0.100 фФ"}};
  for (const auto& r : rows) EXPECT_EQ(Engineering(r.value, r.unit), r.text) << r.value;
}

}  // namespace
}  // namespace rcf::design
