// Static text labels with their auto-size and alignment rules.
#include "ui/Label.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "runtime/NumberText.h"
#include "ui/MainForm.h"

namespace rcf {

Label::Label(platform::Window* parent) : WindowElement(parent) {
  if (parent == nullptr) return;
  Attach(platform::Current().createStatic(*parent));
  label().setOnClick([this] { FireNull(outClick); });
}

void Label::Fit(std::string_view text) {
  if (!HasControl() || autoSize_ != 1) return;
  platform::Size extent{0, 0};  // an empty label shrinks to one pixel, italic or not
  if (!text.empty()) {
    // An italic text leans out of its measured box.
    extent = (Font.Style & 2) != 0 ? label().measureText(std::string(text) + ' ')
                                   : label().measureText(text);
  }
  Width = extent.width + 1;
  Height = extent.height + 1;
  Control->setGeometry({Left, Top, Width, Height});
}

void Label::FitFont(std::string_view text) {
  if (!HasControl() || ParentFont == 1) return;
  // The platform font, with its copy of the face name, is made only when the control's font
  // changes: for most texts it does not.
  if (shrunk_) {
    label().setFont(ToPlatformFont(Font));
    shrunk_ = false;
  }
  // Only a fixed box that wraps its text, and a font given as a character height in pixels.
  const int height = Font.Size == 0 ? 0 : PointsToHeight(Font.Size);
  if (autoSize_ == 1 || !wraps_ || height >= 0) return;
  // The box breaks lines at blanks only: each word must fit on a line of its own, or it would
  // show cut (a number missing its first digits reads as another number).
  const auto widestWord = [&] {
    int widest = 0;
    const auto measure = [&](std::size_t start, std::size_t end) {
      if (end > start) {
        widest = std::max(widest, label().measureText(text.substr(start, end - start)).width);
      }
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Both blanks sort at or below ' ': one comparison passes every other character.
      const auto c = static_cast<unsigned char>(text[i]);
      if (c <= ' ' && (c == ' ' || c == '\t')) {
        measure(start, i);
        start = i + 1;
      }
    }
    measure(start, text.size());
    return widest;
  };
  if (height >= -1 || widestWord() <= Width) return;
  platform::Font font = ToPlatformFont(Font);
  do {
    ++font.height;  // one pixel smaller
    label().setFont(font);
    shrunk_ = true;
  } while (font.height < -1 && widestWord() > Width);
}

void Label::SetAutoSize(std::uint8_t on) {
  autoSize_ = on;
  if (HasControl()) Fit(label().text());
}

void Label::SetAlignment(std::uint8_t alignment) {
  alignment_ = alignment;
  if (!HasControl()) return;
  label().setAlignment(alignment == 1   ? platform::TextAlign::Right
                       : alignment == 2 ? platform::TextAlign::Center
                                        : platform::TextAlign::Left);
  label().setWordWrap(true);
  wraps_ = true;
  FitFont(label().text());
}

void Label::ShowText(std::string_view text) {
  if (!HasControl()) return;
  label().setText(text);
  // The control shows exactly the text it was given, so the fitting measures that text.
  if (autoSize_ == 1) Fit(text);
  FitFont(text);
}

void Label::Init() {
  WindowElement::Init();
  ShowText(Caption);
}

std::string Label::Text() const { return HasControl() ? label().text() : std::string(); }

void Label::inText(TData& d, std::uint16_t) { ShowText(PullText(d, getText, "")); }

}  // namespace rcf
