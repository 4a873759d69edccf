// Builds the calculator's window from the windowed elements, with the rows, boxes, lists, results
// and status line where the calculator puts them, on the real window system. Checks that no text
// is cut and nothing overlaps, and writes what the window shows to the PNG file named by the
// first argument.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/qt/QtWindowSystem.h"
#include "runtime/Data.h"
#include "runtime/Link.h"
#include "ui/ComboBox.h"
#include "ui/EditBox.h"
#include "ui/Label.h"
#include "ui/MainForm.h"

namespace rcf {
namespace {

// Assembles the main window for real, measures what came out and saves a picture of it. Build
// fills a Layout through Place and MakeLabel; main then starts the form, lets the window system
// run, and gathers the rectangles of the captions, units, results, boxes and lists to test them.
// Check reports a failed condition and counts it, so a run goes on after a failure and the count
// decides the exit code. main makes the window system current before Build and clears it only
// after the Layout is gone.
struct Layout {
  // Declared first, so destroyed last: members go in reverse order, and the elements below were
  // built on this form's window.
  MainForm form;
  std::vector<std::unique_ptr<EditBox>> boxes;
  std::vector<std::unique_ptr<ComboBox>> lists;
  std::vector<std::unique_ptr<Label>> captions;  // at x 20: they must end before x 210
  std::vector<std::unique_ptr<Label>> units;
  std::vector<std::unique_ptr<Label>> results;
  std::unique_ptr<SizeLimiter> limits;
  std::unique_ptr<StatusBar> status;
};

// Callers run this before the element's Init or Build and can still overrule a field in between,
// as the edit boxes do with EdgeStyle.
void Place(WindowElement& e, int left, int top, int width, int height, TColor color, int size) {
  e.Left = left;
  e.Top = top;
  e.Width = width;
  e.Height = height;
  e.Color = color;
  MakeFont(e.Font, "MS Sans Serif", static_cast<std::uint8_t>(size), 0, 0, 1);
  e.EdgeStyle = 1;
}

// An auto-sized label ends up as wide as its text plus one, so the width given here matters only
// when autoSize is 0, as for the results' boxes of 96.
std::unique_ptr<Label> MakeLabel(Layout& l, const char* text, int left, int top, int width,
                                 std::uint8_t autoSize, std::uint8_t alignment) {
  auto label = std::make_unique<Label>(&l.form.window());
  Place(*label, left, top, width, 20, platform::ColorButtonFace, 10);
  label->Caption = ToCp1251(text);
  label->SetAutoSize(autoSize);
  label->SetAlignment(alignment);
  label->Init();
  return label;
}

void Build(Layout& l) {
  MainForm& f = l.form;
  Place(f, 0, 0, 375, 240, platform::ColorButtonFace, 8);
  f.Caption = ToCp1251("Калькулятор RC-фильтра");
  f.BorderStyle = 1;
  f.Icon = "ICON0";
  f.PlacementHandler = &CenterOnScreen;
  f.Init();
  // The order of creation is the Tab order, so the row at 50 is visited before the row at 20.
  for (int top : {50, 20}) {
    auto box = std::make_unique<EditBox>(&f.window());
    Place(*box, 210, top, 65, 20, platform::ColorWindow, 8);
    box->EdgeStyle = 0;
    box->Text = "1";
    box->Alignment = 1;
    box->Init();
    l.boxes.push_back(std::move(box));
  }
  const char* strings[] = {"мкФ\r\nнФ\r\nпФ", "Ом\r\nкОм\r\nМОм"};
  const char* texts[] = {"мкФ", "Ом"};
  const int tops[] = {50, 20};
  for (int i = 0; i < 2; ++i) {
    auto list = std::make_unique<ComboBox>(&f.window());
    Place(*list, 290, tops[i], 55, 21, platform::ColorWindow, 8);
    list->Strings = ToCp1251(strings[i]);
    list->Text = ToCp1251(texts[i]);
    list->Editable = 1;
    list->DropDownCount = 3;
    list->Init();
    l.lists.push_back(std::move(list));
  }
  l.units.push_back(MakeLabel(l, "сек", 320, 95, 26, 1, 0));
  l.captions.push_back(MakeLabel(l, "Частота среза фильтра (-3dB)", 20, 155, 199, 1, 0));
  l.units.push_back(MakeLabel(l, "сек", 320, 125, 26, 1, 0));
  l.units.push_back(MakeLabel(l, "Гц", 325, 155, 19, 1, 0));
  l.captions.push_back(MakeLabel(l, "Заряд конденсатора до 95%", 20, 125, 188, 1, 0));
  l.captions.push_back(MakeLabel(l, "Заряд конденсатора до 63%", 20, 95, 188, 1, 0));
  l.captions.push_back(MakeLabel(l, "Емкость конденсатора", 20, 50, 156, 1, 0));
  l.captions.push_back(MakeLabel(l, "Сопротивление резистора", 20, 20, 181, 1, 0));
  l.limits = std::make_unique<SizeLimiter>(&f.window());
  l.limits->MinWidth = l.limits->MaxWidth = 375;
  l.limits->MinHeight = l.limits->MaxHeight = 240;
  l.status = std::make_unique<StatusBar>(&f.window());
  l.status->SizeGrip = 0;
  l.status->Text = ToCp1251("rcfilter 1.0.0 — расчёт RC-фильтра");
  l.status->Visible = 1;
  l.status->Justify = 1;
  l.status->Build("");
  // The widest results the calculator shows (1 кОм with 1 пФ).
  const char* shown[] = {"0.000000001", "0.000000003", "159235668.790"};
  // Rows at 95, 125 and 155. Each box runs from 220 to 316, short of the units that start at 320
  // and 325.
  for (int i = 0; i < 3; ++i) {
    l.results.push_back(MakeLabel(l, "0", 220, 95 + 30 * i, 96, 0, 1));
    TData value;
    MakeText(value, shown[i]);
    l.results.back()->inText(value, 0);
  }
  f.TabNavigation();
}

// Strict comparisons let rectangles share an edge. A box from 210 to 275 and a list at 290 are
// apart because 290 < 275 is false.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

int failures = 0;
void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

std::string Describe(const platform::Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

}  // namespace
}  // namespace rcf

int main(int argc, char** argv) {
  using namespace rcf;
  // Exit codes: 2 without an output path, 1 when a check failed, 0 otherwise.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  auto system = platform::CreateQtWindowSystem(argc, argv);
  auto user = platform::CreateQtUserInput(*system);
  platform::SetCurrent(system.get());
  {
    // The inner block destroys the layout while the window system is still current and alive.
    Layout layout;
    Build(layout);
    layout.form.Start();
    user->activate(layout.form.window());
    user->wait(200);

    std::vector<std::pair<std::string, platform::Rect>> placed;
    int captionsEnd = 0;
    for (const auto& label : layout.captions) {
      const platform::Rect r = label->Control->geometry();
      captionsEnd = std::max(captionsEnd, r.left + r.width);
      const platform::Size text = label->label().measureText(label->Text());
      Check(r.width == text.width + 1 && r.height == text.height + 1,
            "caption not sized to its text: " + ToUtf8(label->Text()) + " " + Describe(r));
      // r.left + r.width is the first x past the caption, so 209 is the highest value allowed;
      // from x 20 that leaves a width of 189, or a text of 188.
      Check(r.left + r.width < 210,
            "caption reaches the boxes at x 210: " + ToUtf8(label->Text()) + " " + Describe(r));
      placed.emplace_back(ToUtf8(label->Text()), r);
    }
    for (const auto& label : layout.units) {
      placed.emplace_back(ToUtf8(label->Text()), label->Control->geometry());
    }
    for (const auto& label : layout.results) {
      // Text() is the whole value and the measure uses the font now shown, so a result that shrank
      // to fit passes, while one shown cut comes out wider than 96.
      const platform::Size text = label->label().measureText(label->Text());
      Check(text.width <= 96 && text.height <= 20, "result wider than its box: " + label->Text());
      placed.emplace_back(label->Text(), label->Control->geometry());
    }
    for (const auto& box : layout.boxes) placed.emplace_back("box", box->Control->geometry());
    for (const auto& list : layout.lists) placed.emplace_back("list", list->Control->geometry());
    // j starts past i, so each pair is compared once and nothing with itself: 15 rectangles make
    // 105 pairs.
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        Check(!Overlap(placed[i].second, placed[j].second),
              placed[i].first + " " + Describe(placed[i].second) + " overlaps " + placed[j].first +
                  " " + Describe(placed[j].second));
      }
    }
    const platform::Rect window = layout.form.window().geometry();
    Check(window.width == 375 && window.height == 240, "window size " + Describe(window));
    Check(layout.form.window().saveImage(output), "could not write " + output);
    std::printf("window %s, captions end at x %d, image %s\n", Describe(window).c_str(),
                captionsEnd, output.c_str());
  }
  platform::SetCurrent(nullptr);
  return failures == 0 ? 0 : 1;
}
