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

namespace {

constexpr char Ellipsis = '\x85';  // "…" in Windows-1251
// Smaller digits are misread (0, 6 and 8 look alike), by people and by text recognition.
constexpr int SmallestDigitHeightAt96 = 7;

int SmallestDigitHeight() { return (SmallestDigitHeightAt96 * ScreenDpi() + 48) / 96; }

// The box breaks lines at these only. Both sort at or below ' ': one comparison passes every other
// character.
bool IsBlank(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c <= ' ' && (c == ' ' || c == '\t');
}

}  // namespace

int Label::WidestWord(std::string_view text) const {
  // The bytes are read through locals: through the view, the loop would read the text's size and
  // address again for every byte, since a measuring call might have changed them.
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  int widest = 0;
  for (std::size_t start = 0; start <= size;) {
    std::size_t end = start;
    while (end < size && !IsBlank(bytes[end])) ++end;
    if (end > start) {
      const std::string_view word(bytes + start, end - start);
      widest = std::max(widest, label().measureText(word).width);
    }
    start = end + 1;
  }
  return widest;
}

bool Label::FitFont(std::string_view text) {
  if (!HasControl() || ParentFont == 1) return true;
  if (shrunk_) RestoreFont();
  // Only a fixed box that wraps its text, and a font given as a character height in pixels.
  const int height = Font.Size == 0 ? 0 : PointsToHeight(Font.Size);
  if (autoSize_ == 1 || !wraps_ || height >= 0) return true;
  // The box breaks lines at blanks only: each word must fit on a line of its own, or it would
  // show cut (a number missing its last digits reads as another number).
  if (WidestWord(text) <= Width) return true;
  return ShrinkFont(text);
}

void Label::RestoreFont() {
  // The platform font, with its copy of the face name, is made only when the control's font
  // changes: for most texts it does not.
  label().setFont(ToPlatformFont(Font));
  Control->setGeometry({Left, Top, Width, Height});
  shrunk_ = false;
}

bool Label::ShrinkFont(std::string_view text) {
  const platform::TextMetrics own = label().textMetrics();
  const int smallest = SmallestDigitHeight();
  platform::Font font = ToPlatformFont(Font);
  bool fits = false;
  while (!fits && font.height < -1) {
    ++font.height;  // one pixel smaller
    label().setFont(font);
    if (label().textMetrics().digitHeight < smallest) {
      --font.height;
      label().setFont(font);
      break;
    }
    shrunk_ = true;
    fits = WidestWord(text) <= Width;
  }
  if (shrunk_) {
    // Lines start at the top: the smaller font would put its baseline above the caption's.
    const int drop = std::max(0, own.ascent - label().textMetrics().ascent);
    Control->setGeometry({Left, Top + drop, Width, Height - drop});
  }
  return fits;
}

void Label::ShowCut(std::string_view text) {
  // The longest head that fits with the ellipsis after it; widths grow with the length.
  std::string shown;
  std::size_t fits = 0;
  std::size_t tooLong = text.size();
  while (tooLong - fits > 1) {
    const std::size_t mid = (fits + tooLong) / 2;
    shown.assign(text.substr(0, mid));
    shown += Ellipsis;
    if (label().measureText(shown).width <= Width) {
      fits = mid;
    } else {
      tooLong = mid;
    }
  }
  shown.assign(text.substr(0, fits));
  shown += Ellipsis;
  label().setText(shown);
}

void Label::Announce() {
  std::string spoken;
  if (!spokenBefore_.empty() || !spokenAfter_.empty()) {
    spoken = spokenBefore_ + text_ + spokenAfter_;
  } else if (cut_) {
    spoken = text_;
  }
  if (spoken == spoken_) return;
  spoken_ = std::move(spoken);
  Control->setAccessibleName(spoken_);
}

void Label::SetSpokenFrame(std::string before, std::string after) {
  spokenBefore_ = std::move(before);
  spokenAfter_ = std::move(after);
  if (HasControl()) Announce();
}

void Label::SetAutoSize(std::uint8_t on) {
  autoSize_ = on;
  if (HasControl()) Fit(text_);
}

void Label::SetAlignment(std::uint8_t alignment) {
  alignment_ = alignment;
  if (!HasControl()) return;
  label().setAlignment(alignment == 1   ? platform::TextAlign::Right
                       : alignment == 2 ? platform::TextAlign::Center
                                        : platform::TextAlign::Left);
  label().setWordWrap(true);
  wraps_ = true;
  ShowText(std::string(text_));
}

void Label::ShowText(std::string_view text) {
  if (!HasControl()) return;
  // In place: a result label's text changes with every keystroke. Emptied and appended, it takes
  // the string library's short path; an assignment goes through its general replace.
  text_.clear();
  text_.append(text);
  label().setText(text);
  if (autoSize_ == 1) Fit(text);
  const bool wasCut = cut_;
  cut_ = !FitFont(text);
  if (cut_) {
    ShowCut(text);
    Control->setToolTip(text);
  } else if (wasCut) {
    Control->setToolTip(Hinted() ? std::string_view(Hint) : std::string_view());
  }
  // The usual case, where screen readers hear the text shown and were told so already, has
  // nothing to build or compare.
  if (!spokenBefore_.empty() || !spokenAfter_.empty() || cut_ || !spoken_.empty()) Announce();
}

void Label::Init() {
  WindowElement::Init();
  ShowText(Caption);
}

std::string Label::Text() const { return HasControl() ? text_ : std::string(); }

void Label::inText(TData& d, std::uint16_t) { ShowText(PullText(d, getText, "")); }

}  // namespace rcf
