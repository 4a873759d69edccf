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
// show cut, and a cut number reads as another number. The label shrinks its font just enough.
TEST_F(LabelTest, AResultWiderThanItsBoxShowsWholeInASmallerFont) {
  struct Row {
    std::string text;
    bool shrinks;  // on the headless layer's fixed metrics
  };
  const Row rows[] = {
      {"0", false},
      {"0.047", false},
      {"   159.236", false},
      {"0.000007006652", true},
      {"0.000021019956", true},
      {"159235668789.809", true},
      {RealToText(-1.23456789012345e-9), true},  // 26 characters
      {"0.5 159235668789.809", true},            // each word on a line of its own
  };
  make("0", 220, 95, 96, 0, 1);
  Label reference(parent());
  reference.Width = 96;
  MakeFont(reference.Font, "MS Sans Serif", 10, 0, 0, 1);
  reference.Init();
  const int fullDigits = reference.label().measureText("0000000000").width;
  start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    TData d;
    MakeText(d, row.text);
    label->inText(d, 0);
    EXPECT_EQ(label->Text(), row.text);
    EXPECT_EQ(label->Control->geometry(), (platform::Rect{220, 95, 96, 20}));
    // Every word fits the box in the font shown; a text that fits in the label's own font keeps
    // it, any other shows smaller.
    bool fitsInOwnFont = true;
    std::size_t start = row.text.find_first_not_of(' ');
    while (start != std::string::npos) {
      const std::size_t end = std::min(row.text.find(' ', start), row.text.size());
      const std::string word = row.text.substr(start, end - start);
      EXPECT_LE(label->label().measureText(word).width, 96) << word;
      fitsInOwnFont = fitsInOwnFont && reference.label().measureText(word).width <= 96;
      start = row.text.find_first_not_of(' ', end);
    }
    const int digits = label->label().measureText("0000000000").width;
    if (fitsInOwnFont) {
      EXPECT_EQ(digits, fullDigits);
    } else {
      EXPECT_LT(digits, fullDigits);
    }
    if (auto* headless = dynamic_cast<platform::HeadlessStatic*>(label->Control.get())) {
      // Just enough: one pixel more and the widest word would not fit.
      EXPECT_EQ(row.shrinks, !fitsInOwnFont);
      const int h = -headless->font().height;
      const std::size_t widest = row.text == "0.5 159235668789.809" ? 16 : row.text.size();
      EXPECT_LE(static_cast<int>(widest) * ((h + 1) / 2), 96);
      if (row.shrinks) {
        EXPECT_GT(static_cast<int>(widest) * ((h + 2) / 2), 96);
      }
    }
  }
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
