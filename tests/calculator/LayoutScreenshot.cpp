// Builds the calculator itself on the real window system and checks its layout: captions sized
// to their text and clear of the boxes, nothing overlapping, every result shown whole for the
// widest results the calculator gives; then writes what the window shows to the PNG file named by
// the first argument.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/qt/QtWindowSystem.h"
#include "scheme/RcFilterScheme.h"
#include "ui/Session.h"

namespace rcf {
namespace {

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

// Each result's whole text fits its box in the font the label shows.
void CheckResults(const RcFilterScheme& s, const std::string& inputs) {
  for (const Label* label : {s.ResultTau.get(), s.Result95.get(), s.ResultFreq.get()}) {
    const std::string text = label->Text();
    const platform::Size size = label->label().measureText(text);
    const platform::Rect box = label->Control->geometry();
    Check(size.width <= box.width && size.height <= box.height,
          inputs + ": result wider than its box: " + text);
  }
}

// Each result shows whole, or its head and "…"; in digits at least 7 pixels high at 96 pixels per
// inch; standing on the caption's baseline.
void CheckReadable(const RcFilterScheme& s) {
  const int smallest = (7 * platform::Current().logicalDpiY() + 48) / 96;
  const Label* captions[] = {s.Caption63.get(), s.Caption95.get(), s.CaptionFreq.get()};
  const Label* results[] = {s.ResultTau.get(), s.Result95.get(), s.ResultFreq.get()};
  for (int i = 0; i < 3; ++i) {
    const Label& label = *results[i];
    const std::string whole = label.Text();
    const std::string shown = label.label().text();
    const std::string name = ToUtf8(whole.substr(0, 30));
    if (label.Cut()) {
      Check(shown.size() >= 2 && shown.back() == '\x85' &&
                whole.compare(0, shown.size() - 1, shown, 0, shown.size() - 1) == 0,
            "not a head and an ellipsis: " + ToUtf8(shown));
    } else {
      Check(shown == whole, "shown differs: " + ToUtf8(shown));
    }
    Check(label.label().measureText(shown).width <= label.Control->geometry().width,
          "wider than its box: " + ToUtf8(shown));
    const platform::TextMetrics m = label.label().textMetrics();
    Check(m.digitHeight >= smallest,
          name + ": digits " + std::to_string(m.digitHeight) + " px high");
    const platform::TextMetrics caption = captions[i]->label().textMetrics();
    Check(label.Control->geometry().top + m.ascent ==
              captions[i]->Control->geometry().top + caption.ascent,
          name + ": baseline off the caption's");
    std::printf("%s -> %s (digits %d px)\n", name.c_str(), ToUtf8(shown).c_str(), m.digitHeight);
  }
}

}  // namespace
}  // namespace rcf

int main(int argc, char** argv) {
  using namespace rcf;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  int qtArgc = 1;
  auto system = platform::CreateQtWindowSystem(qtArgc, argv);
  auto user = platform::CreateQtUserInput(*system);
  Session session(*system);  // the visible scheme's, as the program's main makes it
  SessionScope visible(session);
  {
    RcFilterScheme s;
    s.MainWindow->Start();
    user->activate(s.MainWindow->window());
    user->wait(200);

    // The widest results: 1 Ом with 1 пФ (the longest frequency), then 1 кОм with 1 пФ (the
    // longest times), which stays on the picture.
    user->chooseItem(s.UnitC->list(), 2);
    user->chooseItem(s.UnitR->list(), 0);
    CheckResults(s, "1 Ohm, 1 pF");
    user->chooseItem(s.UnitR->list(), 1);
    CheckResults(s, "1 kOhm, 1 pF");
    Check(s.ResultFreq->Text() == "159235668.790", "frequency " + s.ResultFreq->Text());

    std::vector<std::pair<std::string, platform::Rect>> placed;
    int captionsEnd = 0;
    for (const Label* label : {s.CaptionFreq.get(), s.Caption95.get(), s.Caption63.get(),
                               s.CaptionC.get(), s.CaptionR.get()}) {
      const platform::Rect r = label->Control->geometry();
      captionsEnd = std::max(captionsEnd, r.left + r.width);
      const platform::Size text = label->label().measureText(label->Text());
      Check(r.width == text.width + 1 && r.height == text.height + 1,
            "caption not sized to its text: " + ToUtf8(label->Text()) + " " + Describe(r));
      Check(r.left + r.width < s.EditR->Left,
            "caption reaches the boxes: " + ToUtf8(label->Text()) + " " + Describe(r));
      placed.emplace_back(ToUtf8(label->Text()), r);
    }
    for (const Label* label : {s.UnitSec63.get(), s.UnitSec95.get(), s.UnitHz.get(),
                               s.ResultTau.get(), s.Result95.get(), s.ResultFreq.get()}) {
      placed.emplace_back(ToUtf8(label->Text()), label->Control->geometry());
    }
    for (const EditBox* box : {s.EditC.get(), s.EditR.get()}) {
      placed.emplace_back("box", box->Control->geometry());
    }
    for (const ComboBox* list : {s.UnitC.get(), s.UnitR.get()}) {
      placed.emplace_back("list", list->Control->geometry());
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        Check(!Overlap(placed[i].second, placed[j].second),
              placed[i].first + " " + Describe(placed[i].second) + " overlaps " + placed[j].first +
                  " " + Describe(placed[j].second));
      }
    }
    const platform::Rect window = s.MainWindow->window().geometry();
    Check(window.width == 375 && window.height == 240, "window size " + Describe(window));
    Check(s.MainWindow->window().saveImage(output), "could not write " + output);
    std::printf("window %s, captions end at x %d, image %s\n", Describe(window).c_str(),
                captionsEnd, output.c_str());

    // 1e-100 Ом with 1 пФ: times far too long for their boxes show cut, never unreadably small.
    s.EditR->edit().setSelection(0, static_cast<int>(s.EditR->edit().text().size()));
    user->typeText(s.EditR->edit(), "1e-100");
    user->chooseItem(s.UnitR->list(), 0);
    CheckReadable(s);
    const std::string cut = output.substr(0, output.rfind('.')) + "-long.png";
    Check(s.MainWindow->window().saveImage(cut), "could not write " + cut);
  }
  return failures == 0 ? 0 : 1;
}
