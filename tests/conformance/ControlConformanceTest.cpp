// What the elements rely on from the window layer, checked the same way on every backend:
// notification order and count, caret and selection, corrections from inside a report, list
// choices, focus and Tab, the window's close and size, timers and the modal box.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include <memory>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Picture.h"
#include "platform/UserInput.h"
#include "platform/WindowSystem.h"
#include "tests/conformance/Backend.h"

namespace rcf::platform {
namespace {

// One shown, active window with an owner, as the program has it.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = sys().createApplicationWindow();
    window = sys().createWindow(app.get());
    window->setGeometry({100, 100, 375, 240});
    window->setFrameStyle({.minimiseButton = true, .maximiseButton = false, .sizable = true});
  }
  void TearDown() override { user().whileMessageBoxOpen(nullptr); }

  static WindowSystem& sys() { return *test::TheBackend().system; }
  static UserInput& user() { return *test::TheBackend().user; }

  void show() {
    window->setVisible(true);
    ASSERT_TRUE(user().activate(*window));
  }

  std::unique_ptr<EditControl> edit(Rect at = {10, 10, 80, 20}) {
    auto e = sys().createEdit(*window);
    e->setGeometry(at);
    e->setVisible(true);
    return e;
  }

  std::unique_ptr<ComboBoxControl> list(bool editable, Rect at = {10, 40, 80, 21}) {
    auto c = sys().createComboBox(*window, editable);
    c->setGeometry(at);
    c->setVisible(true);
    return c;
  }

  // One control of each kind the elements use: an edit, both lists, a static text and, where the
  // backend has them, a button and a table.
  std::vector<std::unique_ptr<Control>> everyKind() {
    std::vector<std::unique_ptr<Control>> controls;
    controls.push_back(edit());
    controls.push_back(list(true));
    controls.push_back(list(false, {10, 70, 80, 21}));
    controls.push_back(sys().createStatic(*window));
    if (auto button = sys().createButton(*window)) controls.push_back(std::move(button));
    if (auto table = sys().createTable(*window)) controls.push_back(std::move(table));
    return controls;
  }

  std::unique_ptr<ApplicationWindow> app;
  std::unique_ptr<Window> window;
};

// What an edit control reports: the text and caret seen inside each report.
struct Report {
  std::string text;
  int caret;
  bool operator==(const Report&) const = default;
};

class EditTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    box = edit();
    box->setOnChange([this] { reports.push_back({box->text(), box->selectionStart()}); });
    show();
    box->setFocus();
    user().settle();
  }
  void TearDown() override {
    box.reset();
    ControlTest::TearDown();
  }
  // Puts a text in without counting its report.
  void start(std::string_view text, int selStart, int selEnd) {
    box->setText(text);
    box->setSelection(selStart, selEnd);
    reports.clear();
  }

  std::unique_ptr<EditControl> box;
  std::vector<Report> reports;
};

TEST_F(EditTest, EachTypedKeyIsReportedOnceWithTheCaretAfterIt) {
  user().typeText(*box, "12");
  EXPECT_EQ(reports, (std::vector<Report>{{"1", 1}, {"12", 2}}));
  EXPECT_EQ(box->text(), "12");
}

TEST_F(EditTest, TextIsComparesTheWholeText) {
  box->setText("1\xEC\xEA\xD4");  // Windows-1251 bytes, as every text inside the program
  EXPECT_TRUE(box->textIs("1\xEC\xEA\xD4"));
  for (const char* other : {"1\xEC\xEA", "1\xEC\xEA\xD4 ", "1\xEC\xEA\xF4", ""}) {
    EXPECT_FALSE(box->textIs(other)) << other;
  }
}

TEST_F(EditTest, SettingTheTextReportsOnceEvenWhenItStaysTheSameAndPutsTheCaretAtTheEnd) {
  box->setText("25");
  box->setText("25");
  EXPECT_EQ(reports, (std::vector<Report>{{"25", 2}, {"25", 2}}));
  EXPECT_EQ(box->selectionStart(), 2);
  EXPECT_EQ(box->selectionEnd(), 2);
}

TEST_F(EditTest, SelectionIsSetAndReadInCharacters) {
  start(ToCp1251("кОм1"), 1, 3);
  EXPECT_EQ(box->selectionStart(), 1);
  EXPECT_EQ(box->selectionEnd(), 3);
  box->setSelection(2, 2);
  EXPECT_EQ(box->selectionStart(), 2);
  EXPECT_EQ(box->selectionEnd(), 2);
  EXPECT_TRUE(reports.empty());
}

struct KeyCase {
  const char* text;
  int selStart, selEnd;
  Key key;
  unsigned modifiers;
  const char* expectText;
  int expectStart, expectEnd;
  int expectReports;
};

TEST_F(EditTest, EditingKeysChangeTextAndSelectionAsARealControlDoes) {
  const KeyCase cases[] = {
      {"123", 3, 3, Key::Backspace, NoModifier, "12", 2, 2, 1},
      {"123", 0, 0, Key::Backspace, NoModifier, "123", 0, 0, 0},
      {"123", 1, 3, Key::Backspace, NoModifier, "1", 1, 1, 1},
      {"123", 0, 0, Key::Delete, NoModifier, "23", 0, 0, 1},
      {"123", 3, 3, Key::Delete, NoModifier, "123", 3, 3, 0},
      {"123", 0, 2, Key::Delete, NoModifier, "3", 0, 0, 1},
      {"123", 3, 3, Key::Home, NoModifier, "123", 0, 0, 0},
      {"123", 0, 0, Key::End, NoModifier, "123", 3, 3, 0},
      {"123", 2, 2, Key::Left, NoModifier, "123", 1, 1, 0},
      {"123", 1, 1, Key::Right, NoModifier, "123", 2, 2, 0},
      {"123", 3, 3, Key::Home, ShiftModifier, "123", 0, 3, 0},
      {"123", 1, 1, Key::Right, ShiftModifier, "123", 1, 2, 0},
      {"123", 0, 3, Key::Left, NoModifier, "123", 2, 2, 0},
      {"123", 0, 1, Key::Right, NoModifier, "123", 2, 2, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(static_cast<int>(c.key)));
    start(c.text, c.selStart, c.selEnd);
    user().pressKey(*box, c.key, c.modifiers);
    EXPECT_EQ(box->text(), c.expectText);
    EXPECT_EQ(box->selectionStart(), c.expectStart);
    EXPECT_EQ(box->selectionEnd(), c.expectEnd);
    EXPECT_EQ(static_cast<int>(reports.size()), c.expectReports);
  }
}

TEST_F(EditTest, TypingOverASelectionReplacesItInOneChange) {
  start("123", 1, 2);
  user().typeText(*box, "x");
  EXPECT_EQ(reports, (std::vector<Report>{{"1x3", 2}}));
  start("123", 0, 3);
  user().typeText(*box, "7");
  EXPECT_EQ(reports, (std::vector<Report>{{"7", 1}}));
}

TEST_F(EditTest, AKeyOrPasteThatReplacesASelectionWithTheSameTextIsAChange) {
  struct {
    const char* text;
    int selStart, selEnd;
    const char* typed;
    bool pasted;
    Report report;
  } const cases[] = {
      {"0", 0, 1, "0", false, {"0", 1}},
      {"12", 1, 2, "2", false, {"12", 2}},
      {"47", 0, 2, "47", true, {"47", 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.pasted ? " pasted " : " typed ") + c.typed);
    start(c.text, c.selStart, c.selEnd);
    if (c.pasted) {
      user().paste(*box, c.typed);
    } else {
      user().typeText(*box, c.typed);
    }
    EXPECT_EQ(reports, (std::vector<Report>{c.report}));
  }
}

TEST_F(EditTest, PasteReplacesTheSelectionInOneChange) {
  start("123", 1, 2);
  user().paste(*box, "45");
  EXPECT_EQ(reports, (std::vector<Report>{{"1453", 3}}));
  start("1", 0, 1);
  user().paste(*box, ToCp1251("МОм"));
  EXPECT_EQ(reports, (std::vector<Report>{{ToCp1251("МОм"), 3}}));
}

TEST_F(EditTest, ALongPasteIsCutAtTheLengthLimit) {
  start("", 0, 0);
  user().paste(*box, std::string(40000, '7'));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(box->text(), std::string(MaxEditLength, '7'));
  box->setMaxLength(3);
  start("", 0, 0);
  user().typeText(*box, "12345");
  EXPECT_EQ(box->text(), "123");
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(EditTest, ReadOnlyTextIgnoresTheKeyboard) {
  start("5", 1, 1);
  box->setReadOnly(true);
  user().typeText(*box, "6");
  user().pressKey(*box, Key::Backspace);
  user().paste(*box, "7");
  EXPECT_EQ(box->text(), "5");
  EXPECT_TRUE(reports.empty());
}

TEST_F(EditTest, ACorrectionMadeInsideTheReportStandsWithItsCaret) {
  // The number box puts its last good text back from inside the report of a bad key; the key's
  // own handling must not move the caret afterwards.
  start("4", 1, 1);
  box->setOnChange([this] {
    reports.push_back({box->text(), box->selectionStart()});
    if (box->text() == "4,") {
      box->setText("4");
      box->setSelection(1, 1);
    }
  });
  user().typeText(*box, ",");
  EXPECT_EQ(reports, (std::vector<Report>{{"4,", 2}, {"4", 1}}));
  EXPECT_EQ(box->text(), "4");
  EXPECT_EQ(box->selectionStart(), 1);
  EXPECT_EQ(box->selectionEnd(), 1);
  user().typeText(*box, "7");
  EXPECT_EQ(box->text(), "47");
}

// The number box refills an emptied box with a selected "0" from inside the report: the
// selection must stand once the key is handled, so that the next key replaces the "0".
TEST_F(EditTest, ARefillSelectedInsideTheReportStands) {
  start("5", 1, 1);
  box->setOnChange([this] {
    reports.push_back({box->text(), box->selectionStart()});
    if (box->text().empty()) {
      box->setText("0");
      box->setSelection(0, 1);
    }
  });
  user().pressKey(*box, Key::Backspace);
  EXPECT_EQ(reports, (std::vector<Report>{{"", 0}, {"0", 1}}));
  EXPECT_EQ(box->text(), "0");
  EXPECT_EQ(box->selectionStart(), 0);
  EXPECT_EQ(box->selectionEnd(), 1);
  user().typeText(*box, "7");
  EXPECT_EQ(box->text(), "7");
  user().pressKey(*box, Key::Backspace);
  user().pressKey(*box, Key::Backspace);
  EXPECT_EQ(box->text(), "0");
  EXPECT_EQ(box->selectionStart(), 0);
  EXPECT_EQ(box->selectionEnd(), 1);
}

TEST_F(EditTest, TabNeverTypesACharacter) {
  start("1", 1, 1);
  user().typeText(*box, "\t");
  user().pressKey(*box, Key::Tab);
  EXPECT_EQ(box->text(), "1");
  EXPECT_TRUE(reports.empty());
}

class ListTest : public ControlTest {
 protected:
  void fill(ComboBoxControl& c) {
    c.setEditText(ToCp1251("Ом"));
    for (const char* item : {"Ом", "кОм", "МОм"}) c.addItem(ToCp1251(item));
    c.setOnUserChoice([this, &c] { choices.push_back({c.currentIndex(), c.editText()}); });
    c.setOnEditChange([this, &c] { edits.push_back(c.editText()); });
  }
  std::vector<std::pair<int, std::string>> choices;
  std::vector<std::string> edits;
};

TEST_F(ListTest, AddingItemsSelectsNothingAndKeepsTheField) {
  auto c = list(true);
  fill(*c);
  show();
  EXPECT_EQ(c->itemCount(), 3);
  EXPECT_EQ(c->itemText(1), ToCp1251("кОм"));
  EXPECT_EQ(c->currentIndex(), -1);
  EXPECT_EQ(c->editText(), ToCp1251("Ом"));
  EXPECT_EQ(c->itemData(0), 0);
  EXPECT_EQ(c->itemData(3), -1);
  EXPECT_EQ(c->itemData(-1), -1);
  c->clearItems();
  EXPECT_EQ(c->itemCount(), 0);
  EXPECT_EQ(c->editText(), "");
}

TEST_F(ListTest, SelectingByProgramIsSilentAndShowsTheItem) {
  auto c = list(true);
  fill(*c);
  show();
  c->setCurrentIndex(1);
  EXPECT_EQ(c->currentIndex(), 1);
  EXPECT_EQ(c->editText(), ToCp1251("кОм"));
  c->setCurrentIndex(7);
  EXPECT_EQ(c->currentIndex(), -1);
  EXPECT_EQ(c->editText(), "");
  user().settle();
  EXPECT_TRUE(choices.empty());
  EXPECT_TRUE(edits.empty());
}

TEST_F(ListTest, AUserChoiceIsReportedOnceAfterTheListShowsIt) {
  auto c = list(true);
  fill(*c);
  c->setCurrentIndex(0);
  show();
  user().chooseItem(*c, 2);
  EXPECT_EQ(choices, (std::vector<std::pair<int, std::string>>{{2, ToCp1251("МОм")}}));
  c->setFocus();
  user().pressKey(*c, Key::Up);
  EXPECT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices.back().first, 1);
  EXPECT_TRUE(edits.empty());
}

TEST_F(ListTest, OpeningTheListEndsEditingTheFieldWhoseTextNamesAnItem) {
  auto c = list(true);
  fill(*c);  // the field says "Ом", no item is selected
  show();
  user().chooseItem(*c, 2);
  EXPECT_EQ(choices,
            (std::vector<std::pair<int, std::string>>{{0, ToCp1251("Ом")}, {2, ToCp1251("МОм")}}));
  EXPECT_TRUE(c->hasFocus());
}

TEST_F(ListTest, TypingIntoTheFieldIsReportedButChoosesNothing) {
  auto c = list(true);
  fill(*c);
  show();
  c->setCurrentIndex(0);
  c->setFocus();
  user().pressKey(*c, Key::End);
  user().typeText(*c, "x");
  EXPECT_EQ(edits, (std::vector<std::string>{ToCp1251("Омx")}));
  EXPECT_EQ(c->currentIndex(), 0);
  EXPECT_TRUE(choices.empty());
}

TEST_F(ListTest, LeavingTheFieldWithAnItemsNameChoosesThatItem) {
  auto c = list(true);
  auto other = edit({100, 10, 60, 20});
  fill(*c);
  c->setCurrentIndex(0);
  show();
  c->setFocus();
  user().settle();
  c->setEditText(ToCp1251("МОм"));
  other->setFocus();
  user().settle();
  EXPECT_EQ(choices, (std::vector<std::pair<int, std::string>>{{2, ToCp1251("МОм")}}));
  c->setFocus();
  c->setEditText(ToCp1251("нет"));
  other->setFocus();
  user().settle();
  EXPECT_EQ(choices.size(), 1u);
  EXPECT_EQ(c->currentIndex(), 2);
}

TEST_F(ListTest, ASortedListPutsItemsInOrderAndKeepsTheSelection) {
  auto c = list(false);
  c->setSorted(true);
  c->addItem("b");
  c->setCurrentIndex(0);
  c->addItem("C");
  c->addItem("a");
  ASSERT_EQ(c->itemCount(), 3);
  EXPECT_EQ(c->itemText(0), "a");
  EXPECT_EQ(c->itemText(1), "b");
  EXPECT_EQ(c->itemText(2), "C");
  EXPECT_EQ(c->currentIndex(), 1);
  c->setItemData(2, 42);
  EXPECT_EQ(c->itemData(2), 42);
  c->clearItems();
  EXPECT_EQ(c->itemCount(), 0);
  EXPECT_EQ(c->currentIndex(), -1);
}

TEST_F(ListTest, TakingTheItemAlreadySelectedReportsNothing) {
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable);
    choices.clear();
    auto c = list(editable);
    fill(*c);
    c->setCurrentIndex(1);
    show();
    user().chooseItem(*c, 1);
    EXPECT_TRUE(choices.empty());
    user().chooseItem(*c, 2);
    user().chooseItem(*c, 2);
    c->setFocus();
    user().pressKey(*c, Key::Down);  // already the last item
    EXPECT_EQ(choices, (std::vector<std::pair<int, std::string>>{{2, ToCp1251("МОм")}}));
    c->setCurrentIndex(0);  // by the program: the user's next pick of 2 is a change again
    user().chooseItem(*c, 2);
    EXPECT_EQ(choices.size(), 2u);
  }
}

TEST_F(ListTest, TheWheelTurnsOnlyTheListThatHasTheFocus) {
  auto a = list(true, {10, 40, 80, 21});
  auto b = list(true, {10, 70, 80, 21});
  fill(*a);
  b->addItem("x");
  b->addItem("y");
  b->setCurrentIndex(0);
  a->setCurrentIndex(0);
  show();
  b->setFocus();
  user().settle();
  user().turnWheel(*a, -1);
  EXPECT_EQ(a->currentIndex(), 0);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_TRUE(choices.empty());
  a->setFocus();
  user().settle();
  user().turnWheel(*a, -1);  // towards the user: the next item
  EXPECT_EQ(a->currentIndex(), 1);
  user().turnWheel(*a, 1);
  EXPECT_EQ(a->currentIndex(), 0);
  EXPECT_EQ(choices,
            (std::vector<std::pair<int, std::string>>{{1, ToCp1251("кОм")}, {0, ToCp1251("Ом")}}));
}

TEST_F(ListTest, LeavingTheFieldWithATextThatNamesNoItemShowsTheSelectedItem) {
  auto c = list(true);
  auto other = edit({100, 10, 60, 20});
  fill(*c);
  c->setCurrentIndex(1);
  show();
  c->setFocus();
  user().settle();
  user().pressKey(*c, Key::End);
  user().typeText(*c, "x");
  EXPECT_EQ(c->editText(), ToCp1251("кОмx"));
  other->setFocus();
  user().settle();
  EXPECT_EQ(c->editText(), ToCp1251("кОм"));
  EXPECT_EQ(c->currentIndex(), 1);
  EXPECT_TRUE(choices.empty());
  EXPECT_EQ(edits, (std::vector<std::string>{ToCp1251("кОмx")}));
}

// Capitals of either alphabet sort with their small letters, the same on every backend.
TEST_F(ListTest, ASortedListFoldsCyrillicCapitals) {
  auto c = list(false);
  c->setSorted(true);
  for (const char* item : {"Ом", "мОм", "кОм", "Ёж", "ель", "Ж"}) c->addItem(ToCp1251(item));
  std::vector<std::string> items;
  for (int i = 0; i < c->itemCount(); ++i) items.push_back(ToUtf8(c->itemText(i)));
  EXPECT_EQ(items, (std::vector<std::string>{"Ёж", "ель", "Ж", "кОм", "мОм", "Ом"}));
}

TEST_F(ListTest, APickOnlyListHasNoFieldToType) {
  auto c = list(false);
  fill(*c);
  EXPECT_EQ(c->editText(), "");
  show();
  c->setCurrentIndex(0);
  user().typeText(*c, "9");
  EXPECT_TRUE(edits.empty());
  user().chooseItem(*c, 1);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].first, 1);
  EXPECT_EQ(c->editText(), ToCp1251("кОм"));
}

TEST_F(ControlTest, StaticTextKeepsItsTextAndMeasuresIt) {
  auto s = sys().createStatic(*window);
  Font font;
  font.height = -13;
  s->setFont(font);
  s->setText(ToCp1251("Гц & 1"));
  EXPECT_EQ(s->text(), ToCp1251("Гц & 1"));
  const Size one = s->measureText("a");
  const Size three = s->measureText("aaa");
  EXPECT_GT(one.width, 0);
  EXPECT_GT(one.height, 0);
  EXPECT_GT(three.width, one.width);
  EXPECT_EQ(three.height, one.height);
  EXPECT_EQ(s->measureText("").width, 0);
}

// A smaller font puts its baseline higher and has shorter digits; digits stand on the baseline,
// so they are never taller than the ascent. The label's shrinking relies on both.
TEST_F(ControlTest, StaticTextMetricsFollowTheFontSize) {
  auto s = sys().createStatic(*window);
  s->setVisible(true);
  show();
  TextMetrics previous;
  for (int height : {-20, -13, -10, -7}) {
    SCOPED_TRACE(height);
    Font font;
    font.face = "MS Sans Serif";
    font.height = height;
    s->setFont(font);
    const TextMetrics m = s->textMetrics();
    EXPECT_GT(m.digitHeight, 0);
    EXPECT_LE(m.digitHeight, m.ascent);
    EXPECT_LT(m.ascent, s->measureText("0").height);
    if (previous.ascent != 0) {
      EXPECT_LE(m.ascent, previous.ascent);
      EXPECT_LE(m.digitHeight, previous.digitHeight);
    }
    previous = m;
  }
  EXPECT_LT(previous.digitHeight, 10);
}

// The page's window system takes only its own windows as owners and parents: another system's is
// refused with an exception instead of being taken for one of its own.
TEST_F(ControlTest, TheWebSystemRefusesAnotherSystemsOwnerAndParent) {
  if (test::TheBackend().name != "web") GTEST_SKIP() << "the other backends accept any owner";
  HeadlessWindowSystem other;
  const auto foreignOwner = other.createApplicationWindow();
  const auto foreignWindow = other.createWindow(nullptr);
  EXPECT_THROW(sys().createWindow(foreignOwner.get()), std::invalid_argument);
  EXPECT_THROW(sys().createEdit(*foreignWindow), std::invalid_argument);
  EXPECT_THROW(sys().createComboBox(*foreignWindow, true), std::invalid_argument);
  EXPECT_THROW(sys().createStatic(*foreignWindow), std::invalid_argument);
  EXPECT_THROW(sys().createButton(*foreignWindow), std::invalid_argument);
  EXPECT_THROW(sys().createCanvas(*foreignWindow), std::invalid_argument);
  EXPECT_THROW(sys().createTable(*foreignWindow), std::invalid_argument);
  // Its own are still taken.
  const auto owner = sys().createApplicationWindow();
  const auto owned = sys().createWindow(owner.get());
  EXPECT_TRUE(owned->exists());
  EXPECT_TRUE(sys().createEdit(*owned)->exists());
}

// Names for screen readers are kept as given, in Windows-1251, on every kind of control.
TEST_F(ControlTest, EveryControlKeepsTheAccessibleNameItIsGiven) {
  std::vector<std::unique_ptr<Control>> controls = everyKind();
  const std::string name = ToCp1251("Емкость конденсатора");
  for (auto& c : controls) {
    EXPECT_EQ(c->accessibleName(), "");
    c->setAccessibleName(name);
    EXPECT_EQ(c->accessibleName(), name);
    c->setAccessibleName("");
    EXPECT_EQ(c->accessibleName(), "");
  }
}

// The calculator's order: two boxes, two lists, labels in between that never take the focus.
TEST_F(ControlTest, TabAndShiftTabCycleThroughTheEnabledVisibleTabStops) {
  auto a = edit({10, 10, 60, 20});
  auto label = sys().createStatic(*window);
  label->setVisible(true);
  auto b = edit({10, 40, 60, 20});
  auto c = list(true, {100, 10, 60, 21});
  auto d = list(true, {100, 40, 60, 21});
  auto hidden = edit({10, 70, 60, 20});
  hidden->setVisible(false);
  auto disabled = edit({10, 100, 60, 20});
  disabled->setEnabled(false);
  window->setTabNavigation(true);
  show();
  b->setFocus();
  user().settle();
  ASSERT_TRUE(b->hasFocus());
  std::vector<Control*> visited;
  for (int i = 0; i < 4; ++i) {
    user().pressKey(*window->focusedControl(), Key::Tab);
    visited.push_back(window->focusedControl());
  }
  EXPECT_EQ(visited, (std::vector<Control*>{c.get(), d.get(), a.get(), b.get()}));
  visited.clear();
  for (int i = 0; i < 4; ++i) {
    user().pressKey(*window->focusedControl(), Key::Tab, ShiftModifier);
    visited.push_back(window->focusedControl());
  }
  EXPECT_EQ(visited, (std::vector<Control*>{a.get(), d.get(), c.get(), b.get()}));
  EXPECT_TRUE(b->hasFocus());
}

TEST_F(ControlTest, TabIntoABoxSelectsItsText) {
  auto a = edit({10, 10, 60, 20});
  auto b = edit({10, 40, 60, 20});
  b->setText("123");
  b->setSelection(1, 1);
  window->setTabNavigation(true);
  show();
  a->setFocus();
  user().pressKey(*a, Key::Tab);
  ASSERT_TRUE(b->hasFocus());
  EXPECT_EQ(b->selectionStart(), 0);
  EXPECT_EQ(b->selectionEnd(), 3);
}

TEST_F(ControlTest, WithoutTabNavigationTabLeavesTheFocusWhereItIs) {
  auto a = edit({10, 10, 60, 20});
  auto b = edit({10, 40, 60, 20});
  show();
  a->setFocus();
  user().pressKey(*a, Key::Tab);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(a->text(), "");
}

TEST_F(ControlTest, AWindowActivatedWithNothingFocusedFocusesItsFirstTabStop) {
  auto label = sys().createStatic(*window);
  label->setVisible(true);
  auto hidden = edit({10, 10, 60, 20});
  hidden->setVisible(false);
  auto a = edit({10, 40, 60, 20});
  a->setText("12");
  a->setSelection(1, 1);
  auto b = edit({10, 70, 60, 20});
  show();
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(window->focusedControl(), a.get());
  EXPECT_EQ(a->selectionStart(), 1);
  EXPECT_EQ(a->selectionEnd(), 1);
}

TEST_F(ControlTest, MinimisedAndRestoredTheWindowGivesTheFocusBackToTheControlThatHadIt) {
  auto a = edit({10, 10, 60, 20});
  auto b = edit({10, 40, 60, 20});
  std::vector<Control*> focusedWhenDeactivated;
  window->setOnActivation([&](bool on) {
    if (!on) focusedWhenDeactivated.push_back(window->focusedControl());
  });
  show();
  ASSERT_TRUE(a->hasFocus());
  b->setFocus();  // the user clicks the second box
  user().settle();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    user().minimise(*window);
    EXPECT_EQ(window->state(), WindowState::Minimised);
    user().restore(*window);
    EXPECT_EQ(window->state(), WindowState::Normal);
    EXPECT_TRUE(window->active());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(window->focusedControl(), b.get());
  }
  // Where the window learns that it is no longer active, it can still tell which control had the
  // focus.
  for (Control* focused : focusedWhenDeactivated) EXPECT_EQ(focused, b.get());
}

TEST_F(ControlTest, ShowingReportsAndActivatesTheWindow) {
  int shown = 0;
  std::vector<bool> activations;
  window->setOnShown([&] { ++shown; });
  window->setOnActivation([&](bool on) { activations.push_back(on); });
  show();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(window->visible());
  EXPECT_TRUE(window->active());
  ASSERT_FALSE(activations.empty());
  EXPECT_TRUE(activations.back());
}

TEST_F(ControlTest, WindowGeometryIsTheOuterRectangle) {
  window->setGeometry({324, 264, 375, 240});
  EXPECT_EQ(window->geometry(), (Rect{324, 264, 375, 240}));
  window->setTitle(ToCp1251("Калькулятор RC-фильтра"));
  EXPECT_EQ(window->title(), ToCp1251("Калькулятор RC-фильтра"));
}

TEST_F(ControlTest, AFixedFrameAndSizeLimitsKeepTheSize) {
  window->setFrameStyle({.minimiseButton = true, .maximiseButton = false, .sizable = false});
  window->setGeometry({100, 100, 375, 240});
  show();
  user().dragSize(*window, {500, 400});
  EXPECT_EQ(window->geometry().width, 375);
  EXPECT_EQ(window->geometry().height, 240);

  window->setFrameStyle({});
  window->setSizeLimitQuery([](SizeLimits& limits) {
    limits.min = {300, 200};
    limits.max = {400, 250};
  });
  window->setGeometry({100, 100, 375, 240});
  user().dragSize(*window, {500, 400});
  EXPECT_EQ(window->geometry().width, 400);
  EXPECT_EQ(window->geometry().height, 250);
  user().dragSize(*window, {100, 100});
  EXPECT_EQ(window->geometry().width, 300);
  EXPECT_EQ(window->geometry().height, 200);
}

// A window that follows its size sees the new one inside the report, by the user's drag or the
// program's own call; a move alone is no change of size.
TEST_F(ControlTest, AChangeOfSizeIsReportedWithTheNewSize) {
  std::vector<Size> seen;
  window->setOnResized([&] {
    const Rect r = window->geometry();
    seen.push_back({r.width, r.height});
  });
  show();
  user().settle();
  // The page's panels have no border to drag: there only the program sizes a window.
  if (test::TheBackend().name != "web") {
    seen.clear();
    user().dragSize(*window, {500, 400});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Size{500, 400}));
  }
  seen.clear();
  window->setGeometry({150, 120, 420, 300});
  user().settle();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (Size{420, 300}));
  seen.clear();
  window->setGeometry({170, 130, 420, 300});
  user().settle();
  EXPECT_EQ(seen, std::vector<Size>{});
}

TEST_F(ControlTest, ARefusedCloseKeepsTheWindowAndAnAcceptedOneEndsTheLoop) {
  bool allow = false;
  int asked = 0;
  window->setOnCloseRequest([&] {
    ++asked;
    return allow;
  });
  show();
  user().clickClose(*window);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window->visible());

  allow = true;
  std::unique_ptr<Timer> timer;
  timer = sys().createTimer([&] {
    timer->setEnabled(false);  // once: the click runs the loop, where the next tick would come
    user().clickClose(*window);
  });
  timer->setInterval(10);
  timer->setEnabled(true);
  sys().runEventLoop();  // returns only because the close ends it
  timer->setEnabled(false);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(window->visible());
}

TEST_F(ControlTest, DestroyingTheApplicationWindowDestroysItsWindowsAndControlsOnce) {
  auto e = edit();
  auto c = list(true);
  int windowGone = 0;
  int editGone = 0;
  int listGone = 0;
  window->setOnDestroyed([&] { ++windowGone; });
  e->setOnDestroyed([&] { ++editGone; });
  c->setOnDestroyed([&] { ++listGone; });
  show();
  app.reset();
  EXPECT_EQ(windowGone, 1);
  EXPECT_EQ(editGone, 1);
  EXPECT_EQ(listGone, 1);
  EXPECT_FALSE(window->exists());
  EXPECT_FALSE(e->exists());
  // A dead control answers empty values and ignores every call.
  e->setText("1");
  EXPECT_EQ(e->text(), "");
  EXPECT_EQ(c->currentIndex(), -1);
  e->destroy();
  EXPECT_EQ(editGone, 1);
}

// Every kind of control keeps nothing of its state once destroyed: queries answer empty values
// and setters do nothing.
TEST_F(ControlTest, ADestroyedControlOfEveryKindAnswersEmptyState) {
  std::vector<std::unique_ptr<Control>> controls = everyKind();
  if (auto canvas = sys().createCanvas(*window)) controls.push_back(std::move(canvas));
  const std::string name = ToCp1251("Сопротивление");
  for (auto& c : controls) {
    int gone = 0;
    c->setOnDestroyed([&] { ++gone; });
    c->setAccessibleName(name);
    c->setSunkenEdge(true);
    c->setTabStop(true);
    c->setTabNumber(7);
    c->setVisible(true);
    ASSERT_EQ(c->accessibleName(), name);
    ASSERT_TRUE(c->sunkenEdge());
    ASSERT_TRUE(c->tabStop());
    ASSERT_EQ(c->tabNumber(), 7);
    c->destroy();
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(c->exists());
    EXPECT_EQ(c->accessibleName(), "");
    EXPECT_FALSE(c->sunkenEdge());
    EXPECT_FALSE(c->tabStop());
    EXPECT_EQ(c->tabNumber(), 0);
    EXPECT_FALSE(c->visible());
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->hasFocus());
    EXPECT_EQ(c->geometry(), Rect{});
    // Calls on a dead control change nothing and report nothing.
    c->setAccessibleName("x");
    c->setSunkenEdge(true);
    c->setTabStop(true);
    c->setTabNumber(3);
    EXPECT_EQ(c->accessibleName(), "");
    EXPECT_FALSE(c->sunkenEdge());
    EXPECT_FALSE(c->tabStop());
    EXPECT_EQ(c->tabNumber(), 0);
    c->destroy();
    EXPECT_EQ(gone, 1);
  }
}

TEST_F(ControlTest, DestroyingAControlReportsItOnce) {
  auto e = edit();
  int gone = 0;
  e->setOnDestroyed([&] { ++gone; });
  e->destroy();
  e->destroy();
  EXPECT_EQ(gone, 1);
  EXPECT_FALSE(e->exists());
}

TEST_F(ControlTest, TimersTickFromTheRunningLoopAndStopWhenDisabled) {
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  timer = sys().createTimer([&] {
    if (++ticks == 3) {
      timer->setEnabled(false);
      sys().quit();
    }
  });
  timer->setInterval(10);
  EXPECT_FALSE(timer->enabled());
  timer->setEnabled(true);
  EXPECT_TRUE(timer->enabled());
  EXPECT_EQ(timer->interval(), 10);
  sys().runEventLoop();
  EXPECT_EQ(ticks, 3);
  user().wait(40);
  EXPECT_EQ(ticks, 3);
}

// The program shows its fatal-error box for a failure that escapes every handler: the failure
// must leave the event loop and reach the code that runs it.
TEST_F(ControlTest, AFailureInAHandlerLeavesTheEventLoop) {
  auto timer = sys().createTimer([] { throw std::runtime_error("tick failed"); });
  timer->setInterval(5);
  timer->setEnabled(true);
  try {
    sys().runEventLoop();
    ADD_FAILURE() << "the event loop returned normally";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "tick failed");
  }
  timer->setEnabled(false);
}

TEST_F(ControlTest, AModalBoxRunsTheLoopWhileItIsOpen) {
  int ticks = 0;
  auto timer = sys().createTimer([&] { ++ticks; });
  timer->setInterval(5);
  timer->setEnabled(true);
  std::vector<MessageBoxRequest> shown;
  int ticksWhileOpen = 0;
  user().whileMessageBoxOpen([&](const MessageBoxRequest& box) {
    shown.push_back(box);
    const int before = ticks;
    user().wait(60);
    ticksWhileOpen = ticks - before;
  });
  MessageBoxRequest request;
  request.owner = window.get();
  request.caption = "String-Debug";
  request.text = ToCp1251("Ошибка в формуле 1:19");
  show();
  sys().showMessageBox(request);
  timer->setEnabled(false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "String-Debug");
  EXPECT_EQ(shown[0].text, ToCp1251("Ошибка в формуле 1:19"));
  EXPECT_GE(ticksWhileOpen, 1);
}

// The timer element queues or drops such a tick itself: the window system must deliver it.
TEST_F(ControlTest, ATickThatComesWhileItsHandlerShowsAModalBoxIsDeliveredInsideIt) {
  int ticks = 0;
  int depth = 0;
  int deepest = 0;
  MessageBoxRequest request;
  request.owner = window.get();
  request.caption = "String-Debug";
  std::unique_ptr<Timer> timer = sys().createTimer([&] {
    ++ticks;
    ++depth;
    deepest = std::max(deepest, depth);
    if (ticks == 1) sys().showMessageBox(request);
    --depth;
  });
  user().whileMessageBoxOpen([&](const MessageBoxRequest&) { user().wait(60); });
  show();
  timer->setInterval(5);
  timer->setEnabled(true);
  for (int i = 0; i < 100 && ticks < 3; ++i) user().wait(10);
  timer->setEnabled(false);
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(depth, 0);
}

TEST_F(ControlTest, TheStatusBarKeepsItsText) {
  window->setStatusSizeGrip(false);
  window->setStatusText("\trcfilter 1.0");
  EXPECT_EQ(window->statusText(), "\trcfilter 1.0");
}

// Two buttons beside a box and a list: "OK" is the default one.
class ButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ok = sys().createButton(*window);
    if (!ok) GTEST_SKIP() << "this backend has no push buttons yet";
    other = sys().createButton(*window);
    for (auto [b, text, at] : {std::tuple{ok.get(), "OK", Rect{10, 100, 80, 24}},
                               {other.get(), "Другая", Rect{100, 100, 80, 24}}}) {
      b->setText(ToCp1251(text));
      b->setGeometry(at);
      b->setVisible(true);
    }
    ok->setDefault(true);
    ok->setOnClick([this] { pressed.push_back("ok"); });
    other->setOnClick([this] { pressed.push_back("other"); });
    box = edit();
    choice = list(false);
    choice->addItem("a");
    show();
  }
  void TearDown() override {
    ok.reset();
    other.reset();
    box.reset();
    choice.reset();
    ControlTest::TearDown();
  }

  std::unique_ptr<ButtonControl> ok, other;
  std::unique_ptr<EditControl> box;
  std::unique_ptr<ComboBoxControl> choice;
  std::vector<std::string> pressed;
};

TEST_F(ButtonTest, AClickSpaceOrEnterPressesAButtonAndEnterElsewhereTheDefaultOne) {
  enum Action { Click, Space, Enter };
  struct Row {
    const char* what;
    Control* focus;  // null: none chosen
    Control* target;
    Action action;
    const char* pressed;
  };
  const Row rows[] = {
      {"click on the other button", box.get(), other.get(), Click, "other"},
      {"click on the default button", nullptr, ok.get(), Click, "ok"},
      {"Space on the other button", other.get(), other.get(), Space, "other"},
      {"Enter on the other button", other.get(), other.get(), Enter, "other"},
      {"Enter in the box", box.get(), box.get(), Enter, "ok"},
      {"Enter in the list", choice.get(), choice.get(), Enter, "ok"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.focus != nullptr) row.focus->setFocus();
    user().settle();
    pressed.clear();
    switch (row.action) {
      case Click:
        user().click(*row.target);
        break;
      case Space:
        user().typeText(*row.target, " ");
        break;
      case Enter:
        user().pressKey(*row.target, Key::Enter);
        break;
    }
    EXPECT_EQ(pressed, std::vector<std::string>{row.pressed});
  }
  EXPECT_EQ(box->text(), "");  // Space and Enter typed nothing into the box
}

TEST_F(ButtonTest, ADisabledOrHiddenButtonIsNotPressedAndKeepsItsText) {
  EXPECT_EQ(other->text(), ToCp1251("Другая"));
  other->setEnabled(false);
  user().click(*other);
  ok->setVisible(false);
  box->setFocus();
  user().pressKey(*box, Key::Enter);
  EXPECT_EQ(pressed, std::vector<std::string>{});
  other->setEnabled(true);
  user().click(*other);
  EXPECT_EQ(pressed, std::vector<std::string>{"other"});
}

// A canvas beside an edit, its 200 x 100 picture shown one and a half times as large in 300 x 160
// pixels: 5 pixels of margin above and below it.
class CanvasTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    canvas = sys().createCanvas(*window);
    if (!canvas) GTEST_SKIP() << "this backend cannot draw";
    box = edit({10, 180, 80, 20});
    canvas->setGeometry({10, 10, 300, 160});
    canvas->setTabStop(true);
    canvas->setVisible(true);
    Picture picture;
    picture.width = 200;
    picture.height = 100;
    picture.items.push_back(PictureFrame{10, 10, 180, 80, RgbColor(0, 0, 0)});
    canvas->setPicture(picture);
    canvas->setOnKey([this](CanvasKey key) { keys.push_back(key); });
    canvas->setOnPointer([this](PicturePoint at) { points.push_back(at); });
    window->setTabNavigation(true);
    show();
  }
  void TearDown() override {
    canvas.reset();
    box.reset();
    ControlTest::TearDown();
  }

  std::unique_ptr<CanvasControl> canvas;
  std::unique_ptr<EditControl> box;
  std::vector<CanvasKey> keys;
  std::vector<PicturePoint> points;
};

// The arrows Left and Right, Home and End reach the canvas that has the focus; other keys, and
// these with a modifier, do not.
TEST_F(CanvasTest, TheCanvasReportsItsKeys) {
  box->setFocus();
  user().pressKey(*box, Key::Tab);
  ASSERT_TRUE(canvas->hasFocus());
  const struct {
    Key key;
    unsigned modifiers;
  } presses[] = {{Key::Right, NoModifier},    {Key::Left, NoModifier}, {Key::Up, NoModifier},
                 {Key::End, NoModifier},      {Key::Home, NoModifier}, {Key::Right, ShiftModifier},
                 {Key::Left, ControlModifier}};
  for (const auto& p : presses) user().pressKey(*canvas, p.key, p.modifiers);
  EXPECT_EQ(keys, (std::vector<CanvasKey>{CanvasKey::Right, CanvasKey::Left, CanvasKey::End,
                                          CanvasKey::Home}));
  EXPECT_TRUE(canvas->hasFocus());
}

// A click reports the picture's point under the pointer and gives the canvas the focus; a drag
// reports each point it passes, ending where the button comes up; points beside the picture are
// reported as they are.
TEST_F(CanvasTest, AClickOrADragReportsThePicturesPointsUnderThePointer) {
  box->setFocus();
  user().settle();
  struct Row {
    const char* what;
    Point from, to;
    PicturePoint first, last;
  };
  const Row rows[] = {
      {"a click in the middle", {150, 80}, {150, 80}, {100, 50}, {100, 50}},
      {"a click near a corner", {30, 20}, {30, 20}, {20, 10}, {20, 10}},
      {"a drag to the right", {30, 80}, {270, 80}, {20, 50}, {180, 50}},
      {"a drag to the left, into the margin", {270, 50}, {60, 2}, {180, 30}, {40, -2}},
  };
  // A pixel's worth of rounding at the real toolkits' DPI and borders.
  constexpr double Near = 1.5;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    points.clear();
    user().dragMouse(*canvas, row.from, row.to);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().x, row.first.x, Near);
    EXPECT_NEAR(points.front().y, row.first.y, Near);
    EXPECT_NEAR(points.back().x, row.last.x, Near);
    EXPECT_NEAR(points.back().y, row.last.y, Near);
    const bool drag = row.from.x != row.to.x;
    if (drag) {
      EXPECT_GE(points.size(), 3u);
      // Each point on the way lies between the two ends.
      for (const PicturePoint& p : points) {
        EXPECT_GE(p.x, std::min(row.first.x, row.last.x) - Near);
        EXPECT_LE(p.x, std::max(row.first.x, row.last.x) + Near);
      }
    }
    EXPECT_TRUE(canvas->hasFocus());
  }
  // Keys and the pointer were the canvas's alone.
  EXPECT_EQ(box->text(), "");
  EXPECT_TRUE(keys.empty());
}

// A disabled canvas reports nothing.
TEST_F(CanvasTest, ADisabledCanvasReportsNeitherKeysNorPoints) {
  canvas->setFocus();
  user().settle();
  canvas->setEnabled(false);
  user().pressKey(*canvas, Key::Right);
  user().dragMouse(*canvas, {150, 80}, {200, 80});
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(points.empty());
}

// The save dialog answers the path the user gives, with the chosen type's extension where the
// name has none, and nothing when the user cancels; the owner waits while it is open.
TEST_F(ControlTest, TheSaveDialogAnswersThePathTheUserGives) {
  if (!sys().createButton(*window)) GTEST_SKIP() << "this backend has no save dialog yet";
  show();
  const std::string dir = ::testing::TempDir();
  const struct {
    std::string typed, answer;
  } rows[] = {{dir + "plot.svg", dir + "plot.svg"},
              {dir + "plot", dir + "plot.svg"},
              {dir + "plot.png", dir + "plot.png"},
              {"", ""}};
  SaveFileRequest request;
  request.owner = window.get();
  request.title = ToCp1251("Сохранить график");
  request.suggestedName = "plot.svg";
  request.types = {{"SVG", "svg"}, {"PNG", "png"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    std::vector<std::string> titles;
    bool ownerActive = true;
    user().whileSaveDialogOpen([&](const SaveFileRequest& shown) {
      titles.push_back(shown.title);
      ownerActive = window->active();
      return row.typed;
    });
    EXPECT_EQ(sys().askSavePath(request), row.answer);
    EXPECT_EQ(titles, std::vector<std::string>{request.title});
    EXPECT_FALSE(ownerActive);
    user().settle();
  }
  user().whileSaveDialogOpen(nullptr);
}

}  // namespace
}  // namespace rcf::platform
