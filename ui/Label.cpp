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

void Label::Fit() {
  if (!HasControl() || autoSize_ != 1) return;
  std::string text = label().text();
  platform::Size extent{0, 0};  // an empty label shrinks to one pixel, italic or not
  if (!text.empty()) {
    if ((Font.Style & 2) != 0) text += ' ';  // an italic text leans out of its measured box
    extent = label().measureText(text);
  }
  Width = extent.width + 1;
  Height = extent.height + 1;
  Control->setGeometry({Left, Top, Width, Height});
}

void Label::FitFont() {
  if (!HasControl() || ParentFont == 1) return;
  platform::Font font = ToPlatformFont(Font);
  if (shrunk_) {
    label().setFont(font);
    shrunk_ = false;
  }
  // Only a fixed box that wraps its text, and a font given as a character height in pixels.
  if (autoSize_ == 1 || !wraps_ || font.height >= 0) return;
  const std::string text = label().text();
  // The box breaks lines at blanks only: each word must fit on a line of its own, or it would
  // show cut (a number missing its first digits reads as another number).
  const auto widestWord = [&] {
    int widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      // A plain scan: find_first_of searches its two-character set once per character.
      std::size_t end = start;
      while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
      if (end > start) {
        widest = std::max(
            widest, label().measureText(std::string_view(text).substr(start, end - start)).width);
      }
      start = end + 1;
    }
    return widest;
  };
  while (font.height < -1 && widestWord() > Width) {
    ++font.height;  // one pixel smaller
    label().setFont(font);
    shrunk_ = true;
  }
}

void Label::SetAutoSize(std::uint8_t on) {
  autoSize_ = on;
  Fit();
}

void Label::SetAlignment(std::uint8_t alignment) {
  alignment_ = alignment;
  if (!HasControl()) return;
  label().setAlignment(alignment == 1   ? platform::TextAlign::Right
                       : alignment == 2 ? platform::TextAlign::Center
                                        : platform::TextAlign::Left);
  label().setWordWrap(true);
  wraps_ = true;
  FitFont();
}

void Label::ShowText(std::string_view text) {
  if (!HasControl()) return;
  label().setText(text);
  Fit();
  FitFont();
}

void Label::Init() {
  WindowElement::Init();
  ShowText(Caption);
}

std::string Label::Text() const { return HasControl() ? label().text() : std::string(); }

void Label::inText(TData& d, std::uint16_t) { ShowText(PullText(d, getText, "")); }

}  // namespace rcf
