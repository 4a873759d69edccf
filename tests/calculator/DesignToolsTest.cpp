// The design tools beside the calculator, driven as a user drives them: the context menu and its
// shortcuts, the copied results, and the plot window against the command-line tool's plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef RCF_CLI
#include <unistd.h>
#endif

#include "app/rcfilter/DesignTools.h"
#include "app/rcfilter/StandardValues.h"
#include "design/Digits.h"
#include "design/Figure.h"
#include "design/Format.h"
#include "design/Response.h"
#include "platform/Cp1251.h"
#include "platform/Svg.h"
#include "runtime/Link.h"
#include "runtime/NumberText.h"
#include "scheme/RcFilterScheme.h"
#include "tests/conformance/Backend.h"

namespace rcf {
namespace {

using test::TheBackend;
using Texts = std::vector<std::string>;

#ifdef RCF_CLI
// A file of this backend's run: the test programs of two backends, or of two builds sharing the
// temporary folder, may run side by side, and under WebAssembly every process has the same id.
std::string ScratchFile(const std::string& name) {
  static const std::string run =
      std::to_string(getpid()) + "-" + std::to_string(std::random_device{}());
  return ::testing::TempDir() + "rcf-tools-" + TheBackend().name + "-" + run + "-" + name;
}
#endif

class DesignToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    ForgetScreenDpiForTests();
    user().whileMessageBoxOpen(
        [this](const platform::MessageBoxRequest& box) { boxes.push_back(box); });
    scheme = std::make_unique<RcFilterScheme>();
    tools = std::make_unique<DesignTools>(*scheme);
    if (!tools->hasMenu()) GTEST_SKIP() << "this backend has no context menus yet";
    scheme->MainWindow->Start();
    user().wait(30);
    for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user().wait(10);
    ASSERT_FALSE(scheme->StartTimer->Running());
  }
  void TearDown() override {
    tools.reset();
    scheme.reset();
    user().whileMessageBoxOpen(nullptr);
    ResetDispatch();
  }

  platform::UserInput& user() { return *TheBackend().user; }

  void TypeOver(EditBox& box, std::string_view text) {
    box.edit().setSelection(0, static_cast<int>(box.edit().text().size()));
    user().typeText(box.edit(), text);
  }
  void Enter(std::string_view r, int unitR, std::string_view c, int unitC) {
    TypeOver(*scheme->EditR, r);
    TypeOver(*scheme->EditC, c);
    user().chooseItem(scheme->UnitR->list(), unitR);
    user().chooseItem(scheme->UnitC->list(), unitC);
    user().settle();
  }
  // Lets the plot window see the change.
  void Look() { user().wait(150); }

  std::unique_ptr<RcFilterScheme> scheme;
  std::unique_ptr<DesignTools> tools;
  std::vector<platform::MessageBoxRequest> boxes;
};

Texts MenuTexts() {
  return {std::string("Копировать результаты"_cp), std::string("Графики…"_cp),
          std::string("Подбор номиналов…"_cp), std::string("О программе"_cp)};
}

// Which user actions open the menu where; Escape closes it each time.
TEST_F(DesignToolsTest, TheMenuOpensOutsideTheEditBoxesAndEscapeClosesIt) {
  enum Action { RightClick, MenuKey, ShiftF10 };
  struct Row {
    const char* what;
    platform::Control* target;
    Action action;
    bool opens;
  };
  RcFilterScheme& s = *scheme;
  const Row rows[] = {
      {"right click on R's box", s.EditR->Control.get(), RightClick, false},
      {"right click on C's box", s.EditC->Control.get(), RightClick, false},
      {"right click on R's unit list", s.UnitR->Control.get(), RightClick, true},
      {"right click on a result", s.ResultFreq->Control.get(), RightClick, true},
      {"right click on a caption", s.CaptionC->Control.get(), RightClick, true},
      {"right click on the window", s.MainWindow->Control.get(), RightClick, true},
      {"Menu key in C's unit list", s.UnitC->Control.get(), MenuKey, true},
      {"Shift+F10 in R's unit list", s.UnitR->Control.get(), ShiftF10, true},
      {"Shift+F10 in R's box", s.EditR->Control.get(), ShiftF10, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.action != RightClick) row.target->setFocus();
    switch (row.action) {
      case RightClick:
        user().rightClick(*row.target);
        break;
      case MenuKey:
        user().pressKey(*row.target, platform::Key::Menu);
        break;
      case ShiftF10:
        user().pressKey(*row.target, platform::Key::F10, platform::ShiftModifier);
        break;
    }
    // An edit box may open its own edit menu instead.
    if (row.opens) {
      EXPECT_EQ(user().openMenu(), MenuTexts());
    } else {
      EXPECT_NE(user().openMenu(), MenuTexts());
    }
    user().escapeMenu();
    EXPECT_EQ(user().openMenu(), Texts{});
  }
  EXPECT_EQ(s.EditR->edit().text(), "1");  // no key reached a box
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DesignToolsTest, CopiedResultsAreTheShownTextsOneLineEach) {
  struct Row {
    const char* r;
    int unitR;
    const char* c;
    int unitC;
    const char* lines;
  };
  const Row rows[] = {
      {"4.7", 1, "10", 0, "R = 4.7 кОм\nC = 10 мкФ\nτ = 0.047 сек\n3τ = 0.141 сек\nf = 3.388 Гц\n"},
      {"1", 0, "1", 2,
       "R = 1 Ом\nC = 1 пФ\nτ = 0.000000000001 сек\n3τ = 0.000000000003 сек\n"
       "f = 159235668789.809 Гц\n"},
      {"-2.2", 2, "4.7", 1,
       "R = -2.2 МОм\nC = 4.7 нФ\nτ = -0.01034 сек\n3τ = -0.03102 сек\nf = -15.400 Гц\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    Enter(row.r, row.unitR, row.c, row.unitC);
    user().pressLetter(scheme->EditC->edit(), 'C',
                       platform::ControlModifier | platform::ShiftModifier);
    EXPECT_EQ(TheBackend().system->clipboardText(), row.lines);
  }
  EXPECT_EQ(scheme->EditC->edit().text(), "4.7");  // the chord typed nothing
}

// After a calculation error the frequency label still shows the last one that was computed:
// the copy never pairs it with the new inputs, and the next good pair copies whole again.
TEST_F(DesignToolsTest, CopiedResultsNeverPairAFrequencyWithOtherInputs) {
  const auto copied = [this] {
    user().pressLetter(scheme->EditC->edit(), 'C',
                       platform::ControlModifier | platform::ShiftModifier);
    return TheBackend().system->clipboardText();
  };
  Enter("4.7", 1, "10", 0);
  ASSERT_NE(copied().find("f = 3.388 Гц"), std::string::npos);
  Enter("0", 1, "10", 0);
  EXPECT_FALSE(boxes.empty());  // the formula's calculation-error box
  EXPECT_EQ(copied(),
            "R = 0 кОм\nC = 10 мкФ\nτ = 0 сек\n3τ = 0 сек\n"
            "f: не удалось вычислить (ошибка вычисления)\n");
  Enter("1", 1, "1", 0);
  EXPECT_EQ(copied(), "R = 1 кОм\nC = 1 мкФ\nτ = 0.001 сек\n3τ = 0.003 сек\nf = 159.236 Гц\n");
}

// A result too long for its label is copied whole, not as the head the label shows.
TEST_F(DesignToolsTest, CopiedResultsAreWholeWhereALabelShowsThemCut) {
  Enter("1e-100", 0, "1", 2);
  ASSERT_TRUE(scheme->ResultTau->Cut());
  user().rightClick(*scheme->ResultTau->Control);
  user().pickMenuItem(0);
  const double tau = 1e-100 * 1 / 1e12;
  std::string f = RealToFixed(1 / (tau * 3.14 * 2), 0, 3);
  f.erase(0, f.find_first_not_of(' '));  // a right-aligned number's blanks are not shown
  const std::string expected = "R = 1e-100 Ом\nC = 1 пФ\nτ = " + RealToText(tau) +
                               " сек\n3τ = " + RealToText(tau * 3) + " сек\nf = " + f + " Гц\n";
  EXPECT_EQ(TheBackend().system->clipboardText(), expected);
}

TEST_F(DesignToolsTest, AboutNamesTheVersionAndTheLicence) {
  user().rightClick(*scheme->ResultTau->Control);
  user().pickMenuItem(3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "О программе"_cp.view());
  EXPECT_NE(boxes[0].text.find("Лицензия MIT"_cp.view()), std::string::npos);
  EXPECT_NE(boxes[0].text.find(RCF_VERSION), std::string::npos);
}

// A home page is named only when the build was given one.
TEST(AboutTextTest, NamesAHomePageOnlyWhenThereIsOne) {
  EXPECT_EQ(AboutText(""), "Калькулятор RC-фильтра, версия " RCF_VERSION "\nЛицензия MIT");
  EXPECT_EQ(AboutText("https://rcfilter.test/"),
            "Калькулятор RC-фильтра, версия " RCF_VERSION "\nЛицензия MIT\nhttps://rcfilter.test/");
}

// Everything in the plot window without the mouse: Tab goes round its controls and the plot,
// Enter on "Сохранить…" and Ctrl+S ask where to save, the main window's shortcuts work from the
// tool windows too, and Escape closes each.
TEST_F(DesignToolsTest, TheKeyboardAloneWorksThePlotWindow) {
  Enter("1", 1, "1", 0);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  platform::Window& window = plot->window();
  ASSERT_TRUE(window.visible());
  ASSERT_EQ(window.focusedControl(), &plot->kind());
  std::vector<platform::Control*> round;
  if (plot->saveButton() != nullptr) round.push_back(plot->saveButton());
  for (platform::Control* option : std::initializer_list<platform::Control*>{
           &plot->toleranceR(), &plot->toleranceC(), &plot->source(), &plot->sourceUnit(),
           &plot->load(), &plot->loadUnit()}) {
    round.push_back(option);
  }
  if (plot->canvas() != nullptr) round.push_back(plot->canvas());
  round.push_back(&plot->kind());
  for (platform::Control* next : round) {
    user().pressKey(*window.focusedControl(), platform::Key::Tab);
    EXPECT_EQ(window.focusedControl(), next);
  }
  for (auto it = round.rbegin() + 1; it != round.rend(); ++it) {
    user().pressKey(*window.focusedControl(), platform::Key::Tab, platform::ShiftModifier);
    EXPECT_EQ(window.focusedControl(), *it);
  }

  int asked = 0;
  user().whileSaveDialogOpen([&](const platform::SaveFileRequest&) {
    ++asked;
    return std::string();  // cancelled
  });
  if (plot->saveButton() != nullptr) {
    ASSERT_EQ(window.focusedControl(), plot->saveButton());
    user().pressKey(*plot->saveButton(), platform::Key::Enter);
    EXPECT_EQ(asked, 1);
  }
  user().pressLetter(plot->kind(), 'S', platform::ControlModifier);
  user().whileSaveDialogOpen(nullptr);
  EXPECT_EQ(asked, plot->saveButton() != nullptr ? 2 : 1);
  EXPECT_TRUE(boxes.empty());

  TheBackend().system->setClipboardText("");
  user().pressLetter(plot->kind(), 'C', platform::ControlModifier | platform::ShiftModifier);
  EXPECT_EQ(TheBackend().system->clipboardText(), ResultsText(*scheme));

  user().pressKey(plot->kind(), platform::Key::F3);
  StandardValuesWindow* values = tools->standardValues();
  ASSERT_NE(values, nullptr);
  ASSERT_TRUE(values->window().visible());
  user().pressKey(values->target(), platform::Key::F2);
  EXPECT_TRUE(window.active());
  user().pressKey(values->target(), platform::Key::Escape);
  EXPECT_FALSE(values->window().visible());
  user().pressKey(plot->kind(), platform::Key::Escape);
  EXPECT_FALSE(window.visible());
  EXPECT_TRUE(scheme->MainWindow->window().visible());
}

// The canvas shows the figure and, drawn over it, the cursor's marks: lines and dots in their
// colour, nothing else.
void ExpectFigureAndCursor(const platform::Picture& shown, const platform::Picture& figure) {
  ASSERT_GT(shown.items.size(), figure.items.size());
  platform::Picture bare = shown;
  bare.items.resize(figure.items.size());
  EXPECT_EQ(bare, figure);
  for (std::size_t i = figure.items.size(); i < shown.items.size(); ++i) {
    const auto* line = std::get_if<platform::PictureLine>(&shown.items[i]);
    const auto* dot = std::get_if<platform::PictureDot>(&shown.items[i]);
    ASSERT_TRUE(line != nullptr || dot != nullptr) << "item " << i;
    EXPECT_EQ(line != nullptr ? line->color : dot->color, design::CursorColour) << "item " << i;
  }
}

// The picture x of the cursor's line on the canvas; NaN without one.
double CursorX(const platform::Picture& shown) {
  for (const auto& item : shown.items) {
    const auto* line = std::get_if<platform::PictureLine>(&item);
    if (line != nullptr && line->color == design::CursorColour && !line->points.empty()) {
      return line->points.front().x;
    }
  }
  return std::nan("");
}

#ifdef RCF_CLI
// The value the readout line names: "f = 159.2 Гц: …" gives "159.2 Гц".
std::string ReadoutValue(const std::string& cp1251) {
  const std::string utf8 = ToUtf8(cp1251);
  const auto start = utf8.find(" = "), end = utf8.find(": ");
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return utf8.substr(start + 3, end - start - 3);
}

// The command-line tool's readout line for a pair (its operands) at a frequency or a time given
// as the plot window names it ("159.2 Гц"), written as the plot window's line (UTF-8).
std::string CliReadout(const std::string& pair, bool step, const std::string& value) {
  const std::string file = ScratchFile("readout.txt");
  const std::string command = std::string(RCF_CLI) + " calc " + pair +
                              (step ? " --at-time " : " --at ") + value + " > " + file;
  if (std::system(command.c_str()) != 0) return "failed: " + command;
  std::ifstream in(file);
  std::string line, found;
  while (std::getline(in, line)) {
    if (line.rfind("at ", 0) == 0) found = line;
  }
  std::remove(file.c_str());
  // "at 159.2 Гц: -3.01 dB, -45.01°, group delay 499.9 мкс", "at 1.000 мс: charge 63.21 %"
  const auto colon = found.find(": ");
  if (colon == std::string::npos) return "no readout: " + command;
  const std::string at = found.substr(3, colon - 3), rest = found.substr(colon + 2);
  if (step) {
    const auto charge = rest.find("charge "), percent = rest.find(" %");
    if (charge == std::string::npos || percent == std::string::npos) return "unread: " + found;
    return "t = " + at + ": заряд " + rest.substr(charge + 7, percent - charge - 7) + " %";
  }
  const auto db = rest.find(" dB, "), degree = rest.find("°");
  if (db == std::string::npos || degree == std::string::npos) return "unread: " + found;
  return "f = " + at + ": усиление " + rest.substr(0, db) + " дБ, фаза " +
         rest.substr(db + 5, degree - db - 5) + "°";
}
#endif

// The cursor starts on the cut-off, the -3 dB point (or at tau, 63 %), and Left, Right, Home and
// End move it along the axis while the plot has the focus: a twentieth of a decade or of a time
// constant a step, stopping on the cut-off as it passes. The marker stands at the value the line
// under the plot names, and the line reads what `rcfilter-cli calc --at` (or `--at-time`) prints
// for the pair at that value.
TEST_F(DesignToolsTest, TheKeysMoveTheCursorAndItReadsTheCommandLineToolsReadouts) {
  using platform::CanvasKey;
  struct Row {
    int kind;  // 0 Bode, 1 step
    CanvasKey key;
    int times;         // 0: as the kind is chosen
    double expected;   // decades from the cut-off, or time constants
    const char* says;  // a part of the line
  };
  const Row rows[] = {
      {0, CanvasKey::Right, 0, 0, "усиление -3.01 дБ"},
      {0, CanvasKey::Right, 1, 0.05, ""},
      {0, CanvasKey::Right, 19, 1, "усиление -20.05 дБ"},
      {0, CanvasKey::Left, 40, -1, ""},
      {0, CanvasKey::End, 1, 3, ""},
      {0, CanvasKey::Right, 1, 3, ""},  // the end holds it
      {0, CanvasKey::Home, 1, -3, "фаза -0.06°"},
      {1, CanvasKey::Right, 0, 1, "заряд 63.21 %"},
      {1, CanvasKey::Right, 40, 3, "заряд 95.02 %"},
      {1, CanvasKey::End, 1, 5, ""},
      {1, CanvasKey::Home, 1, 0, "заряд 0.00 %"},
      {1, CanvasKey::Right, 1, 0.05, ""},
  };
  Enter("1", 1, "1", 0);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  platform::CanvasControl* canvas = plot->canvas();
  if (canvas == nullptr) GTEST_SKIP() << "this backend cannot draw";
  const double fc = scheme->FormulaFreq->LastResult(), tau = scheme->FormulaTau->LastResult();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + " after " + std::to_string(row.times) + " of key " +
                 std::to_string(static_cast<int>(row.key)));
    if (row.times == 0) {
      user().chooseItem(plot->kind(), row.kind);
      // To the plot by Tab from the list.
      plot->kind().setFocus();
      while (plot->window().focusedControl() != canvas) {
        user().pressKey(*plot->window().focusedControl(), platform::Key::Tab);
      }
    }
    const platform::Key key = row.key == CanvasKey::Left    ? platform::Key::Left
                              : row.key == CanvasKey::Right ? platform::Key::Right
                              : row.key == CanvasKey::Home  ? platform::Key::Home
                                                            : platform::Key::End;
    for (int i = 0; i < row.times; ++i) user().pressKey(*canvas, key);
    EXPECT_EQ(plot->window().focusedControl(), canvas);
    const bool step = row.kind == 1;
    const double exact = step ? tau * row.expected : fc * std::pow(10.0, row.expected);
    EXPECT_EQ(plot->cursorValue(), design::RoundedSignificant(exact, 4));
    const std::string line = ToUtf8(plot->readout().text());
    EXPECT_NE(line.find(row.says), std::string::npos) << line;
    EXPECT_EQ(plot->readout().accessibleName(), plot->readout().text());
    ExpectFigureAndCursor(canvas->picture(), plot->figure());
    const design::CursorAxis axis =
        design::CursorAxisOf(step ? design::PlotKind::Step : design::PlotKind::Bode,
                             PlotWindow::FigureWidth, PlotWindow::FigureHeight);
    const double place = step ? plot->cursorValue() / tau : std::log10(plot->cursorValue() / fc);
    EXPECT_NEAR(CursorX(canvas->picture()), axis.x(place), 1e-9);
#ifdef RCF_CLI
    EXPECT_EQ(line, CliReadout("1 kohm 1 uf", step, ReadoutValue(plot->readout().text())));
#endif
  }
  // Without a plot there is nothing to read.
  TypeOver(*scheme->EditR, "0");
  Look();
  EXPECT_EQ(plot->readout().text(), "");
  TypeOver(*scheme->EditR, "2");
  Look();
  EXPECT_NE(plot->readout().text(), "");
}

// A click on the plot puts the cursor under the pointer (one near the cut-off's line on the
// cut-off), and a drag takes it along; the plot takes the focus.
TEST_F(DesignToolsTest, AClickOrADragOnThePlotMovesTheCursor) {
  struct Row {
    int kind;
    double from, to;  // decades or time constants, as on the axis
    double expected;  // ditto
  };
  const Row rows[] = {
      {0, 1, 1, 1}, {0, 0.004, 0.004, 0}, {0, -2, 2, 2},  {0, 2.5, -4, -3},
      {1, 3, 3, 3}, {1, 4, 1.01, 1},      {1, 0.5, 9, 5},
  };
  Enter("1.6", 1, "100", 1);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  platform::CanvasControl* canvas = plot->canvas();
  if (canvas == nullptr) GTEST_SKIP() << "this backend cannot draw";
  const double fc = scheme->FormulaFreq->LastResult(), tau = scheme->FormulaTau->LastResult();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + ": " + std::to_string(row.from) + " to " +
                 std::to_string(row.to));
    user().chooseItem(plot->kind(), row.kind);
    plot->kind().setFocus();
    user().settle();
    const bool step = row.kind == 1;
    const design::CursorAxis axis =
        design::CursorAxisOf(step ? design::PlotKind::Step : design::PlotKind::Bode,
                             PlotWindow::FigureWidth, PlotWindow::FigureHeight);
    const platform::Rect r = canvas->geometry();
    const platform::PictureFit fit = platform::FitPicture(canvas->picture(), r.width, r.height);
    const auto pixel = [&](double place) {
      const platform::PicturePoint p = fit.toControl({axis.x(place), 200});
      return platform::Point{static_cast<int>(std::lround(p.x)),
                             static_cast<int>(std::lround(p.y))};
    };
    user().dragMouse(*canvas, pixel(row.from), pixel(row.to));
    EXPECT_EQ(plot->window().focusedControl(), canvas);
    const double place = step ? plot->cursorValue() / tau : std::log10(plot->cursorValue() / fc);
    // A pixel of the canvas is a hundredth of a decade, a hundredth of a time constant.
    EXPECT_NEAR(place, row.expected, 0.02);
    if (row.expected == axis.cutoff) {
      EXPECT_EQ(plot->cursorValue(), design::RoundedSignificant(step ? tau : fc, 4));
    }
    ExpectFigureAndCursor(canvas->picture(), plot->figure());
#ifdef RCF_CLI
    EXPECT_EQ(ToUtf8(plot->readout().text()),
              CliReadout("1.6 kohm 100 nf", step, ReadoutValue(plot->readout().text())));
#endif
  }
}

// Where a text's ink may be, from its anchor and its estimated width.
struct TextBox {
  double left, top, right, bottom;
};
TextBox BoxOf(const platform::PictureText& t) {
  const double w = design::EstimatedWidth(t), h = t.size;
  const double left = t.at.x - (t.horizontal == platform::AnchorStart    ? 0
                                : t.horizontal == platform::AnchorMiddle ? w / 2
                                                                         : w);
  const double top = t.at.y - (t.vertical == platform::AnchorStart    ? 0
                               : t.vertical == platform::AnchorMiddle ? h / 2
                                                                      : h);
  return {left, top, left + w, top + h};
}

bool Crosses(const platform::PictureLine& line, const TextBox& box) {
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    const auto a = line.points[i - 1], b = line.points[i];
    for (int k = 0; k <= 100; ++k) {
      const double x = a.x + (b.x - a.x) * k / 100, y = a.y + (b.y - a.y) * k / 100;
      if (x > box.left && x < box.right && y > box.top && y < box.bottom) return true;
    }
  }
  return false;
}

// The plot window's pictures at their size: tick labels of 10 px or more, no line through a
// panel's heading, and the step response's times all in the time axis's units.
// The cursor's axis is the figure's, end to end, and its marks stand inside the panels: its line
// from a panel's top to its foot, its dots on the curves, where the figure marks the cut-off
// (-3 dB and the phase there) and tau, 3 tau and 5 tau, of either filter at any size.
TEST(PlotFigureTest, TheCursorMeetsTheCurvesWhereTheFigureMarksThem) {
  struct Row {
    design::PlotKind kind;
    double place;
    std::vector<platform::Color> marks;  // the figure's dots the cursor's dots fall on
  };
  const Row rows[] = {
      {design::PlotKind::Bode, 0, {design::MainMark, design::PhaseColour}},
      {design::PlotKind::Step, 1, {design::MainMark}},
      {design::PlotKind::Step, 3, {design::SecondMark}},
      {design::PlotKind::Step, 5, {design::ThirdMark}},
  };
  design::PlotInput in;
  in.title = "R = 4.7 кОм, C = 100 нФ";
  in.frequencyText = "338.812";
  in.tauText = "0.00047";
  in.tau3Text = "0.00141";
  in.tau = 4.7e3 * 100e-9;
  in.frequency = 1 / (in.tau * 3.14 * 2);
  for (const auto filter : {design::FilterKind::LowPass, design::FilterKind::HighPass}) {
    in.filter = filter;
    for (const auto& [w, h] : {std::pair{640, 440}, {800, 600}, {300, 200}}) {
      for (const Row& row : rows) {
        const bool step = row.kind == design::PlotKind::Step;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (step ? " step " : " bode ") +
                     std::to_string(row.place));
        const platform::Picture f =
            step ? design::StepFigure(in, w, h) : design::BodeFigure(in, w, h);
        const design::CursorAxis axis = design::CursorAxisOf(row.kind, w, h);
        std::vector<platform::PictureFrame> frames;
        std::vector<platform::PictureDot> dots;
        for (const auto& item : f.items) {
          if (const auto* x = std::get_if<platform::PictureFrame>(&item)) frames.push_back(*x);
          const auto* d = std::get_if<platform::PictureDot>(&item);
          if (d != nullptr &&
              std::find(row.marks.begin(), row.marks.end(), d->color) != row.marks.end()) {
            dots.push_back(*d);
          }
        }
        ASSERT_FALSE(frames.empty());
        EXPECT_NEAR(axis.left, frames[0].x, 1e-9);
        EXPECT_NEAR(axis.right, frames[0].x + frames[0].w, 1e-9);
        EXPECT_NEAR(axis.at(axis.x(row.place)), row.place, 1e-12);
        std::vector<platform::PictureDot> cursorDots;
        std::size_t lines = 0;
        for (const auto& item : design::CursorMarks(in, row.kind, w, h, row.place)) {
          if (const auto* d = std::get_if<platform::PictureDot>(&item)) cursorDots.push_back(*d);
          if (const auto* l = std::get_if<platform::PictureLine>(&item)) {
            ASSERT_EQ(l->points.size(), 2u);
            const platform::PictureFrame& panel = frames[lines++ % frames.size()];
            EXPECT_NEAR(l->points[0].x, axis.x(row.place), 1e-9);
            EXPECT_EQ(l->points[0].x, l->points[1].x);
            EXPECT_NEAR(l->points[0].y, panel.y, 1e-9);
            EXPECT_NEAR(l->points[1].y, panel.y + panel.h, 1e-9);
          }
        }
        EXPECT_EQ(lines, frames.size());
        ASSERT_EQ(cursorDots.size(), dots.size());
        for (std::size_t i = 0; i < dots.size(); ++i) {
          EXPECT_NEAR(cursorDots[i].at.x, dots[i].at.x, 1e-6);
          EXPECT_NEAR(cursorDots[i].at.y, dots[i].at.y, 1e-6);
        }
      }
    }
  }
}

TEST(PlotFigureTest, ReadableAtThePlotWindowsSize) {
  design::PlotInput in;
  in.title = "R = 4.7 кОм, C = 100 нФ";
  in.frequencyText = "338.812";
  in.tauText = "0.00047";
  in.tau3Text = "0.00141";
  in.tau = 4.7e3 * 100e-9;
  in.frequency = 1 / (in.tau * 3.14 * 2);
  const std::vector<std::string> headings = {"Амплитудно-частотная характеристика",
                                             "Фазо-частотная характеристика", "Заряд конденсатора"};
  for (const bool step : {false, true}) {
    SCOPED_TRACE(step ? "step" : "bode");
    const platform::Picture f =
        step ? design::StepFigure(in, PlotWindow::FigureWidth, PlotWindow::FigureHeight)
             : design::BodeFigure(in, PlotWindow::FigureWidth, PlotWindow::FigureHeight);
    std::vector<platform::PictureFrame> frames;
    std::vector<platform::PictureText> texts;
    std::vector<platform::PictureLine> lines;
    for (const auto& item : f.items) {
      if (const auto* x = std::get_if<platform::PictureFrame>(&item)) frames.push_back(*x);
      if (const auto* x = std::get_if<platform::PictureText>(&item)) texts.push_back(*x);
      if (const auto* x = std::get_if<platform::PictureLine>(&item)) lines.push_back(*x);
    }
    int ticks = 0, headed = 0;
    for (const auto& t : texts) {
      const bool inFrame = std::any_of(frames.begin(), frames.end(), [&](const auto& r) {
        return t.at.x > r.x && t.at.x < r.x + r.w && t.at.y > r.y && t.at.y < r.y + r.h;
      });
      const bool number = !t.utf8.empty() &&
                          (std::isdigit(static_cast<unsigned char>(t.utf8[0])) || t.utf8[0] == '-');
      if (number && !inFrame && !t.turned) {
        ++ticks;
        EXPECT_GE(t.size, 10) << t.utf8;
      }
      if (std::find(headings.begin(), headings.end(), t.utf8) == headings.end()) continue;
      ++headed;
      for (const auto& line : lines) EXPECT_FALSE(Crosses(line, BoxOf(t))) << t.utf8;
    }
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(headed, step ? 1 : 2);
    if (step) {
      const auto has = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto& t) { return t.utf8 == text; });
      };
      EXPECT_TRUE(has("τ = 470 мкс, 63 %"));
      EXPECT_TRUE(has("3τ = 1.41 мс, 95 %"));
      EXPECT_TRUE(has("5τ = 2.35 мс, 99.3 %"));
      EXPECT_TRUE(has("470 мкс"));
    }
  }
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// A tool window goes right of the main window, else left, else below, else above; shrinks (a
// sizable one) rather than cover it; where no strip holds it even shrunk, the main window moves
// the least distance inside the area (sideways first, never onto another tool window); and covers
// it only when the area is too small for both.
TEST(PlaceBesideTest, BesideTheMainWindowWhereThereIsRoom) {
  struct Row {
    const char* what;
    platform::Rect main;
    platform::Size wanted, least;
    platform::Rect area, expected;
    platform::Rect movedTo = {};  // empty: the main window stays
    std::vector<platform::Rect> keepClear = {};
  };
  const platform::Rect hd{0, 0, 1920, 1040};
  // 1600 x 1200 at 192 DPI: 800 x 600 logical pixels, the calculator's frame around 375 x 240
  // centred on it; the plot window and the standard-values window's narrow layout.
  const platform::Rect small{0, 0, 800, 600}, centred{204, 160, 391, 280};
  const platform::Size plot{660, 520}, plotLeast{400, 300};
  const platform::Size values{392, 566}, valuesLeast{392, 522};
  const Row rows[] = {
      {"right", {772, 420, 375, 240}, {660, 520}, {200, 200}, hd, {1155, 420, 660, 520}},
      {"right, raised to stay on the screen",
       {772, 800, 375, 240},
       {660, 520},
       {200, 200},
       hd,
       {1155, 520, 660, 520}},
      {"left", {1500, 100, 375, 240}, {660, 520}, {200, 200}, hd, {832, 100, 660, 520}},
      {"below", {0, 0, 1920, 300}, {660, 520}, {200, 200}, hd, {0, 308, 660, 520}},
      {"above", {100, 700, 1800, 300}, {660, 520}, {200, 200}, hd, {100, 172, 660, 520}},
      {"a second monitor's area",
       {2100, 100, 375, 240},
       {660, 520},
       {200, 200},
       {1920, 0, 1280, 1024},
       {2483, 100, 660, 520}},
      {"shrunk into the widest clear strip",
       {212, 180, 375, 240},
       {660, 520},
       {200, 200},
       small,
       {595, 80, 205, 520}},
      {"the plot at 192 DPI: the calculator moves left, as far as the area lets the plot widen",
       centred,
       plot,
       plotLeast,
       small,
       {399, 80, 401, 520},
       {0, 160, 391, 280}},
      {"the plot on 1024 x 768: the calculator makes room for nearly all of it",
       {316, 244, 391, 280},
       plot,
       plotLeast,
       {0, 0, 1024, 768},
       {399, 244, 625, 520},
       {0, 244, 391, 280}},
      {"the narrow standard values at 192 DPI",
       centred,
       values,
       valuesLeast,
       small,
       {408, 34, 392, 566},
       {9, 160, 391, 280}},
      {"the standard values beside the plot already there: nothing moves",
       {1, 160, 391, 280},
       values,
       valuesLeast,
       small,
       {400, 34, 392, 566},
       {},
       {{400, 80, 400, 520}}},
      {"the plot after the standard values: the calculator moves on, away from them",
       {9, 160, 391, 280},
       plot,
       plotLeast,
       small,
       {399, 80, 401, 520},
       {0, 160, 391, 280},
       {{408, 34, 392, 566}}},
      {"not onto another tool window: the calculator moves right instead",
       centred,
       plot,
       plotLeast,
       small,
       {0, 80, 401, 520},
       {409, 160, 391, 280},
       {{0, 50, 392, 566}}},
      {"up or down only where sideways cannot",
       {104, 210, 391, 280},
       plot,
       plotLeast,
       {0, 0, 600, 700},
       {0, 288, 600, 412},
       {104, 0, 391, 280}},
      {"the plot at 192 DPI on a second monitor",
       {1804, 160, 391, 280},
       plot,
       plotLeast,
       {1600, 0, 800, 600},
       {1999, 80, 401, 520},
       {1600, 160, 391, 280}},
      {"covering when the area is too small for both at 192 DPI (1280 x 1024)",
       {124, 116, 391, 280},
       plot,
       plotLeast,
       {0, 0, 640, 512},
       {0, 0, 640, 512}},
      {"covering when no strip is large enough",
       {212, 180, 375, 240},
       {640, 387},
       {640, 387},
       small,
       {160, 180, 640, 387}},
      {"never larger than the area",
       {0, 0, 375, 240},
       {900, 700},
       {900, 700},
       small,
       {0, 0, 800, 600}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Placement at = PlaceBeside(row.main, row.wanted, row.least, row.area, row.keepClear);
    const platform::Rect& t = at.tool;
    EXPECT_EQ(t, row.expected) << t.left << "," << t.top << " " << t.width << "x" << t.height;
    EXPECT_TRUE(Inside(t, row.area));
    const platform::Rect main = row.movedTo.width > 0 ? row.movedTo : row.main;
    EXPECT_EQ(at.main, main) << at.main.left << "," << at.main.top;
    EXPECT_EQ(at.clear, !Overlap(t, at.main));
    if (row.movedTo.width > 0) {
      EXPECT_TRUE(at.clear);
      EXPECT_TRUE(Inside(at.main, row.area));
      for (const platform::Rect& other : row.keepClear) EXPECT_FALSE(Overlap(at.main, other));
    }
  }
}

// A window widened for its columns grows rightwards, then shifts left, but stops at the gap before
// a main window level with it and at the area's edges; below the main window, or already on it,
// it may take the area's whole width; it never narrows.
TEST(WidenedBesideTest, StopsBeforeTheMainWindowAndTheAreasEdges) {
  struct Row {
    const char* what;
    platform::Rect tool;
    int width;
    platform::Rect main, area, expected;
  };
  const platform::Rect area{0, 0, 1024, 738}, calculator{0, 264, 391, 280};
  const Row rows[] = {
      {"right, room enough", {399, 100, 600, 600}, 620, calculator, area, {399, 100, 620, 600}},
      {"right, stops at the area's right edge",
       {399, 100, 600, 600},
       900,
       calculator,
       area,
       {399, 100, 625, 600}},
      {"right, shifted left no nearer than the gap",
       {450, 100, 560, 600},
       900,
       calculator,
       area,
       {399, 100, 625, 600}},
      {"left, grows into the room on its left",
       {300, 100, 560, 600},
       800,
       {900, 100, 124, 400},
       area,
       {92, 100, 800, 600}},
      {"left, stops at the gap before the main window",
       {100, 100, 560, 600},
       1000,
       {700, 100, 324, 400},
       area,
       {0, 100, 692, 600}},
      {"below: the whole width",
       {0, 300, 560, 400},
       900,
       {0, 0, 391, 280},
       area,
       {0, 300, 900, 400}},
      {"below, wider than the area",
       {100, 300, 560, 400},
       2000,
       {0, 0, 391, 280},
       area,
       {0, 300, 1024, 400}},
      {"on the main window already: as wide as the area",
       {200, 200, 560, 400},
       1200,
       calculator,
       area,
       {0, 200, 1024, 400}},
      {"wide enough: as it is", {399, 100, 700, 600}, 650, calculator, area, {399, 100, 700, 600}},
      {"in an area that does not start at zero",
       {1399, 100, 600, 600},
       900,
       {1000, 264, 391, 280},
       {1000, 0, 1024, 738},
       {1399, 100, 625, 600}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const platform::Rect t = WidenedBeside(row.tool, row.width, row.main, row.area);
    EXPECT_EQ(t, row.expected) << t.left << "," << t.top << " " << t.width << "x" << t.height;
    EXPECT_GE(t.width, row.tool.width);
  }
}

// Opened from the calculator in either order, each tool window lies wholly in the work area of
// the main window's monitor and clear of the main window wherever the area holds both (the
// calculator moved if it must, the standard values in their narrow layout if they must).
TEST_F(DesignToolsTest, ToolWindowsOpenBesideTheCalculator) {
  platform::Window& main = scheme->MainWindow->window();
  const platform::Rect area = TheBackend().system->workArea(&main);
  for (const bool plotFirst : {true, false}) {
    SCOPED_TRACE(plotFirst ? "F2, then F3" : "F3, then F2");
    if (!plotFirst) {
      // Both closed, the calculator centred again: tool windows are placed when first made.
      tools = std::make_unique<DesignTools>(*scheme);
      const platform::Rect m = main.geometry();
      main.setGeometry({area.left + (area.width - m.width) / 2,
                        area.top + (area.height - m.height) / 2, m.width, m.height});
    }
    for (const platform::Key key : plotFirst ? std::array{platform::Key::F2, platform::Key::F3}
                                             : std::array{platform::Key::F3, platform::Key::F2}) {
      user().pressKey(scheme->EditR->edit(), key);
    }
    ASSERT_NE(tools->plot(), nullptr);
    ASSERT_NE(tools->standardValues(), nullptr);
    const platform::Rect m = main.geometry();
    const platform::Size values = tools->standardValues()->leastSize();
    const bool room =
        area.width >= m.width + 8 + std::max(PlotWindow::MinimumWidth, values.width) ||
        area.height >= m.height + 8 + std::max(PlotWindow::MinimumHeight, values.height);
    EXPECT_TRUE(Inside(m, area));
    for (platform::Window* tool : {&tools->plot()->window(), &tools->standardValues()->window()}) {
      SCOPED_TRACE(tool->title());
      const platform::Rect at = tool->geometry();
      EXPECT_TRUE(Inside(at, area)) << at.left << "," << at.top << " " << at.width << "x"
                                    << at.height << " in " << area.width << "x" << area.height;
      if (room) {
        EXPECT_FALSE(Overlap(at, m))
            << at.left << "," << at.top << " " << at.width << "x" << at.height << " over " << m.left
            << "," << m.top << " " << m.width << "x" << m.height;
      }
    }
  }
}

// The x where a polyline first falls through the height y.
double CrossingX(const platform::PictureLine& line, double y) {
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    const auto a = line.points[i - 1], b = line.points[i];
    if ((a.y - y) * (b.y - y) <= 0 && a.y != b.y)
      return a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
  }
  return NAN;
}

// "1 кГц", "100 Гц", "10 МГц": the frequency a tick text names.
double TickFrequency(const std::string& text) {
  const struct {
    const char* unit;
    double scale;
  } units[] = {{" мкГц", 1e-6}, {" мГц", 1e-3}, {" Гц", 1},
               {" кГц", 1e3},   {" МГц", 1e6},  {" ГГц", 1e9}};
  for (const auto& u : units) {
    const std::string unit = u.unit;
    if (text.size() <= unit.size() || !text.ends_with(unit)) continue;
    const std::string number = text.substr(0, text.size() - unit.size());
    if (number.find_first_not_of("0123456789.") != std::string::npos) return NAN;
    return std::stod(number) * u.scale;
  }
  return NAN;
}

// F2 from a box: the gain curve falls through -3 dB at the frequency the main window shows, read
// off the picture's own axis; typing redraws it, and an error shows a message instead.
TEST_F(DesignToolsTest, ThePlotFollowsTheMainWindow) {
  struct Row {
    const char* r;
    int unitR;
    const char* c;
    int unitC;
  };
  const Row rows[] = {{"1", 1, "1", 0},
                      {"4.7", 1, "10", 0},
                      {"1.6", 1, "100", 1},
                      {"33", 0, "2.2", 2},
                      {"100", 1, "1", 0}};
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->window().visible());
  ASSERT_NE(plot->canvas(), nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.r) + " / " + row.c);
    Enter(row.r, row.unitR, row.c, row.unitC);
    Look();
    const platform::Picture& picture = plot->canvas()->picture();
    ASSERT_TRUE(picture.message.empty());
    ExpectFigureAndCursor(picture, plot->figure());
    std::vector<platform::PictureFrame> frames;
    const platform::PictureLine* gain = nullptr;
    std::vector<std::pair<double, double>> ticks;  // x, frequency
    for (const auto& item : picture.items) {
      if (const auto* f = std::get_if<platform::PictureFrame>(&item)) frames.push_back(*f);
      const auto* l = std::get_if<platform::PictureLine>(&item);
      if (l != nullptr && l->points.size() > 100 && gain == nullptr) gain = l;
      const auto* t = std::get_if<platform::PictureText>(&item);
      if (t != nullptr && !std::isnan(TickFrequency(t->utf8))) {
        ticks.emplace_back(t->at.x, TickFrequency(t->utf8));
      }
    }
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_NE(gain, nullptr);
    ASSERT_GE(ticks.size(), 2u);
    // The gain panel spans +5 to -65 dB.
    const double minus3 = -10 * std::log10(2.0);
    const double y = frames[0].y + (5 - minus3) / 70 * frames[0].h;
    const double x = CrossingX(*gain, y);
    const auto [x0, f0] = ticks.front();
    const auto [x1, f1] = ticks.back();
    const double shownLog = std::log10(f0) + (x - x0) / (x1 - x0) * std::log10(f1 / f0);
    const std::string shown = ToUtf8(scheme->ResultFreq->Text());
    EXPECT_NEAR(shownLog, std::log10(std::stod(shown)), 0.01) << shown;
    bool labelled = false;
    for (const auto& item : picture.items) {
      const auto* t = std::get_if<platform::PictureText>(&item);
      labelled = labelled || (t != nullptr &&
                              t->utf8.find(shown.substr(shown.find_first_not_of(' ')) + " Гц") !=
                                  std::string::npos);
    }
    EXPECT_TRUE(labelled);
  }

  TypeOver(*scheme->EditR, "0");
  Look();
  EXPECT_FALSE(plot->canvas()->picture().message.empty());
  EXPECT_TRUE(plot->canvas()->picture().items.empty());
  TypeOver(*scheme->EditR, "2");
  Look();
  EXPECT_TRUE(plot->canvas()->picture().message.empty());

  // The canvas grows with the window; the picture stays the same figure. From its full size: beside
  // the calculator on a small screen it may start shrunk, its controls in two rows.
  user().dragSize(plot->window(), {PlotWindow::FigureWidth + PlotWindow::AroundWidth,
                                   PlotWindow::FigureHeight + PlotWindow::AroundHeight});
  Look();
  const platform::Rect outer = plot->window().geometry(), canvas = plot->canvas()->geometry();
  user().dragSize(plot->window(), {outer.width + 160, outer.height + 120});
  Look();
  const platform::Rect grown = plot->window().geometry();
  EXPECT_GT(grown.width, outer.width);
  EXPECT_EQ(plot->canvas()->geometry().width - canvas.width, grown.width - outer.width);
  EXPECT_EQ(plot->canvas()->geometry().height - canvas.height, grown.height - outer.height);
  ExpectFigureAndCursor(plot->canvas()->picture(), plot->figure());

  // At most one plot window.
  user().rightClick(*scheme->CaptionR->Control);
  user().pickMenuItem(1);
  EXPECT_EQ(tools->plot(), plot);
}

#ifdef RCF_CLI
// The window's plot is the command-line tool's, item for item, for the same pair.
TEST_F(DesignToolsTest, ThePlotIsTheCommandLineToolsFigure) {
  struct Row {
    const char* r;
    int unitR;
    const char* c;
    int unitC;
    const char* cli;
  };
  const Row rows[] = {{"4.7", 1, "10", 0, "4.7 kohm 10 uf"},
                      {"1.6", 1, "100", 1, "1.6 kohm 100 nf"}};
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  ASSERT_NE(tools->plot(), nullptr);
  const std::string file = ScratchFile("window-plot.svg");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cli);
    Enter(row.r, row.unitR, row.c, row.unitC);
    Look();
    const std::string command = std::string(RCF_CLI) + " plot " + row.cli + " --size " +
                                std::to_string(PlotWindow::FigureWidth) + "x" +
                                std::to_string(PlotWindow::FigureHeight) + " --out " + file;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(file, std::ios::binary);
    std::stringstream cli;
    cli << in.rdbuf();
    EXPECT_EQ(platform::SvgDocument(tools->plot()->figure()), cli.str());
  }
  std::remove(file.c_str());
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// "Сохранить…" writes the figure shown as the command-line tool's plot writes it, byte for byte:
// SVG or PNG by the name the user gives, the chosen type's extension where it has none.
TEST_F(DesignToolsTest, SavingThePlotWritesTheCommandLineToolsFile) {
  struct Row {
    int kind;
    const char* typed;  // in the temporary folder
    const char* saved;
    const char* cli;
  };
  const Row rows[] = {{0, "window-bode", "window-bode.svg", "--kind bode"},
                      {1, "window-step.svg", "window-step.svg", "--kind step"},
#ifdef RCF_CLI_PNG
                      {0, "window-bode.png", "window-bode.png", "--kind bode"}
#endif
  };
  Enter("1.6", 1, "100", 1);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  if (plot->saveButton() == nullptr) GTEST_SKIP() << "this backend has no push buttons yet";
  const std::string dir = ScratchFile("");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    user().chooseItem(plot->kind(), row.kind);
    Look();
    std::vector<std::string> asked;
    user().whileSaveDialogOpen([&](const platform::SaveFileRequest& shown) {
      asked.push_back(shown.title);
      return dir + row.typed;
    });
    user().click(*plot->saveButton());
    user().whileSaveDialogOpen(nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{std::string("Сохранить график"_cp)});
    const std::string cliFile = dir + "cli-" + row.saved;
    const std::string command = std::string(RCF_CLI) + " plot 1.6 kohm 100 nf " + row.cli +
                                " --size " + std::to_string(PlotWindow::FigureWidth) + "x" +
                                std::to_string(PlotWindow::FigureHeight) + " --out " + cliFile;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string saved = FileBytes(dir + row.saved);
    const std::string written = FileBytes(cliFile);
    EXPECT_FALSE(saved.empty());
    // Whole files, not shown: a PNG would fill the screen.
    EXPECT_TRUE(saved == written) << saved.size() << " bytes saved, " << written.size()
                                  << " written by the command-line tool";
    std::remove(cliFile.c_str());
    std::remove((dir + row.saved).c_str());
  }
  EXPECT_TRUE(boxes.empty());
}
#endif

// With the parts' tolerances, a source and a load in its option boxes, the window's plot is the
// command-line tool's with the same options, byte for byte, of either kind; the cursor reads the
// loaded filter as the tool does. A box that cannot be read is left out, and the line under the
// plot says why.
TEST_F(DesignToolsTest, ThePlotsOptionsDrawTheCommandLineToolsBandAndLoadedCurve) {
  struct Row {
    const char *tolR, *tolC, *source;
    int sourceUnit;
    const char* load;
    int loadUnit;
    const char* cli;
    bool readable;
  };
  const Row rows[] = {
      {"5", "10", "", 0, "", 0, "--tol-r 5 --tol-c 10", true},
      {"", "", "50", 0, "10", 1, "--source 50 ohm --load 10 kohm", true},
      {"1", "", "", 0, "4k7", 0, "--tol-r 1 --load 4k7", true},
      {"2", "20", "0", 0, "1", 2, "--tol-r 2 --tol-c 20 --source 0 ohm --load 1 megohm", true},
      {"пять", "", "", 0, "33", 1, "--load 33 kohm", false},
      {"", "", "", 0, "0", 0, "", false},
  };
  Enter("1.6", 1, "100", 1);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  const auto typeOver = [this](platform::EditControl& box, std::string_view text) {
    box.setSelection(0, static_cast<int>(box.text().size()));
    if (text.empty()) {
      user().pressKey(box, platform::Key::Delete);
    } else {
      user().typeText(box, ToCp1251(text));
    }
  };
#ifdef RCF_CLI
  const std::string file = ScratchFile("options-plot.svg");
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cli);
    typeOver(plot->toleranceR(), row.tolR);
    typeOver(plot->toleranceC(), row.tolC);
    typeOver(plot->source(), row.source);
    user().chooseItem(plot->sourceUnit(), row.sourceUnit);
    typeOver(plot->load(), row.load);
    user().chooseItem(plot->loadUnit(), row.loadUnit);
    for (int kind : {0, 1}) {
      SCOPED_TRACE(kind);
      user().chooseItem(plot->kind(), kind);
      Look();
      const bool banded = row.tolR[0] != '\0' || row.tolC[0] != '\0';
      bool shaded = false;
      for (const auto& item : plot->figure().items) {
        const auto* area = std::get_if<platform::PictureArea>(&item);
        shaded = shaded || (area != nullptr && area->color == design::BandShade);
      }
      EXPECT_EQ(shaded, banded && row.readable);
      const std::string line = ToUtf8(plot->readout().text());
      EXPECT_EQ(line.find(": ") != std::string::npos && line.find(" = ") != std::string::npos,
                row.readable)
          << line;
#ifdef RCF_CLI
      const std::string command = std::string(RCF_CLI) + " plot 1.6 kohm 100 nf " + row.cli +
                                  (kind == 1 ? " --kind step" : "") + " --size " +
                                  std::to_string(PlotWindow::FigureWidth) + "x" +
                                  std::to_string(PlotWindow::FigureHeight) + " --out " + file;
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      EXPECT_EQ(platform::SvgDocument(plot->figure()), FileBytes(file));
      if (row.readable) {
        EXPECT_EQ(line, CliReadout(std::string("1.6 kohm 100 nf ") + row.cli, kind == 1,
                                   ReadoutValue(plot->readout().text())));
      }
#endif
    }
  }
#ifdef RCF_CLI
  std::remove(file.c_str());
#endif
}

// The save dialog answers with a UTF-8 path: a folder and files with Cyrillic letters in their
// names take the plots as any others do.
TEST_F(DesignToolsTest, SavingIntoAFolderWithCyrillicLettersInItsName) {
  Enter("1.6", 1, "100", 1);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  if (plot->saveButton() == nullptr) GTEST_SKIP() << "this backend has no push buttons yet";
  const auto FromUtf8 = [](const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
  };
  const std::string folder = ::testing::TempDir() + "rcf-tools-" + TheBackend().name + "-Графики";
  // As the user types it into the dialog: Windows' file dialog reads a slash as a switch.
  const std::string separator = std::filesystem::path::preferred_separator == '/' ? "/" : "\\";
  std::filesystem::remove_all(FromUtf8(folder));
  ASSERT_TRUE(std::filesystem::create_directory(FromUtf8(folder)));
  const char* const names[] = {"ачх.svg", "переходная.svg"};
  for (const int kind : {0, 1}) {
    user().chooseItem(plot->kind(), kind);
    Look();
    const std::string file = folder + separator + names[kind];
    user().whileSaveDialogOpen([&](const platform::SaveFileRequest&) { return file; });
    user().click(*plot->saveButton());
    user().whileSaveDialogOpen(nullptr);
    std::ifstream in(FromUtf8(file), std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), platform::SvgDocument(plot->figure())) << names[kind];
  }
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : ToUtf8(boxes.front().text));
  // No temporary file is left beside them.
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(FromUtf8(folder))) {
    left.push_back(entry.path().filename());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::filesystem::path>{FromUtf8(names[0]), FromUtf8(names[1])}));
  std::filesystem::remove_all(FromUtf8(folder));
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Every type the save dialog offers is written: SVG, and PNG where the build paints it, a whole
// PNG of the figure's size (on Windows through the Imaging Component).
TEST_F(DesignToolsTest, EveryOfferedTypeIsWritten) {
  Enter("1.6", 1, "100", 1);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  PlotWindow* plot = tools->plot();
  ASSERT_NE(plot, nullptr);
  Look();
  std::vector<std::pair<std::string, std::string>> offered;
  user().whileSaveDialogOpen([&](const platform::SaveFileRequest& shown) {
    offered = shown.types;
    return std::string();
  });
  user().pressLetter(plot->kind(), 'S', platform::ControlModifier);
  if (offered.empty()) GTEST_SKIP() << "this backend has no save dialog";
  EXPECT_EQ(offered.front(), (std::pair<std::string, std::string>{"SVG", "svg"}));
  for (const auto& [name, extension] : offered) {
    SCOPED_TRACE(name);
    const std::string file =
        ::testing::TempDir() + "rcf-tools-" + TheBackend().name + "-offered." + extension;
    user().whileSaveDialogOpen([&](const platform::SaveFileRequest&) { return file; });
    user().pressLetter(plot->kind(), 'S', platform::ControlModifier);
    std::ifstream in(file, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    const std::string bytes = saved.str();
    std::remove(file.c_str());
    if (extension == "svg") {
      EXPECT_EQ(bytes, platform::SvgDocument(plot->figure()));
      continue;
    }
    ASSERT_EQ(extension, "png");
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndianAt(bytes, 16), static_cast<std::uint32_t>(PlotWindow::FigureWidth));
    EXPECT_EQ(BigEndianAt(bytes, 20), static_cast<std::uint32_t>(PlotWindow::FigureHeight));
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
  }
  user().whileSaveDialogOpen(nullptr);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : ToUtf8(boxes.front().text));
#ifdef _WIN32
  EXPECT_EQ(offered.size(), 2u);  // PNG is painted by the Win32 painter
#endif
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

void TypeOverEdit(platform::UserInput& user, platform::EditControl& edit, std::string_view text) {
  edit.setSelection(0, static_cast<int>(edit.text().size()));
  if (text.empty()) user.pressKey(edit, platform::Key::Delete);
  user.typeText(edit, ToCp1251(text));
}

// The row of the standard-values window whose label is the given one, or -1.
int RowLabelled(const StandardValuesWindow& v, std::string_view label) {
  for (std::size_t i = 0; i < v.rows().size(); ++i) {
    if (v.rows()[i].label == label) return static_cast<int>(i);
  }
  return -1;
}

// The table's text of a row and column, in UTF-8.
std::string Cell(const StandardValuesWindow& v, int row, int column) {
  return ToUtf8(v.table()->cellText(row, column));
}

// The column under a header, or -1.
int ColumnHeaded(const StandardValuesWindow& v, std::string_view header) {
  for (int c = 0; c < v.table()->columnCount(); ++c) {
    if (ToUtf8(v.table()->headerText(c)) == header) return c;
  }
  return -1;
}

// F3 opens the window with the main window's values; 1 kHz with 100 нФ in E24, the row above
// clicked and "Применить" put its pair into the main window, which then shows what that row
// promised.
TEST_F(DesignToolsTest, TheChosenStandardPairGoesIntoTheMainWindow) {
  Enter("4.7", 1, "100", 1);
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  EXPECT_TRUE(v->window().visible());
  EXPECT_EQ(v->target().text(), design::ShortestText(scheme->FormulaFreq->LastResult()));
  EXPECT_EQ(v->givenPart().currentIndex(), 0);
  EXPECT_EQ(v->givenValue().text(), "100");
  EXPECT_EQ(v->givenUnit().itemText(v->givenUnit().currentIndex()), "нФ"_cp.view());
  EXPECT_EQ(v->seriesR().itemText(v->seriesR().currentIndex()), "E24");
  // Screen readers name each input by what it asks for, no two alike.
  std::vector<std::string> names;
  for (const platform::Control* c : std::initializer_list<const platform::Control*>{
           &v->target(), &v->givenPart(), &v->givenValue(), &v->givenUnit(), &v->seriesR(),
           &v->seriesC(), &v->toleranceR(), &v->toleranceC(), &v->typeR(), &v->typeC(),
           &v->combineR(), &v->combineC(), &v->within(), &v->source(), &v->sourceUnit(), &v->load(),
           &v->loadUnit(), v->table(), v->applyButton()}) {
    if (c == nullptr) continue;
    EXPECT_NE(c->accessibleName(), "");
    EXPECT_EQ(std::count(names.begin(), names.end(), c->accessibleName()), 0);
    names.push_back(c->accessibleName());
  }

  TypeOverEdit(user(), v->target(), "1k");
  const int above = RowLabelled(*v, "E24 выше");
  ASSERT_GE(above, 0);
  const design::Row promised = v->rows()[static_cast<std::size_t>(above)].row;
  EXPECT_EQ(promised.r.text + " " +
                std::string(design::UnitName(design::Kind::Resistance, promised.r.unit)),
            "1.6 кОм");
  // The table shows what the row promises, under its headers.
  EXPECT_EQ(Cell(*v, above, ColumnHeaded(*v, "R")), "1.6 кОм");
  EXPECT_EQ(Cell(*v, above, ColumnHeaded(*v, "C")), "100 нФ");
  EXPECT_EQ(Cell(*v, above, ColumnHeaded(*v, "f в окне")),
            Trim(ToUtf8(promised.results.frequency)) + " Гц");
  EXPECT_EQ(Cell(*v, above, ColumnHeaded(*v, "f, 4 знака")), promised.frequency4);
  EXPECT_EQ(Cell(*v, above, ColumnHeaded(*v, "Отклонение")), promised.deviationText);
  user().clickRow(*v->table(), above);
  EXPECT_EQ(v->table()->currentRow(), above);
  EXPECT_EQ(scheme->EditR->edit().text(), "4.7");  // selecting alone changes nothing
  if (v->applyButton() != nullptr) {
    user().click(*v->applyButton());
  } else {
    user().pressKey(*v->table(), platform::Key::Enter);
  }
  RcFilterScheme& s = *scheme;
  EXPECT_EQ(s.EditR->edit().text(), "1.6");
  EXPECT_EQ(s.UnitR->list().itemText(s.UnitR->list().currentIndex()), "кОм"_cp.view());
  EXPECT_EQ(s.EditC->edit().text(), "100");
  EXPECT_EQ(s.UnitC->list().itemText(s.UnitC->list().currentIndex()), "нФ"_cp.view());
  EXPECT_EQ(s.ResultFreq->Text(), promised.results.frequency);
  EXPECT_EQ(s.ResultTau->Text(), promised.results.tau);
  EXPECT_EQ(s.Result95->Text(), promised.results.tau3);
#ifdef RCF_CLI
  // The command-line tool's calc for the same pair: τ, 3τ and the frequency, one per line.
  const std::string file = ScratchFile("calc.txt");
  const std::string command = std::string(RCF_CLI) + " calc 1.6 kohm 100 nf > " + file;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(file);
  std::string tau, tau3, frequency;
  std::getline(in, tau);
  std::getline(in, tau3);
  std::getline(in, frequency);
  EXPECT_EQ(ToUtf8(s.ResultTau->Text()), tau);
  EXPECT_EQ(ToUtf8(s.Result95->Text()), tau3);
  EXPECT_EQ(ToUtf8(s.ResultFreq->Text()), frequency);
  std::remove(file.c_str());
#endif

  // At most one window.
  user().pressKey(scheme->EditC->edit(), platform::Key::F3);
  EXPECT_EQ(tools->standardValues(), v);
}

// What cannot be found is said in the message line and leaves out the rows it would give.
TEST_F(DesignToolsTest, TheStandardValuesWindowSaysWhatItCannotRead) {
  struct Row {
    const char* target;
    const char* given;
    const char* tolerance;
    bool message;
    std::size_t rows;  // neighbours and pairs
    bool band;         // a column with the cut-off over the tolerances
  };
  const Row rows[] = {
      {"1k", "100", "", false, 8, false}, {"abc", "100", "", true, 0, false},
      {"0", "100", "", true, 0, false},   {"1k", "0", "", true, 5, false},
      {"1k", "x", "", true, 5, false},    {"1k", "100n", "", false, 8, false},
      {"1k", "100", "5", false, 8, true}, {"1k", "100", "60", true, 8, false},
      {"1k", "1e2", "", false, 8, false}, {"1k", ".5", "", false, 8, false},
      {"1k", "1e", "", true, 5, false},   {"1k", "1e999", "", true, 5, false},
  };
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.target) + " / " + row.given + " / " + row.tolerance);
    TypeOverEdit(user(), v->target(), row.target);
    TypeOverEdit(user(), v->givenValue(), row.given);
    TypeOverEdit(user(), v->toleranceR(), row.tolerance);
    EXPECT_EQ(!v->message().empty(), row.message) << ToUtf8(v->message());
    EXPECT_EQ(v->rows().size(), row.rows);
    EXPECT_EQ(v->table()->rowCount(), static_cast<int>(row.rows));
    const int band = ColumnHeaded(*v, "Полоса по допускам");
    EXPECT_EQ(band >= 0, row.band);
    for (int r = 0; band >= 0 && r < v->table()->rowCount(); ++r) {
      EXPECT_NE(Cell(*v, r, band).find("…"), std::string::npos) << Cell(*v, r, band);
    }
  }
}

// The tolerance to keep and the loading: empty is none, what cannot be read is said and leaves
// the rest of the question as it was.
TEST_F(DesignToolsTest, TheOptionsSayWhatTheyCannotRead) {
  struct Row {
    const char *within, *source, *load;
    bool message;
    bool designs;  // the rows are designs to a tolerance
  };
  const Row rows[] = {
      {"", "", "", false, false},      {"2", "", "", false, true},    {"0", "", "", true, false},
      {"60", "", "", true, false},     {"x", "", "", true, false},    {"", "0", "", false, false},
      {"", "50", "10k", false, false}, {"", "-5", "", true, false},   {"", "", "0", true, false},
      {"", "", "2000M", true, false},  {"1", "", "10k", false, true}, {"", "1m", "", true, false},
  };
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  TypeOverEdit(user(), v->target(), "1k");
  TypeOverEdit(user(), v->givenValue(), "100n");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.within) + " / " + row.source + " / " + row.load);
    TypeOverEdit(user(), v->within(), row.within);
    TypeOverEdit(user(), v->source(), row.source);
    TypeOverEdit(user(), v->load(), row.load);
    EXPECT_EQ(!v->message().empty(), row.message) << ToUtf8(v->message());
    EXPECT_GT(v->rows().size(), 0u);
    EXPECT_EQ(ColumnHeaded(*v, "Худшее отклонение") >= 0, row.designs);
    for (const auto& r : v->rows()) EXPECT_EQ(r.design.has_value(), row.designs);
  }
}

// With 1 кОм and 1 мкФ in the main window the exact R is the main window's own 1 кОм, though its
// frequency text is rounded; the best standard pair is selected, and Enter on it, or a double-click
// on another row, puts that row's pair into the main window.
TEST_F(DesignToolsTest, TheWindowStartsFromTheMainWindowsPairWithTheBestStandardPairSelected) {
  Enter("1", 1, "1", 0);
  ASSERT_EQ(ToUtf8(scheme->UnitC->list().itemText(scheme->UnitC->list().currentIndex())), "мкФ");
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  ASSERT_TRUE(v->message().empty()) << ToUtf8(v->message());
  const int exact = RowLabelled(*v, "точно");
  ASSERT_EQ(exact, 0);
  EXPECT_EQ(Cell(*v, exact, ColumnHeaded(*v, "R")), "1 кОм");
  const int best = RowLabelled(*v, "пара 1");
  ASSERT_GE(best, 0);
  EXPECT_EQ(v->table()->currentRow(), best);

  const auto applied = [&](int row) {
    const design::Row& r = v->rows()[static_cast<std::size_t>(row)].row;
    RcFilterScheme& s = *scheme;
    EXPECT_EQ(s.EditR->edit().text(), ToCp1251(r.r.text));
    EXPECT_EQ(s.UnitR->list().currentIndex(), r.r.unit);
    EXPECT_EQ(s.EditC->edit().text(), ToCp1251(r.c.text));
    EXPECT_EQ(s.UnitC->list().currentIndex(), r.c.unit);
    EXPECT_EQ(s.ResultFreq->Text(), r.results.frequency);
  };
  v->table()->setFocus();
  user().pressKey(*v->table(), platform::Key::Enter);
  applied(best);
  // The window follows the main window it changed; another row by the mouse.
  const int below = RowLabelled(*v, "E24 ниже");
  ASSERT_GE(below, 0);
  user().doubleClickRow(*v->table(), below);
  applied(below);
}

// A value written with its own prefix sets the unit list beside it to that unit, so that what
// counts is what shows; a plain number leaves the list as the user set it.
TEST_F(DesignToolsTest, AValueWithItsOwnPrefixSetsItsUnitList) {
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  const auto unit = [&] { return ToUtf8(v->givenUnit().itemText(v->givenUnit().currentIndex())); };
  const struct {
    const char* typed;
    const char* unit;
  } rows[] = {{"100n", "нФ"}, {"4.7u", "мкФ"}, {"33p", "пФ"}, {"47", "пФ"}, {"220n", "нФ"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    TypeOverEdit(user(), v->givenValue(), row.typed);
    EXPECT_EQ(unit(), row.unit);
    EXPECT_TRUE(v->message().empty()) << ToUtf8(v->message());
  }
  user().chooseItem(v->givenPart(), 1);
  TypeOverEdit(user(), v->givenValue(), "4k7");
  EXPECT_EQ(unit(), "кОм");
  // The source's and the load's boxes the same.
  const auto shown = [](const platform::ComboBoxControl& l) {
    return ToUtf8(l.itemText(l.currentIndex()));
  };
  TypeOverEdit(user(), v->load(), "1M");
  EXPECT_EQ(shown(v->loadUnit()), "МОм");
  TypeOverEdit(user(), v->source(), "50R");
  EXPECT_EQ(shown(v->sourceUnit()), "Ом");
  TypeOverEdit(user(), v->source(), "2k2");
  EXPECT_EQ(shown(v->sourceUnit()), "кОм");
  TypeOverEdit(user(), v->source(), "50");  // a plain number keeps the list
  EXPECT_EQ(shown(v->sourceUnit()), "кОм");
  EXPECT_TRUE(v->message().empty()) << ToUtf8(v->message());
}

// With tolerances the band gets a column of its own; every column is shown whole, the window
// growing for them, and the table follows the window's size.
TEST_F(DesignToolsTest, TheTableShowsEveryColumnWholeAndTakesTheWindowsSpace) {
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  TypeOverEdit(user(), v->toleranceR(), "5");
  TypeOverEdit(user(), v->toleranceC(), "10");
  ASSERT_GE(ColumnHeaded(*v, "Полоса по допускам"), 0);
  const auto fits = [&] {
    int sum = 0;
    for (int c = 0; c < v->table()->columnCount(); ++c) {
      EXPECT_GT(v->table()->columnWidth(c), 0);
      sum += v->table()->columnWidth(c);
    }
    return sum <= v->table()->geometry().width;
  };
  EXPECT_TRUE(fits());
  const platform::Rect before = v->table()->geometry();
  const platform::Rect outer = v->window().geometry();
  user().dragSize(v->window(), {outer.width + 200, outer.height + 150});
  const platform::Rect after = v->table()->geometry();
  EXPECT_EQ(after.width, before.width + 200);
  EXPECT_EQ(after.height, before.height + 150);
  EXPECT_TRUE(fits());
}

// On an 800 x 600 screen (1600 x 1200 at 200 %) the standard values take their narrow layout
// beside the calculator, which moves to make room: every option inside the window, none on another,
// each named and reached by Tab in reading order; typing a tolerance does not grow the window onto
// the calculator, and the plot opened then goes beside it too.
TEST_F(DesignToolsTest, OnASmallScreenTheStandardValuesAreNarrowBesideTheCalculator) {
  platform::HeadlessWindowSystem* headless = TheBackend().headless;
  if (headless == nullptr) GTEST_SKIP() << "only the in-memory screen can be made smaller";
  const platform::Size screen = headless->screenSize();
  headless->setScreenSize({800, 600});
  platform::Window& main = scheme->MainWindow->window();
  const platform::Rect area = headless->workArea(&main);
  const platform::Rect centred{(800 - 375) / 2, (600 - 240) / 2, 375, 240};
  main.setGeometry(centred);
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->narrow());
  const platform::Rect outer = v->window().geometry();
  EXPECT_TRUE(Inside(outer, area));
  EXPECT_FALSE(Overlap(outer, main.geometry()));
  EXPECT_TRUE(Inside(main.geometry(), area));
  EXPECT_NE(main.geometry(), centred);

  std::vector<platform::Control*> controls = {
      &v->target(),   &v->givenPart(),  &v->givenValue(), &v->givenUnit(), &v->seriesR(),
      &v->seriesC(),  &v->toleranceR(), &v->toleranceC(), &v->typeR(),     &v->typeC(),
      &v->combineR(), &v->combineC(),   &v->within(),     &v->source(),    &v->sourceUnit(),
      &v->load(),     &v->loadUnit()};
  if (v->table()) controls.push_back(v->table());
  if (v->applyButton()) controls.push_back(v->applyButton());
  const platform::Rect client{0, 0, outer.width - 6, outer.height - 25};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const platform::Rect r = controls[i]->geometry();
    SCOPED_TRACE(ToUtf8(controls[i]->accessibleName()));
    EXPECT_FALSE(controls[i]->accessibleName().empty());
    EXPECT_TRUE(Inside(r, client)) << r.left << "," << r.top << " " << r.width << "x" << r.height;
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, controls[j]->geometry()));
  }
  // Tab from the first box visits every control once, row by row, then comes back.
  v->target().setFocus();
  std::vector<platform::Control*> visited = {&v->target()};
  for (std::size_t i = 1; i <= controls.size(); ++i) {
    user().pressKey(*v->window().focusedControl(), platform::Key::Tab);
    visited.push_back(v->window().focusedControl());
  }
  EXPECT_EQ(visited.back(), &v->target());
  visited.pop_back();
  EXPECT_EQ(visited, controls);
  for (std::size_t i = 1; i < visited.size(); ++i) {
    const platform::Rect a = visited[i - 1]->geometry(), b = visited[i]->geometry();
    EXPECT_TRUE(b.top > a.top || (b.top == a.top && b.left > a.left))
        << ToUtf8(visited[i]->accessibleName());
  }

  TypeOverEdit(user(), v->toleranceR(), "5");
  TypeOverEdit(user(), v->toleranceC(), "10");
  EXPECT_EQ(v->window().geometry(), outer);
  user().pressKey(scheme->EditR->edit(), platform::Key::F2);
  ASSERT_NE(tools->plot(), nullptr);
  const platform::Rect plot = tools->plot()->window().geometry();
  EXPECT_TRUE(Inside(plot, area));
  EXPECT_FALSE(Overlap(plot, main.geometry()));
  EXPECT_FALSE(Overlap(v->window().geometry(), main.geometry()));
  headless->setScreenSize(screen);
}

// On a screen with room beside the calculator for the wide layout but not for every column with
// tolerances, the columns widen the window only up to the screen's edge: it stays off the
// calculator, and the table scrolls sideways for the rest.
TEST_F(DesignToolsTest, TheColumnsNeverWidenTheStandardValuesOverTheCalculator) {
  platform::HeadlessWindowSystem* headless = TheBackend().headless;
  if (headless == nullptr) GTEST_SKIP() << "only the in-memory screen can be made smaller";
  const platform::Size screen = headless->screenSize();
  struct Row {
    const char* what;
    platform::Size screen;
    bool toTheLeft;  // the calculator at the screen's right edge
  };
  // Just wide enough for the wide layout at its least width beside the calculator.
  const Row rows[] = {{"960 x 720, calculator centred", {960, 720}, false},
                      {"960 x 720, calculator on the right", {960, 720}, true},
                      {"980 x 720", {980, 720}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    headless->setScreenSize(row.screen);
    tools = std::make_unique<DesignTools>(*scheme);
    platform::Window& main = scheme->MainWindow->window();
    const platform::Rect area = headless->workArea(&main);
    const platform::Rect m0 = main.geometry();
    main.setGeometry({row.toTheLeft ? area.width - m0.width : (area.width - m0.width) / 2,
                      (area.height - m0.height) / 2, m0.width, m0.height});
    user().pressKey(scheme->EditR->edit(), platform::Key::F3);
    StandardValuesWindow* v = tools->standardValues();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->table(), nullptr);
    EXPECT_FALSE(v->narrow());
    TypeOverEdit(user(), v->toleranceR(), "5");
    TypeOverEdit(user(), v->toleranceC(), "10");
    ASSERT_GE(ColumnHeaded(*v, "Полоса по допускам"), 0);
    const platform::Rect outer = v->window().geometry();
    EXPECT_TRUE(Inside(outer, area));
    EXPECT_FALSE(Overlap(outer, main.geometry()))
        << outer.left << "," << outer.top << " " << outer.width << "x" << outer.height;
    int sum = 0;
    for (int c = 0; c < v->table()->columnCount(); ++c) sum += v->table()->columnWidth(c);
    // The case is one where the columns want more than the room: the table scrolls.
    EXPECT_GT(sum, v->table()->geometry().width);
  }
  headless->setScreenSize(screen);
}

#ifdef RCF_CLI
// Splits a line of the command-line tool's tables into its cells (two blanks or more apart).
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t end = line.find("  ", i);
    std::string cell = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (!cell.empty()) cells.push_back(Trim(cell));
    if (end == std::string::npos) break;
    i = line.find_first_not_of(' ', end);
    if (i == std::string::npos) break;
  }
  return cells;
}

// The item of a list with the given text (UTF-8), chosen as a user chooses it.
void ChooseText(platform::UserInput& user, platform::ComboBoxControl& list, std::string_view text) {
  for (int i = 0; i < list.itemCount(); ++i) {
    if (ToUtf8(list.itemText(i)) == text) return user.chooseItem(list, i);
  }
  ADD_FAILURE() << "no item " << text;
}

// The table rows of rcfilter-cli solve with these arguments, each split into its cells; the
// heading, the column names and the notes under the table left out.
std::vector<std::vector<std::string>> SolveRows(const std::string& args) {
  const std::string file = ScratchFile("solve.txt");
  const std::string command = std::string(RCF_CLI) + " solve " + args + " > " + file;
  const int status = std::system(command.c_str());
  // A design to a tolerance that none keeps still lists the closest, with status 1.
  EXPECT_TRUE(status == 0 || args.find("--within") != std::string::npos) << command;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // the heading
  std::getline(in, line);  // the column names
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '*' || line.rfind("e needs", 0) == 0 ||
        line.rfind("note:", 0) == 0) {
      continue;
    }
    // The window's code page writes the parallel sign as "||".
    for (std::size_t at; (at = line.find("∥")) != std::string::npos;) line.replace(at, 3, "||");
    rows.push_back(Cells(line));
  }
  in.close();
  std::remove(file.c_str());
  return rows;
}

// Every row the window shows is a row of rcfilter-cli solve for the same question, with each
// option of the window set as the tool's: the same parts, the window's frequency text, four
// digits, the loading's figures, the band and the deviation; for a design to a tolerance its
// types, pair, range over the corners and worst case. The given part's rows come from the
// question with it, the pairs from the same question without it (and without the loading, which
// the tool's pair search takes only for a design to a tolerance).
TEST_F(DesignToolsTest, TheStandardValuesAreTheCommandLineToolsSolve) {
  struct Row {
    int given;  // 0 C, 1 R
    const char* value;
    int unit;
    const char* target;
    const char *seriesR, *seriesC;
    const char *typeR, *typeC;  // "—" none
    bool combineR, combineC;
    const char *source, *load;  // in ohms, empty none
    const char* within;
    const char* one;    // the tool's arguments with the given part
    const char* pairs;  // and without it
  };
  const Row rows[] = {
      {0, "100", 1, "1k", "E24", "E12", "—", "—", false, false, "", "", "",
       "--f 1k --c 100 nf --r-series E24 --c-series E12", "--f 1k --r-series E24 --c-series E12"},
      {1, "4.7", 1, "2.5k", "E24", "E12", "—", "—", false, false, "", "", "",
       "--f 2.5k --r 4.7 kohm --r-series E24 --c-series E12",
       "--f 2.5k --r-series E24 --c-series E12"},
      {0, "33", 2, "12345", "E192", "E48", "—", "—", false, false, "", "", "",
       "--f 12345 --c 33 pf --r-series E192 --c-series E48",
       "--f 12345 --r-series E192 --c-series E48"},
      {0, "100", 1, "1k", "E24", "E12", "metal", "—", false, false, "", "", "",
       "--f 1k --c 100 nf --r-type metal", "--f 1k --r-type metal --c-series E12"},
      {1, "4.7", 1, "2.5k", "E24", "E12", "—", "c0g", false, false, "", "", "",
       "--f 2.5k --r 4.7 kohm --c-type c0g", "--f 2.5k --r-series E24 --c-type c0g"},
      {0, "100", 1, "1k", "E24", "E12", "thick", "film", false, false, "", "", "",
       "--f 1k --c 100 nf --r-type thick", "--f 1k --r-type thick --c-type film"},
      {0, "100", 1, "1k", "E12", "E12", "—", "—", true, false, "", "", "",
       "--f 1k --c 100 nf --r-series E12 --r-combine",
       "--f 1k --r-series E12 --c-series E12 --r-combine"},
      {1, "4.7", 1, "2.5k", "E24", "E6", "—", "—", false, true, "", "", "",
       "--f 2.5k --r 4.7 kohm --c-series E6 --c-combine",
       "--f 2.5k --r-series E24 --c-series E6 --c-combine"},
      {0, "100", 1, "1k", "E24", "E12", "—", "—", false, false, "50", "10000", "",
       "--f 1k --c 100 nf --source 50 ohm --load 10 kohm", "--f 1k --source 50 ohm --load 10 kohm"},
      {1, "4.7", 1, "2.5k", "E24", "E12", "—", "—", false, false, "", "100000", "",
       "--f 2.5k --r 4.7 kohm --load 100 kohm", "--f 2.5k --load 100 kohm"},
      {0, "100", 1, "1k", "E24", "E12", "—", "—", false, false, "", "", "2",
       "--f 1k --c 100 nf --within 2", "--f 1k --within 2"},
      {0, "100", 1, "1k", "E24", "E12", "—", "—", false, false, "", "10000", "1",
       "--f 1k --c 100 nf --within 1 --load 10 kohm", "--f 1k --within 1 --load 10 kohm"},
  };
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.one);
    user().chooseItem(v->givenPart(), row.given);
    ChooseText(user(), v->seriesR(), row.seriesR);
    ChooseText(user(), v->seriesC(), row.seriesC);
    ChooseText(user(), v->typeR(), row.typeR);
    ChooseText(user(), v->typeC(), row.typeC);
    user().chooseItem(v->combineR(), row.combineR ? 1 : 0);
    user().chooseItem(v->combineC(), row.combineC ? 1 : 0);
    user().chooseItem(v->givenUnit(), row.unit);
    TypeOverEdit(user(), v->givenValue(), row.value);
    TypeOverEdit(user(), v->target(), row.target);
    TypeOverEdit(user(), v->source(), row.source);
    TypeOverEdit(user(), v->load(), row.load);
    TypeOverEdit(user(), v->within(), row.within);
    ASSERT_TRUE(v->message().empty()) << ToUtf8(v->message());

    const std::vector<std::vector<std::string>> one = SolveRows(row.one);
    std::vector<std::vector<std::string>> cli = one;
    for (auto& r : SolveRows(row.pairs)) cli.push_back(std::move(r));
    ASSERT_GT(one.size(), 0u);
    ASSERT_EQ(static_cast<std::size_t>(v->table()->rowCount()), cli.size());
    ASSERT_EQ(v->rows().size(), cli.size());
    const auto cell = [&](int r, std::string_view header) {
      const int column = ColumnHeaded(*v, header);
      return column < 0 ? std::string("(no column ") + std::string(header) + ")"
                        : Cell(*v, r, column);
    };
    const bool within = *row.within != 0;
    const bool loaded = *row.source != 0 || *row.load != 0;
    for (std::size_t i = 0; i < cli.size(); ++i) {
      SCOPED_TRACE(i);
      const int r = static_cast<int>(i);
      std::vector<std::string> window;
      if (within) {
        for (const char* type : {"Тип R", "Тип C"}) {
          const std::string t = cell(r, type);
          window.push_back(t == "данная" ? "given" : t);
        }
        window.push_back(cell(r, "R"));
        window.push_back(cell(r, "C"));
        window.push_back(cell(r, loaded ? "f с нагрузкой" : "f, 4 знака"));
        window.push_back(cell(r, "f по углам допусков"));
        window.push_back(cell(r, "Худшее отклонение"));
      } else {
        if (i >= one.size() || row.given == 0) window.push_back(cell(r, "R"));
        if (i >= one.size() || row.given == 1) window.push_back(cell(r, "C"));
        std::string f = cell(r, "f в окне");
        if (f.size() > 5 && f.substr(f.size() - 5) == " Гц") f.resize(f.size() - 5);
        window.push_back(f);
        window.push_back(cell(r, "f, 4 знака"));
        if (loaded) {
          window.push_back(cell(r, "f с нагрузкой"));
          window.push_back(cell(r, "Усиление"));
        }
        const std::string band = ColumnHeaded(*v, "Полоса по допускам") >= 0
                                     ? cell(r, "Полоса по допускам")
                                     : std::string();
        if (!band.empty()) window.push_back(band);
        window.push_back(cell(r, "Отклонение"));
      }
      ASSERT_GE(cli[i].size(), window.size() + 1);
      // The tool's first cell is its own label, a last one may be its marks.
      const std::vector<std::string> tail(cli[i].begin() + 1,
                                          cli[i].begin() + 1 + static_cast<long>(window.size()));
      EXPECT_EQ(window, tail);
    }
  }
}

// A design's row applies its pair, and a part of two values its combined value, as the tool says
// the window is given it; the main window then shows what the row promised.
TEST_F(DesignToolsTest, ADesignOrACombinedPartGoesIntoTheMainWindow) {
  struct Row {
    const char* within;
    bool combineR;
    const char* label;
  };
  const Row rows[] = {{"2", false, "проект 1"},
                      {"0.5", false, "с данной 1"},
                      {"", true, "из двух"},
                      {"", true, "пара 2"}};
  user().pressKey(scheme->EditR->edit(), platform::Key::F3);
  StandardValuesWindow* v = tools->standardValues();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->table(), nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    TypeOverEdit(user(), v->target(), "1k");
    TypeOverEdit(user(), v->givenValue(), "100n");
    ChooseText(user(), v->seriesR(), "E12");
    user().chooseItem(v->combineR(), row.combineR ? 1 : 0);
    TypeOverEdit(user(), v->within(), row.within);
    ASSERT_TRUE(v->message().empty()) << ToUtf8(v->message());
    const int chosen = RowLabelled(*v, row.label);
    ASSERT_GE(chosen, 0);
    const design::Row promised = v->rows()[static_cast<std::size_t>(chosen)].row;
    ASSERT_FALSE(promised.failed());
    if (row.combineR) {
      // The row shows the two values and the one the window is given.
      EXPECT_NE(promised.rParts.join, design::Join::None);
      const std::string r = Cell(*v, chosen, ColumnHeaded(*v, "R"));
      EXPECT_EQ(r.substr(r.rfind(" = ") + 3),
                design::ComponentText(design::Kind::Resistance, promised.r));
    } else {
      EXPECT_EQ(Cell(*v, chosen, ColumnHeaded(*v, "R")),
                design::ComponentText(design::Kind::Resistance, promised.r));
    }
    user().clickRow(*v->table(), chosen);
    if (v->applyButton() != nullptr) {
      user().click(*v->applyButton());
    } else {
      user().pressKey(*v->table(), platform::Key::Enter);
    }
    RcFilterScheme& s = *scheme;
    EXPECT_EQ(s.EditR->edit().text(), ToCp1251(promised.r.text));
    EXPECT_EQ(s.UnitR->list().currentIndex(), promised.r.unit);
    EXPECT_EQ(s.EditC->edit().text(), ToCp1251(promised.c.text));
    EXPECT_EQ(s.UnitC->list().currentIndex(), promised.c.unit);
    EXPECT_EQ(s.ResultFreq->Text(), promised.results.frequency);
    EXPECT_EQ(s.ResultTau->Text(), promised.results.tau);
  }
}
#endif

}  // namespace
}  // namespace rcf
