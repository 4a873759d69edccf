// The number box on a real edit control: what typing, pasting and deleting leave in it, what it
// fires, what it answers, and where the caret goes when a change is undone.
#include "ui/EditBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "runtime/NumberText.h"
#include "tests/ui/UiFixture.h"

namespace rcf::test {
namespace {

using platform::Key;

TEST(NumberFormTest, AcceptsNumbersOnly) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"1", true},     {"-1", true},   {"+5", true},     {".5", true},    {"5.", true},
      {"-.5", true},   {"1e3", true},  {"1e-3", true},   {"1e+3", true},  {"5 ", true},
      {"5\t", true},   {"1 e5", true}, {"1e 5", true},   {"1e- 5", true}, {"0.25e 2", true},
      {"", false},     {"-", false},   {".", false},     {"-.", false},   {"1e", false},
      {"1e-", false},  {" 5", false},  {"--5", false},   {"5-", false},   {"0x10", false},
      {"1e5 ", false}, {"4,7", false}, {"1.2.3", false}, {"e5", false},   {"1ee5", false},
      {"1e5.", false}, {"1 2", false}, {"+-1", false},   {"1E3", false},  {"\xB9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberForm(c.text), c.number) << '"' << c.text << '"';
}

class EditBoxTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    box = std::make_unique<EditBox>(parent());
    box->Left = 210;
    box->Top = 20;
    box->Width = 65;
    box->Height = 20;
    box->Color = platform::ColorWindow;
    MakeFont(box->Font, "MS Sans Serif", 8, 0, 0, 1);
    box->EdgeStyle = 0;
    box->Text = "1";
    box->Alignment = 1;
    box->Init();
    box->outChange = changes.link();
    start();
    TData ignored;
    box->inSetFocus(ignored, 0);
    user().settle();
  }
  void TearDown() override {
    box.reset();
    WindowFixture::TearDown();
  }

  platform::EditControl& edit() { return box->edit(); }
  void selectAll() { edit().setSelection(0, static_cast<int>(edit().text().size())); }
  // The box's answer to a pull: the real, or NaN for null.
  double pulled() {
    TData d;
    MakeText(d, "stale");
    box->varText(d, 0);
    return IsNull(d) ? std::nan("") : d.RealValue;
  }

  std::unique_ptr<EditBox> box;
  Recorder changes;
};

TEST_F(EditBoxTest, StartsWithItsTextFiresNothingAndReadsOne) {
  EXPECT_EQ(edit().text(), "1");
  EXPECT_EQ(box->LastText, "1");
  EXPECT_EQ(box->NotifyEnabled, 1);
  EXPECT_TRUE(changes.fired.empty());
  EXPECT_EQ(pulled(), 1.0);
  EXPECT_TRUE(edit().hasFocus());
  EXPECT_TRUE(changes.fired.empty());
}

// Each row: keys typed over the whole text, the text left, the reals fired on the way.
struct TypedCase {
  const char* keys;
  const char* text;
  std::vector<double> fired;
};

TEST_F(EditBoxTest, TypedKeysAreKeptOrUndoneOneByOne) {
  const TypedCase cases[] = {
      {"4,7", "47", {4, 47}},     // the comma is undone, the caret stays after the 4
      {"1E3", "1E3", {1, 1000}},  // "1E" is the beginning of a number: nothing fired
      {"+5", "+5", {5}},
      {".5", ".5", {0.5}},
      {"5.", "5.", {5, 5}},
      {"5 ", "5 ", {5, 5}},
      {"1e 5", "1e 5", {1, 1}},  // a blank before the exponent digits makes the exponent 0
      {"-", "-", {}},
      {"1e", "1e", {1}},
      {"2e+", "2e+", {2}},
      {"12a3", "123", {1, 12, 123}},
      {"1..5", "1.5", {1, 1, 1.5}},
      {"-1e2", "-1e2", {-1, -100}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.keys);
    selectAll();
    changes.fired.clear();
    user().typeText(edit(), c.keys);
    EXPECT_EQ(edit().text(), c.text);
    EXPECT_EQ(changes.reals(), c.fired);
  }
}

TEST_F(EditBoxTest, TheBeginningOfANumberStaysAndReadsNullUntilItIsOne) {
  selectAll();
  user().typeText(edit(), "1e");
  changes.fired.clear();
  EXPECT_TRUE(std::isnan(pulled()));
  EXPECT_EQ(edit().text(), "1e");
  user().typeText(edit(), "3");
  EXPECT_EQ(changes.reals(), std::vector<double>{1000});
  EXPECT_EQ(pulled(), 1000.0);
}

// Each row: a text pasted over the whole of "1", the text left, the reals fired.
struct PastedCase {
  std::string pasted;
  std::string text;
  std::vector<double> fired;
};

TEST_F(EditBoxTest, APasteIsKeptWhenItIsANumberAndUndoneOtherwise) {
  const PastedCase cases[] = {
      {"4,7", "1", {}},
      {" 5", "1", {}},
      {"--5", "1", {}},
      {"5-", "1", {}},
      {"0x10", "1", {}},
      {"1e5 ", "1", {}},
      {"1e400", "1", {}},  // beyond the doubles: refused like any other text that is no number
      {ToCp1251("5 кОм"), "1", {}},
      {std::string(40000, 'x'), "1", {}},
      {std::string(40000, '9'), "1", {}},  // cut at the control's limit, and still too large
      {"1E3", "1E3", {1000}},
      {"-2.5", "-2.5", {-2.5}},
      {"1e-400", "1e-400", {0}},
      {"-", "-", {}},
      {std::string(300, '0') + "7", std::string(300, '0') + "7", {7}},
  };
  for (const PastedCase& c : cases) {
    SCOPED_TRACE(c.pasted.substr(0, 20));
    edit().setText("1");
    box->LastText = "1";
    selectAll();
    changes.fired.clear();
    user().paste(edit(), c.pasted);
    EXPECT_EQ(edit().text(), c.text);
    EXPECT_EQ(changes.reals(), c.fired);
  }
}

TEST_F(EditBoxTest, AnEmptiedBoxShowsZeroAndFiresNothing) {
  selectAll();
  user().typeText(edit(), "25");
  changes.fired.clear();
  user().pressKey(edit(), Key::Backspace);
  EXPECT_EQ(changes.reals(), std::vector<double>{2});
  user().pressKey(edit(), Key::Backspace);
  EXPECT_EQ(edit().text(), "0");
  EXPECT_EQ(box->LastText, "0");
  EXPECT_EQ(changes.reals(), std::vector<double>{2});
  EXPECT_EQ(pulled(), 0.0);
  // The 0 is selected: the next key replaces it.
  EXPECT_EQ(edit().selectionStart(), 0);
  EXPECT_EQ(edit().selectionEnd(), 1);
  user().typeText(edit(), "7");
  EXPECT_EQ(edit().text(), "7");
  EXPECT_EQ(changes.reals(), (std::vector<double>{2, 7}));
  user().pressKey(edit(), Key::Backspace);
  EXPECT_EQ(edit().text(), "0");
  EXPECT_EQ(edit().selectionStart(), 0);
  EXPECT_EQ(edit().selectionEnd(), 1);
  user().pressKey(edit(), Key::Backspace);  // the selected 0 goes, and comes back selected
  EXPECT_EQ(edit().text(), "0");
  EXPECT_EQ(edit().selectionStart(), 0);
  EXPECT_EQ(edit().selectionEnd(), 1);
  EXPECT_EQ(changes.reals(), (std::vector<double>{2, 7}));
}

TEST_F(EditBoxTest, AnUndoneKeyPutsTheCaretBackWhereTheLastGoodTextHadIt) {
  selectAll();
  user().typeText(edit(), "15");
  user().pressKey(edit(), Key::Left);
  user().typeText(edit(), "2");  // "125", accepted with the caret after the 2
  ASSERT_EQ(edit().text(), "125");
  EXPECT_EQ(box->LastCaret, 2);
  user().typeText(edit(), ",");
  EXPECT_EQ(edit().text(), "125");
  EXPECT_EQ(edit().selectionStart(), 2);
  EXPECT_EQ(edit().selectionEnd(), 2);
  user().typeText(edit(), "0");
  EXPECT_EQ(edit().text(), "1205");
  EXPECT_EQ(changes.reals().back(), 1205);
}

TEST_F(EditBoxTest, APullCorrectsTheTextButFiresNothing) {
  edit().setText("1");
  changes.fired.clear();
  box->NotifyEnabled = 0;  // as after the box's own change: the next report stays silent
  edit().setText("abc");
  EXPECT_EQ(edit().text(), "abc");
  EXPECT_TRUE(std::isnan(pulled()));
  EXPECT_EQ(edit().text(), "1");
  EXPECT_TRUE(changes.fired.empty());
  EXPECT_EQ(box->NotifyEnabled, 1);
}

TEST_F(EditBoxTest, ZeroPointThreeFiresTheDoubleJustAboveIt) {
  selectAll();
  user().typeText(edit(), "0.3");
  ASSERT_FALSE(changes.fired.empty());
  const double last = changes.fired.back().front().RealValue;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &last, sizeof bits);
  EXPECT_EQ(bits, 0x3FD3333333333334u);
  EXPECT_EQ(changes.fired.back().front().Kind, KindReal);
}

// Whatever the user does, the box holds a number or the beginning of one.
TEST_F(EditBoxTest, AnySequenceOfKeysAndPastesLeavesANumberOrItsBeginning) {
  std::mt19937 random(20240601);
  const std::string keys = ToCp1251("0123456789+-.,eE x\tжЖ");
  const Key moves[] = {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End};
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int step = 0; step < 400; ++step) {
    switch (pick(4)) {
      case 0:
      case 1:
        user().typeText(edit(), std::string(1, keys[pick(keys.size())]));
        break;
      case 2:
        user().pressKey(edit(), moves[pick(std::size(moves))],
                        pick(2) == 0 ? platform::NoModifier : platform::ShiftModifier);
        break;
      default: {
        std::string text;
        for (std::size_t n = pick(8); n > 0; --n) text += keys[pick(keys.size())];
        user().paste(edit(), text);
      }
    }
    const std::string lowered = LowerAscii(edit().text());
    ASSERT_TRUE(NumberForm(lowered) || NumberForm(lowered + "0"))
        << "step " << step << ": \"" << edit().text() << '"';
  }
  for (const auto& chain : changes.fired) EXPECT_EQ(chain.front().Kind, KindReal);
}

// Each row: a text put into the box behind its back, what a pull answers (NaN: null), the text
// and the last good text left after the pull.
struct PullCase {
  const char* put;
  double answer;
  const char* text;
  const char* last;
};

TEST_F(EditBoxTest, APullReadsTheTextAnewAndCorrectsItSilently) {
  const PullCase cases[] = {
      {"2.5", 2.5, "2.5", "2.5"},      {"-", std::nan(""), "-", "2.5"},
      {"", std::nan(""), "0", "0"},    {"abc", std::nan(""), "0", "0"},
      {"1e", std::nan(""), "1e", "0"}, {"1e400", std::nan(""), "0", "0"},
      {"7 ", 7, "7 ", "7 "},
  };
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.put);
    box->NotifyEnabled = 0;
    edit().setText(c.put);
    ASSERT_EQ(box->NotifyEnabled, 1);
    changes.fired.clear();
    const double answer = pulled();
    if (std::isnan(c.answer)) {
      EXPECT_TRUE(std::isnan(answer));
    } else {
      EXPECT_EQ(answer, c.answer);
    }
    EXPECT_EQ(edit().text(), c.text);
    EXPECT_EQ(box->LastText, c.last);
    EXPECT_EQ(box->NotifyEnabled, 1);
    EXPECT_TRUE(changes.fired.empty());
  }
}

// The same text read again, right after or after others, answers its own value and records the
// text and caret as a first reading does; a capital exponent reads like a small one.
TEST_F(EditBoxTest, ATextReadAgainAnswersAndRecordsAsTheFirstTime) {
  struct Case {
    const char* put;
    int caret;
    double answer;
  };
  const Case cases[] = {{"12", 2, 12},   {"12", 0, 12},   {"1", 1, 1},     {"12", 1, 12},
                        {"1E2", 3, 100}, {"1e2", 3, 100}, {"1E2", 0, 100}, {"-0.5", 2, -0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    box->NotifyEnabled = 0;
    edit().setText(c.put);
    edit().setSelection(c.caret, c.caret);
    box->LastText = "stale";
    box->LastCaret = -1;
    EXPECT_EQ(pulled(), c.answer);
    EXPECT_EQ(pulled(), c.answer);
    EXPECT_EQ(box->LastText, c.put);
    EXPECT_EQ(box->LastCaret, c.caret);
  }
}

}  // namespace
}  // namespace rcf::test
