// The table control on every backend: headers and cells as given, the selection moved by keys and
// clicks and reported once per move, Enter and double-click activating, Ctrl+C copying the row,
// and columns as wide as their texts in the table's font.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/UserInput.h"
#include "platform/WindowSystem.h"
#include "tests/conformance/Backend.h"

namespace rcf::platform {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A shown window with a table of `count` numbered rows in three columns and a default button.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = sys().createApplicationWindow();
    window = sys().createWindow(app.get());
    window->setGeometry({100, 100, 420, 300});
    table = sys().createTable(*window);
    if (!table) GTEST_SKIP() << "this backend has no table";
    table->setGeometry({10, 10, 380, 160});
    table->setColumns({{ToCp1251("Сопротивление"), TextAlign::Left},
                       {ToCp1251("Ёмкость"), TextAlign::Left},
                       {"f", TextAlign::Right}});
    table->setVisible(true);
    table->setOnSelectionChange([this] { moves.push_back(table->currentRow()); });
    table->setOnActivate([this] { activated.push_back(table->currentRow()); });
    ok = sys().createButton(*window);
    if (ok) {
      ok->setText("OK");
      ok->setGeometry({10, 200, 80, 24});
      ok->setDefault(true);
      ok->setVisible(true);
      ok->setOnClick([this] { ++pressed; });
    }
  }
  void TearDown() override {
    table.reset();
    ok.reset();
    window.reset();
    app.reset();
  }

  static WindowSystem& sys() { return *test::TheBackend().system; }
  static UserInput& user() { return *test::TheBackend().user; }

  void fill(int count) {
    Rows rows;
    for (int i = 0; i < count; ++i) {
      rows.push_back({std::to_string(i + 1) + ToCp1251(" кОм"), std::to_string(i) + "n",
                      std::to_string(i * 10)});
    }
    table->setRows(rows);
  }
  void showFocused() {
    window->setVisible(true);
    ASSERT_TRUE(user().activate(*window));
    table->setFocus();
    user().settle();
    ASSERT_TRUE(table->hasFocus());
  }

  std::unique_ptr<ApplicationWindow> app;
  std::unique_ptr<Window> window;
  std::unique_ptr<TableControl> table;
  std::unique_ptr<ButtonControl> ok;
  std::vector<int> moves, activated;
  int pressed = 0;
};

TEST_F(TableTest, KeepsItsHeadersAndCellsAndAnswersEmptyOutsideThem) {
  table->setRows({{"1", "2", "3"}, {"4"}});
  EXPECT_EQ(table->columnCount(), 3);
  EXPECT_EQ(table->headerText(0), ToCp1251("Сопротивление"));
  EXPECT_EQ(table->headerText(2), "f");
  EXPECT_EQ(table->headerText(3), "");
  EXPECT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->cellText(0, 2), "3");
  EXPECT_EQ(table->cellText(1, 0), "4");
  EXPECT_EQ(table->cellText(1, 1), "");  // a missing cell is empty
  EXPECT_EQ(table->cellText(2, 0), "");
  EXPECT_EQ(table->cellText(0, -1), "");
  EXPECT_EQ(table->currentRow(), -1);
  table->setColumns({{"a", TextAlign::Left}});
  EXPECT_EQ(table->columnCount(), 1);
  EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(TableTest, TheProgramsSelectionIsSilentAndNewRowsSelectNothing) {
  fill(5);
  table->setCurrentRow(3);
  EXPECT_EQ(table->currentRow(), 3);
  table->setCurrentRow(9);
  EXPECT_EQ(table->currentRow(), -1);
  table->setCurrentRow(2);
  fill(4);
  EXPECT_EQ(table->currentRow(), -1);
  showFocused();
  table->setCurrentRow(1);
  user().settle();
  EXPECT_EQ(moves, std::vector<int>{});
  EXPECT_EQ(activated, std::vector<int>{});
}

// Each key from the row the previous one left: -2 stands for "more than one row further down".
TEST_F(TableTest, KeysMoveTheSelectionAndEachMoveIsReportedOnce) {
  fill(40);
  showFocused();
  table->setCurrentRow(0);
  const struct {
    Key key;
    int row;     // where the selection is after the key
    bool moved;  // whether the key reported a move
  } steps[] = {
      {Key::Down, 1, true},      {Key::Down, 2, true},   {Key::Up, 1, true},
      {Key::End, 39, true},      {Key::Down, 39, false}, {Key::PageDown, 39, false},
      {Key::Home, 0, true},      {Key::Up, 0, false},    {Key::PageUp, 0, false},
      {Key::PageDown, -2, true}, {Key::PageUp, 0, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.key));
    moves.clear();
    user().pressKey(*table, step.key);
    if (step.row == -2) {
      EXPECT_GT(table->currentRow(), 1);
      EXPECT_LT(table->currentRow(), 39);
    } else {
      EXPECT_EQ(table->currentRow(), step.row);
    }
    EXPECT_EQ(moves, step.moved ? std::vector<int>{table->currentRow()} : std::vector<int>{});
  }
  EXPECT_EQ(activated, std::vector<int>{});
}

TEST_F(TableTest, EnterActivatesTheSelectedRowInsteadOfTheDefaultButton) {
  fill(5);
  showFocused();
  table->setCurrentRow(2);
  user().pressKey(*table, Key::Enter);
  EXPECT_EQ(activated, std::vector<int>{2});
  EXPECT_EQ(pressed, 0);
}

TEST_F(TableTest, AClickSelectsARowAndADoubleClickActivatesIt) {
  fill(5);
  showFocused();
  user().clickRow(*table, 3);
  EXPECT_EQ(table->currentRow(), 3);
  EXPECT_EQ(moves, std::vector<int>{3});
  EXPECT_EQ(activated, std::vector<int>{});
  moves.clear();
  user().doubleClickRow(*table, 1);
  EXPECT_EQ(table->currentRow(), 1);
  EXPECT_EQ(activated, std::vector<int>{1});
  EXPECT_EQ(pressed, 0);
}

// The table is one tab stop: Tab and Shift+Tab leave it for the window's next and previous ones,
// never moving among its cells.
TEST_F(TableTest, TabLeavesTheTableForTheNextTabStop) {
  auto box = sys().createEdit(*window);
  box->setGeometry({10, 240, 80, 20});
  box->setVisible(true);
  window->setTabNavigation(true);
  fill(3);
  showFocused();
  table->setCurrentRow(1);
  std::vector<Control*> visited;
  for (int i = 0; i < 3; ++i) {
    user().pressKey(*window->focusedControl(), Key::Tab);
    visited.push_back(window->focusedControl());
  }
  user().pressKey(*window->focusedControl(), Key::Tab, ShiftModifier);
  visited.push_back(window->focusedControl());
  std::vector<Control*> expected = {ok.get(), box.get(), table.get(), box.get()};
  if (!ok) expected = {box.get(), table.get(), box.get(), table.get()};
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(table->currentRow(), 1);
  EXPECT_EQ(moves, std::vector<int>{});
}

TEST_F(TableTest, CtrlCCopiesTheSelectedRowAsTabSeparatedText) {
  if (!sys().setClipboardText("before")) GTEST_SKIP() << "this backend has no clipboard";
  fill(3);
  showFocused();
  table->setCurrentRow(1);
  user().pressLetter(*table, 'C', ControlModifier);
  EXPECT_EQ(sys().clipboardText(), "2 кОм\t1n\t10");
}

// Each column is as wide as its widest text, header included, in the table's font, with a margin
// of its own; a larger font widens it.
TEST_F(TableTest, ColumnsFitTheirWidestTextInTheTablesFont) {
  Font font;
  font.height = -13;
  table->setFont(font);
  auto ruler = sys().createStatic(*window);
  ruler->setFont(font);
  const Rows rows = {{ToCp1251("1 кОм"), "1n", "1000000000"}, {ToCp1251("47 кОм"), "100n", "1"}};
  table->setRows(rows);
  window->setVisible(true);
  user().settle();
  const std::string widest[] = {ToCp1251("Сопротивление"), ToCp1251("Ёмкость"), "1000000000"};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const int text = ruler->measureText(widest[c]).width;
    EXPECT_GE(table->columnWidth(c), text);
    EXPECT_LE(table->columnWidth(c), text + 48);
  }
  const int before = table->columnWidth(2);
  font.height = -26;
  table->setFont(font);
  table->setRows(rows);
  user().settle();
  EXPECT_GT(table->columnWidth(2), before + before / 2);
  EXPECT_EQ(table->columnWidth(3), 0);
}

}  // namespace
}  // namespace rcf::platform
