// Labels as the calculator uses them: captions that fit their text, results that pull their
// producer's value.
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Cp1251.h"
#include "platform/headless/HeadlessControls.h"
#include "runtime/NumberText.h"
#include "tests/ui/UiFixture.h"

namespace rcf::test {
namespace {

class LabelTest : public WindowFixture {
 protected:
  void TearDown() override {
    label.reset();
    WindowFixture::TearDown();
  }

  // The scheme's order: construct, properties, AutoSize, Alignment, Init.
  void make(const std::string& caption, int left, int top, int width, std::uint8_t autoSize,
            std::uint8_t alignment) {
    label = std::make_unique<Label>(parent());
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->Height = 20;
    label->Color = platform::ColorButtonFace;
    MakeFont(label->Font, "MS Sans Serif", 10, 0, 0, 1);
    label->EdgeStyle = 1;
    label->Caption = caption;
    label->SetAutoSize(autoSize);
    label->SetAlignment(alignment);
    label->Init();
  }

  std::unique_ptr<Label> label;
};

TEST_F(LabelTest, ACaptionLabelIsItsTextsSizePlusOne) {
  const std::string caption = ToCp1251("Частота среза фильтра (-3dB)");
  make(caption, 20, 155, 199, 1, 0);
  const platform::Size extent = label->label().measureText(caption);
  EXPECT_EQ(label->Control->geometry(),
            (platform::Rect{20, 155, extent.width + 1, extent.height + 1}));
  EXPECT_EQ(label->Text(), caption);
  EXPECT_FALSE(label->Control->sunkenEdge());
}

TEST_F(LabelTest, AnEmptyAutoSizedLabelIsOnePixel) {
  make("", 20, 20, 100, 1, 0);
  EXPECT_EQ(label->Control->geometry(), (platform::Rect{20, 20, 1, 1}));
}

TEST_F(LabelTest, AResultLabelKeepsItsBoxAndStartsAtZero) {
  make("0", 220, 95, 96, 0, 1);
  EXPECT_EQ(label->Control->geometry(), (platform::Rect{220, 95, 96, 20}));
  EXPECT_EQ(label->Text(), "0");
  TData d;
  MakeText(d, "   159.236");
  start();
  label->inText(d, 0);
  EXPECT_EQ(label->Text(), "   159.236");  // leading blanks stay
  EXPECT_EQ(label->Control->geometry(), (platform::Rect{220, 95, 96, 20}));
  if (auto* headless = dynamic_cast<platform::HeadlessStatic*>(label->Control.get())) {
    EXPECT_EQ(headless->alignment(), platform::TextAlign::Right);
    EXPECT_TRUE(headless->wordWrap());
  }
}

// A result is one word, and the box breaks lines at blanks only: a word wider than the box would
// show cut, and a cut number reads as another number. The label shrinks its font just enough,
// but never below digits 7 pixels high at 96 pixels per inch; a word too wide even then shows its
// head and "…", with its baseline level with the label's own font's, the whole text in the
// tooltip and in the accessible name.
TEST_F(LabelTest, AResultWiderThanItsBoxShrinksToAFloorThenShowsCut) {
  enum Shown { Whole, Shrunk, Cut };
  struct Row {
    std::string text;
    Shown onHeadless;  // on the headless layer's fixed metrics
  };
  const Row rows[] = {
      {"0", Whole},
      {"0.047", Whole},
      {"   159.236", Whole},
      {"0.000007006652", Shrunk},
      {RealToText(1e-100 * 0.001 * 1 / 1e9), Cut},  // 1e-100 Ом with 1 пФ
      {"0.000021019956", Shrunk},
      {"159235668789.809", Shrunk},
      {RealToText(-1.23456789012345e-9), Cut},  // 26 characters
      {"0.001", Whole},
      {"0.5 159235668789.809", Shrunk},  // each word on a line of its own
      {RealToText(-1.7976931348623157e308), Cut},
      {RealToText(-4.9406564584124654e-324), Cut},  // the longest text a real gives
      {"   159.236", Whole},
  };
  ASSERT_GT(rows[11].text.size(), 300u);
  make("0", 220, 95, 96, 0, 1);
  Label reference(parent());
  reference.Width = 96;
  MakeFont(reference.Font, "MS Sans Serif", 10, 0, 0, 1);
  reference.Init();
  const platform::TextMetrics own = reference.label().textMetrics();
  const int fullDigits = reference.label().measureText("0000000000").width;
  const int smallest = (7 * platform::Current().logicalDpiY() + 48) / 96;
  const auto wordsFit = [](const platform::StaticControl& control, const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    while (start != std::string::npos) {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      if (control.measureText(text.substr(start, end - start)).width > 96) return false;
      start = text.find_first_not_of(' ', end);
    }
    return true;
  };
  start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.substr(0, 40));
    TData d;
    MakeText(d, row.text);
    label->inText(d, 0);
    EXPECT_EQ(label->Text(), row.text);
    const platform::StaticControl& shown = label->label();
    const platform::TextMetrics metrics = shown.textMetrics();
    EXPECT_GE(metrics.digitHeight, smallest);
    // The first line's baseline stays where the label's own font puts it.
    const platform::Rect box = label->Control->geometry();
    EXPECT_EQ(box.top + metrics.ascent, 95 + own.ascent);
    EXPECT_EQ(box.top + box.height, 95 + 20);
    EXPECT_EQ(box.left, 220);
    EXPECT_EQ(box.width, 96);
    const int digits = shown.measureText("0000000000").width;
    if (wordsFit(reference.label(), row.text)) {
      EXPECT_FALSE(label->Cut());
      EXPECT_EQ(shown.text(), row.text);
      EXPECT_EQ(digits, fullDigits);
    } else if (!label->Cut()) {
      EXPECT_EQ(shown.text(), row.text);
      EXPECT_TRUE(wordsFit(shown, row.text));
      EXPECT_LT(digits, fullDigits);
    } else {
      // The longest head that fits with the ellipsis, in a font one pixel above the floor's
      // limit: a text is cut only when it must be.
      const std::string text = shown.text();
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text.back(), '\x85');
      const std::string head = text.substr(0, text.size() - 1);
      EXPECT_EQ(row.text.compare(0, head.size(), head), 0);
      EXPECT_LE(shown.measureText(text).width, 96);
      EXPECT_GT(shown.measureText(row.text.substr(0, head.size() + 1) + '\x85').width, 96);
      EXPECT_FALSE(wordsFit(shown, row.text));
    }
    EXPECT_EQ(label->Control->accessibleName(), label->Cut() ? row.text : "");
    if (auto* headless = dynamic_cast<platform::HeadlessStatic*>(label->Control.get())) {
      EXPECT_EQ(headless->toolTip(), label->Cut() ? row.text : "");
      EXPECT_EQ(label->Cut(), row.onHeadless == Cut);
      const int h = -headless->font().height;
      if (row.onHeadless == Whole) {
        EXPECT_EQ(h, 13);
      }
      // Just enough: one pixel more and the widest word would not fit.
      if (row.onHeadless == Shrunk) {
        const std::size_t widest = row.text == "0.5 159235668789.809" ? 16 : row.text.size();
        EXPECT_LE(static_cast<int>(widest) * ((h + 1) / 2), 96);
        EXPECT_GT(static_cast<int>(widest) * ((h + 2) / 2), 96);
      }
      // Characters 10 pixels high have digits of 7: the floor at 96 pixels per inch.
      if (row.onHeadless == Cut) {
        EXPECT_EQ(h, 10);
        EXPECT_EQ(shown.text().size(), 19u);  // 18 characters and the ellipsis, 5 pixels each
      }
    }
  }
}

// The floor follows the screen: digits 7 pixels high at 96 pixels per inch, 11 at 144. Only the
// headless layer lets a test choose the screen.
TEST_F(LabelTest, TheSmallestFontScalesWithTheScreensPixelsPerInch) {
  platform::HeadlessWindowSystem* headless = test::TheBackend().headless;
  if (headless == nullptr) GTEST_SKIP() << "the screen's pixels per inch are the system's";
  struct Row {
    int dpi;
    int smallestDigits;
  };
  const Row rows[] = {{96, 7}, {120, 9}, {144, 11}, {192, 14}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dpi);
    headless->setLogicalDpiY(row.dpi);
    ForgetScreenDpiForTests();
    make("0", 220, 95, 96, 0, 1);
    TData d;
    MakeText(d, RealToText(-1.23456789012345e-9));
    label->inText(d, 0);
    ASSERT_TRUE(label->Cut());
    const auto* control = dynamic_cast<platform::HeadlessStatic*>(label->Control.get());
    ASSERT_NE(control, nullptr);
    // The smallest font whose digits reach the floor: one pixel less would not.
    const int h = -control->font().height;
    EXPECT_GE((7 * h + 5) / 10, row.smallestDigits);
    EXPECT_LT((7 * (h - 1) + 5) / 10, row.smallestDigits);
    label.reset();
  }
  headless->setLogicalDpiY(96);
  ForgetScreenDpiForTests();
}

// Screen readers hear the frame the program gives with the whole text, cut or not, updated with
// every text.
TEST_F(LabelTest, TheSpokenFrameSurroundsTheWholeText) {
  make("0", 220, 95, 96, 0, 1);
  const std::string before = ToCp1251("Заряд конденсатора до 63%: ");
  const std::string after = ToCp1251(" сек");
  label->SetSpokenFrame(before, after);
  EXPECT_EQ(label->Control->accessibleName(), before + "0" + after);
  start();
  for (const std::string& text :
       {std::string("0.047"), RealToText(-4.9406564584124654e-324), std::string("0.001")}) {
    TData d;
    MakeText(d, text);
    label->inText(d, 0);
    EXPECT_EQ(label->Control->accessibleName(), before + text + after);
  }
  label->SetSpokenFrame("", "");
  EXPECT_EQ(label->Control->accessibleName(), "");
}

// A producer with a variable point, as the formula that feeds a result label.
struct Producer {
  double result = 0.001;
  void varResult(TData& d, std::uint16_t) { MakeReal(d, result); }
};

TEST_F(LabelTest, ALinkedLabelShowsWhatItPullsNotWhatComesIn) {
  make("0", 220, 95, 96, 0, 1);
  Producer producer;
  label->getText = MakeLink<&Producer::varResult>(0, &producer);
  start();
  TData values[4];
  MakeInt(values[1], 5);
  MakeText(values[2], "abc");
  MakeReal(values[3], 7.5);
  for (TData& value : values) {
    label->inText(value, 0);
    EXPECT_EQ(label->Text(), "0.001");
  }
  producer.result = 0.003;
  TData none;
  label->inText(none, 0);
  EXPECT_EQ(label->Text(), "0.003");
}

TEST_F(LabelTest, AnUnlinkedLabelShowsTheIncomingValue) {
  make("0", 220, 95, 96, 0, 1);
  start();
  struct Case {
    TData value;
    const char* shown;
  };
  Case cases[4];
  cases[0].shown = "";
  MakeInt(cases[1].value, 7);
  cases[1].shown = "7";
  MakeReal(cases[2].value, 0.3);
  cases[2].shown = "0.3";
  MakeText(cases[3].value, "text");
  cases[3].shown = "text";
  for (Case& c : cases) {
    label->inText(c.value, 0);
    EXPECT_EQ(label->Text(), c.shown);
  }
}

TEST_F(LabelTest, ACaptionLabelRefitsWhenItsTextChanges) {
  make(ToCp1251("сек"), 320, 95, 26, 1, 0);
  start();
  TData d;
  MakeText(d, ToCp1251("секунд"));
  label->inText(d, 0);
  const platform::Size extent = label->label().measureText(ToCp1251("секунд"));
  EXPECT_EQ(label->Control->geometry().width, extent.width + 1);
}

// An italic text leans out of its box, so one blank more is measured; an empty one is 1 x 1.
TEST_F(LabelTest, AnItalicCaptionIsMeasuredWithOneBlankMore) {
  label = std::make_unique<Label>(parent());
  label->Left = 20;
  label->Top = 20;
  MakeFont(label->Font, "MS Sans Serif", 10, 2, 0, 1);
  label->SetAutoSize(1);
  label->SetAlignment(0);
  label->Init();
  EXPECT_EQ(label->Control->geometry(), (platform::Rect{20, 20, 1, 1}));
  TData d;
  MakeText(d, "ab");
  label->inText(d, 0);
  const platform::Size extent = label->label().measureText("ab ");
  EXPECT_GT(extent.width, label->label().measureText("ab").width);
  EXPECT_EQ(label->Control->geometry(),
            (platform::Rect{20, 20, extent.width + 1, extent.height + 1}));
}

}  // namespace
}  // namespace rcf::test
