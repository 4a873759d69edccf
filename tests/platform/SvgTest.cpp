// The SVG writer: each kind of picture item as its element, colours and numbers as written, texts
// as escaped <text> with their anchors, a turned text turned about its own baseline point; a
// message in place of the items.
#include <gtest/gtest.h>

#include <string>

#include "platform/Svg.h"

namespace rcf::platform {
namespace {

// The expected strings hold worked numbers. The point 1.005 is stored as a double just below that
// value, so with two decimals it prints as 1, trailing zeros dropped. Text positions become
// baselines: a start anchor at y 50 with size 12 gives 50 + 0.75 * 12 = 59, and an end anchor at 0
// with size 10 gives -2.1. For the turned text the same 0.75 shift goes to x instead, 12 + 7.5 =
// 19.5, and the rotation centre is that shifted point.
TEST(Svg, ItemsBecomeElements) {
  const struct {
    PictureItem item;
    const char* element;
  } rows[] = {
      {PictureFrame{10, 20.5, 300, 100.25, RgbColor(0, 0, 0)},
       "<rect x=\"10\" y=\"20.5\" width=\"300\" height=\"100.25\" fill=\"none\" "
       "stroke=\"#000000\"/>"},
      {PictureLine{{{0, 0}, {1.005, 2}, {3, -4.5}}, RgbColor(0, 77, 204), 2, false},
       "<polyline fill=\"none\" stroke=\"#004dcc\" stroke-width=\"2\" stroke-linejoin=\"round\" "
       "points=\"0,0 1,2 3,-4.5\"/>"},
      {PictureLine{{{0, 0}, {5, 0}}, RgbColor(115, 115, 115), 1, true},
       "<polyline fill=\"none\" stroke=\"#737373\" stroke-width=\"1\" stroke-linejoin=\"round\" "
       "stroke-dasharray=\"6 4\" points=\"0,0 5,0\"/>"},
      {PictureDot{{400, 300}, 5, RgbColor(255, 0, 0)},
       "<circle cx=\"400\" cy=\"300\" r=\"5\" fill=\"#ff0000\"/>"},
      {PictureArea{{{0, 0}, {10, 0.5}, {10, 20}}, RgbColor(204, 221, 255)},
       "<polygon fill=\"#ccddff\" stroke=\"none\" points=\"0,0 10,0.5 10,20\"/>"},
      {PictureText{"R < 1 & C > 2", {100, 50}, 12, AnchorMiddle, AnchorStart, true, false},
       "<text x=\"100\" y=\"59\" font-size=\"12\" text-anchor=\"middle\" font-weight=\"bold\">"
       "R &lt; 1 &amp; C &gt; 2</text>"},
      {PictureText{"Фаза, град", {12, 200}, 10, AnchorMiddle, AnchorStart, false, true},
       "<text x=\"19.5\" y=\"200\" font-size=\"10\" text-anchor=\"middle\" "
       "transform=\"rotate(-90 19.5 200)\">Фаза, град</text>"},
      {PictureText{"1 кГц", {0, 0}, 10, AnchorEnd, AnchorEnd, false, false},
       "<text x=\"0\" y=\"-2.1\" font-size=\"10\" text-anchor=\"end\">1 кГц</text>"},
  };
  for (const auto& r : rows) {
    Picture f;
    // One item per picture, and no message, since a message would replace the item.
    f.items.push_back(r.item);
    const std::string svg = SvgDocument(f);
    // The added newline makes the match fail if anything follows the element on its line.
    EXPECT_NE(svg.find(std::string(r.element) + "\n"), std::string::npos) << r.element << "\n"
                                                                          << svg;
  }
}

TEST(Svg, DocumentFramesTheFigure) {
  Picture f;
  f.width = 300;
  f.height = 200;
  f.title = "RC-ФНЧ: R = 1 кОм";
  const std::string svg = SvgDocument(f);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("width=\"300px\" height=\"200px\" viewBox=\"0 0 300 200\""),
            std::string::npos);
  EXPECT_NE(svg.find("<title>RC-ФНЧ: R = 1 кОм</title>"), std::string::npos);
  // The closing tag and its newline are 7 characters.
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// A message stands alone in the middle, in place of whatever items the picture holds.
TEST(Svg, AMessageTakesThePlaceOfTheItems) {
  Picture f;
  f.width = 400;
  f.height = 300;
  f.items.push_back(PictureDot{{10, 10}, 5, RgbColor(255, 0, 0)});
  f.message = "Нет результатов для графика";
  const std::string svg = SvgDocument(f);
  // The baseline sits below the centre: 300 / 2 + 0.36 * 16 = 155.76. The closing tag in the
  // pattern shows that nothing follows the message.
  EXPECT_NE(svg.find("<text x=\"200\" y=\"155.76\" font-size=\"16\" text-anchor=\"middle\">"
                     "Нет результатов для графика</text>\n</svg>\n"),
            std::string::npos)
      << svg;
  // The match above would not notice a dot written before the message, so its absence is checked
  // separately.
  EXPECT_EQ(svg.find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace rcf::platform
