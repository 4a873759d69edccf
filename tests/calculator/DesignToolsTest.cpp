// The design tools beside the calculator, driven as a user drives them: the context menu and its
// shortcuts, the copied results, and the plot window against the command-line tool's plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/rcfilter/DesignTools.h"
#include "design/Svg.h"
#include "platform/Cp1251.h"
#include "runtime/Link.h"
#include "runtime/NumberText.h"
#include "scheme/RcFilterScheme.h"
#include "tests/conformance/Backend.h"

namespace rcf {
namespace {

using test::TheBackend;
using Texts = std::vector<std::string>;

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
          std::string("О программе"_cp)};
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
  user().pickMenuItem(2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "О программе"_cp.view());
  EXPECT_NE(boxes[0].text.find("Лицензия MIT"_cp.view()), std::string::npos);
  EXPECT_NE(boxes[0].text.find(RCF_VERSION), std::string::npos);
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
    EXPECT_EQ(picture, PictureOf(plot->figure()));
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
  const std::string file = ::testing::TempDir() + "window-plot.svg";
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
    EXPECT_EQ(design::SvgDocument(tools->plot()->figure()), cli.str());
  }
  std::remove(file.c_str());
}
#endif

}  // namespace
}  // namespace rcf
