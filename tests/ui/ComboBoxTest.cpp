// The unit list on a real combo box: items from a text, selection by the scheme, the user's
// choice, and the index it answers.
#include "ui/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "tests/ui/UiFixture.h"

namespace rcf::test {
namespace {

// Holds one editable list, made but not started: the tests call start() themselves, so behaviour
// before the start can be tested too.
class ComboBoxTest : public WindowFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first because make needs its parent().
    WindowFixture::SetUp();
    unitR = make(ToCp1251("Ом\r\nкОм\r\nМОм"), ToCp1251("Ом"), 1);
  }
  void TearDown() override {
    // The list goes before the window it was made in.
    unitR.reset();
    WindowFixture::TearDown();
  }

  // Lists made here share the same two recorders, so a test with a second list must keep the first
  // one's events out of the way.
  std::unique_ptr<ComboBox> make(const std::string& strings, const std::string& text,
                                 std::uint8_t editable) {
    auto list = std::make_unique<ComboBox>(parent());
    list->Left = 290;
    list->Top = 20;
    list->Width = 55;
    list->Height = 21;
    list->Color = platform::ColorWindow;
    MakeFont(list->Font, "MS Sans Serif", 8, 0, 0, 1);
    list->EdgeStyle = 1;
    list->Strings = strings;
    list->Text = text;
    list->Editable = editable;
    list->DropDownCount = 3;
    // The properties are set before Init and the recorders linked after it, so nothing fired
    // during Init would be recorded.
    list->Init();
    list->outChange = changes.link();
    list->outSelect = selects.link();
    return list;
  }

  // Asks the way a scheme's pull does; -1 means that nothing is selected.
  std::int32_t index(ComboBox& list) {
    TData d;
    list.varIndex(d, 2);
    EXPECT_EQ(d.Kind, KindInt);
    return d.IntValue;
  }

  // A fired value as integers: the index, then the chained data value if there is one.
  static std::vector<std::int32_t> ints(const std::vector<TData>& chain) {
    std::vector<std::int32_t> out;
    // Reads IntValue whatever the kind, so tests that care about the kind check it separately.
    for (const TData& v : chain) out.push_back(v.IntValue);
    return out;
  }

  std::unique_ptr<ComboBox> unitR;
  // Hears the user's choices, while selects hears the selections made through inSelect; many tests
  // check that the other one stayed silent.
  Recorder changes;
  Recorder selects;
};

// The text equals the first item, yet the index is -1: setting the text does not select anything.
TEST_F(ComboBoxTest, StartsWithItsItemsItsTextAndNoSelection) {
  start();
  platform::ComboBoxControl& c = unitR->list();
  ASSERT_EQ(c.itemCount(), 3);
  EXPECT_EQ(c.itemText(0), ToCp1251("Ом"));
  EXPECT_EQ(c.itemText(1), ToCp1251("кОм"));
  EXPECT_EQ(c.itemText(2), ToCp1251("МОм"));
  EXPECT_EQ(c.editText(), ToCp1251("Ом"));
  EXPECT_EQ(index(*unitR), -1);
  EXPECT_TRUE(changes.fired.empty());
  EXPECT_TRUE(selects.fired.empty());
}

// A carriage return ends a line and swallows a line feed right after it, while a line feed alone
// is ordinary text, so "b\nc" stays one item. An empty line in the middle does count as an item.
TEST_F(ComboBoxTest, LinesEndAtCarriageReturnsAndALastEmptyLineIsNoItem) {
  auto list = make("a\r\nb\rc\r\n", "", 1);
  EXPECT_EQ(list->list().itemCount(), 3);
  EXPECT_EQ(list->list().itemText(2), "c");
  // Replaces the old items: the count is 3 afterwards, not 6.
  list->SetItems("a\r\n\r\nb\nc");
  ASSERT_EQ(list->list().itemCount(), 3);
  EXPECT_EQ(list->list().itemText(1), "");
  EXPECT_EQ(list->list().itemText(2), "b\nc");
}

struct SelectCase {
  TData value;
  std::int32_t index;
  std::vector<std::int32_t> fired;  // outSelect: the index, then the chained data value
};

TData Int(std::int32_t v) {
  TData d;
  MakeInt(d, v);
  return d;
}
TData Real(double x) {
  TData d;
  MakeReal(d, x);
  return d;
}
TData Text(const char* s) {
  TData d;
  MakeText(d, s);
  return d;
}

// An index outside 0 to 2 clears the selection and fires -1 with no data value chained. Reals are
// rounded, with halves going to the even number: 1.5 gives 2 and 0.5 gives 0. Null counts as 0,
// and the text "2" as 2.
TEST_F(ComboBoxTest, InSelectSelectsByIndexAndAnswersThroughOutSelectOnly) {
  start();
  const SelectCase cases[] = {
      {Int(1), 1, {1, 0}},    {Int(3), -1, {-1}},   {Int(-5), -1, {-1}},    {Real(1.5), 2, {2, 0}},
      {Real(0.5), 0, {0, 0}}, {TData{}, 0, {0, 0}}, {Text("2"), 2, {2, 0}},
  };
  const char* shown[] = {"Ом", "кОм", "МОм"};
  // The rows run on one list without a reset, which also shows that selecting what is already
  // selected still fires: -5 follows 3 with the index at -1 both times.
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.index);
    selects.fired.clear();
    TData value = c.value;
    unitR->inSelect(value, 6);
    user().settle();
    EXPECT_EQ(index(*unitR), c.index);
    ASSERT_EQ(selects.fired.size(), 1u);
    EXPECT_EQ(ints(selects.fired[0]), c.fired);
    EXPECT_EQ(selects.fired[0].front().Kind, KindInt);
    // The test for a negative index also guards the array, which has no element for -1.
    EXPECT_EQ(unitR->list().editText(), c.index < 0 ? "" : ToCp1251(shown[c.index]));
  }
  EXPECT_TRUE(changes.fired.empty());
}

TEST_F(ComboBoxTest, TheUsersChoiceFiresOutChangeOnce) {
  start();
  TData one = Int(1);
  // Starts from item 1, so that choosing item 2 is a real change; the fire this causes is cleared
  // before the user acts.
  unitR->inSelect(one, 6);
  selects.fired.clear();
  user().chooseItem(unitR->list(), 2);
  ASSERT_EQ(changes.fired.size(), 1u);
  EXPECT_EQ(ints(changes.fired[0]), (std::vector<std::int32_t>{2, 0}));
  EXPECT_EQ(index(*unitR), 2);
  EXPECT_EQ(unitR->list().editText(), ToCp1251("МОм"));
  EXPECT_TRUE(selects.fired.empty());
}

// There is no start() here: the selection takes effect, but its event is held back.
TEST_F(ComboBoxTest, BeforeStartNothingIsFired) {
  TData one = Int(1);
  unitR->inSelect(one, 6);
  EXPECT_EQ(index(*unitR), 1);
  EXPECT_TRUE(selects.fired.empty());
}

TEST_F(ComboBoxTest, APickOnlyListSelectsItsFirstItemAndCanCarryTheItemText) {
  // Leaving the other list's field would select its "Ом", a choice of its own.
  unitR->outChange = {};
  auto list = make(ToCp1251("мкФ\r\nнФ\r\nпФ"), "", 0);
  EXPECT_EQ(index(*list), 0);
  // With this mode the first fired value is the item's text in place of its index, for both
  // events.
  list->OutputMode = 1;
  start();
  TData two = Int(2);
  list->inSelect(two, 6);
  ASSERT_EQ(selects.fired.size(), 1u);
  EXPECT_EQ(selects.fired[0].front().Kind, KindStr);
  EXPECT_EQ(selects.fired[0].front().StrValue, ToCp1251("пФ"));
  user().chooseItem(list->list(), 0);
  ASSERT_EQ(changes.fired.size(), 1u);
  EXPECT_EQ(changes.fired[0].front().StrValue, ToCp1251("мкФ"));
}

TEST_F(ComboBoxTest, TypingIntoTheFieldFiresTheTextEventOnly) {
  Recorder texts;
  unitR->outText = texts.link();
  start();
  TData zero = Int(0);
  unitR->inSelect(zero, 6);
  selects.fired.clear();
  unitR->list().setFocus();
  // Moves the caret behind the text, so the x is appended and replaces nothing.
  user().pressKey(unitR->list(), platform::Key::End);
  user().typeText(unitR->list(), "x");
  ASSERT_EQ(texts.fired.size(), 1u);
  EXPECT_EQ(texts.fired[0].front().StrValue, ToCp1251("Омx"));
  EXPECT_TRUE(changes.fired.empty());
  // The index stays although the text no longer matches the item.
  EXPECT_EQ(index(*unitR), 0);
}

TEST_F(ComboBoxTest, BothEventsChainTheItemsDataValue) {
  start();
  unitR->list().setItemData(1, 7);
  TData one = Int(1);
  unitR->inSelect(one, 6);
  ASSERT_EQ(selects.fired.size(), 1u);
  EXPECT_EQ(ints(selects.fired[0]), (std::vector<std::int32_t>{1, 7}));
  // Item 1 is still selected from inSelect, so the user goes to item 0 first and then back to item
  // 1 with its 7.
  user().chooseItem(unitR->list(), 0);
  user().chooseItem(unitR->list(), 1);
  ASSERT_EQ(changes.fired.size(), 2u);
  EXPECT_EQ(ints(changes.fired[0]), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(ints(changes.fired[1]), (std::vector<std::int32_t>{1, 7}));
  EXPECT_EQ(changes.fired[1][1].Kind, KindInt);
}

// The selection goes 0, 1, 2, 1, with one outChange for each key; the single outSelect comes from
// the inSelect at the beginning.
TEST_F(ComboBoxTest, ArrowKeysAreChoicesToo) {
  start();
  TData zero = Int(0);
  unitR->inSelect(zero, 6);
  unitR->list().setFocus();
  user().settle();
  user().pressKey(unitR->list(), platform::Key::Down);
  user().settle();
  user().pressKey(unitR->list(), platform::Key::Down);
  user().settle();
  user().pressKey(unitR->list(), platform::Key::Up);
  user().settle();
  ASSERT_EQ(changes.fired.size(), 3u);
  EXPECT_EQ(ints(changes.fired[0]), (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(ints(changes.fired[1]), (std::vector<std::int32_t>{2, 0}));
  EXPECT_EQ(ints(changes.fired[2]), (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(unitR->list().editText(), ToCp1251("кОм"));
  EXPECT_EQ(selects.fired.size(), 1u);
}

}  // namespace
}  // namespace rcf::test
