// The font record and the point-size rule of the windowed elements.
#include "ui/Font.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/conformance/Backend.h"

namespace rcf::test {
namespace {

// Checks the font record that the windowed elements carry, and the conversion of a point size into
// a negative character height, which depends on a pixels-per-inch value kept from its first
// reading until it is forgotten.
TEST(FontTest, MakeFontFillsEveryField) {
  TFontRec font;
  MakeFont(font, "MS Sans Serif", 8, 2, 0x00FF00, 1);
  EXPECT_EQ(font.Name, "MS Sans Serif");
  EXPECT_EQ(font.Size, 8);
  EXPECT_EQ(font.Style, 2);
  EXPECT_EQ(font.Color, 0x00FF00u);
  EXPECT_EQ(font.CharSet, 1);
}

TEST(FontTest, PointsToHeightReadsTheDpiOnce) {
  platform::HeadlessWindowSystem* headless = TheBackend().headless;
  if (headless == nullptr) GTEST_SKIP() << "the screen's pixels per inch are set headless only";
  headless->setLogicalDpiY(96);
  ForgetScreenDpiForTests();
  // Points times pixels per inch over 72, rounded and negated: 8 * 96 / 72 is 10.67, hence -11.
  EXPECT_EQ(PointsToHeight(8), -11);
  EXPECT_EQ(PointsToHeight(10), -13);
  headless->setLogicalDpiY(120);
  EXPECT_EQ(PointsToHeight(8), -11);  // still the first reading
  ForgetScreenDpiForTests();
  EXPECT_EQ(PointsToHeight(8), -13);
  EXPECT_EQ(PointsToHeight(10), -17);
  headless->setLogicalDpiY(96);
  ForgetScreenDpiForTests();
}

}  // namespace
}  // namespace rcf::test
