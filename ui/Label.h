// Label: a line of static text.
//
// Points:
//   inText   (method) - shows a text: the value pulled through getText when that is linked (the
//                       incoming value is then not used), else the incoming value's text (empty
//                       for a null). Fires nothing.
//   getText  (data)   - pulled by inText.
//   outClick (event)  - fired with a null value when the label is clicked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Link.h"
#include "ui/WindowElement.h"

namespace rcf {

class Label : public WindowElement {
 public:
  explicit Label(platform::Window* parent);

  std::string Caption;  // shown by Init

  // 1: after every change of its text the label takes the text's size plus one pixel each way;
  // 0: it keeps its size. Acts at once.
  void SetAutoSize(std::uint8_t on);
  // 0 left, 1 right, 2 centred; from then on a text wider than the label wraps at blanks, and a
  // label that keeps its size shows a word too wide for it in a font just small enough for the
  // word to fit, with its baseline where the label's own font has it. The font never gets so
  // small that digits are less than 7 pixels high at 96 pixels per inch (scaled with the screen);
  // a word that is still too wide shows its head and "…", with the whole text in the tooltip and
  // the accessible name. Acts at once.
  void SetAlignment(std::uint8_t alignment);
  std::uint8_t AutoSize() const { return autoSize_; }
  std::uint8_t Alignment() const { return alignment_; }

  TLink getText;
  TLink outClick;
  void inText(TData& d, std::uint16_t index);

  // What screen readers hear: before + the whole text + after, kept up to date. Without either
  // they hear the text shown, or the whole text when it shows cut.
  void SetSpokenFrame(std::string before, std::string after);

  void Init() override;
  // The label's text, whole even when it shows cut.
  std::string Text() const;
  // Whether the text shows cut, its head followed by "…".
  bool Cut() const { return cut_; }

  platform::StaticControl& label() const { return static_cast<platform::StaticControl&>(*Control); }

 private:
  void ShowText(std::string_view text);
  void Fit(std::string_view text);
  // Shrinks the font until the widest word fits; answers false when even the smallest font
  // allowed leaves it too wide.
  bool FitFont(std::string_view text);
  int WidestWord(std::string_view text) const;
  // FitFont's rare steps, kept out of line: the font records they make would give every text
  // shown the cost of a guarded stack frame.
  [[gnu::noinline]] void RestoreFont();
  [[gnu::noinline]] bool ShrinkFont(std::string_view text);
  void ShowCut(std::string_view text);
  void Announce();

  std::uint8_t autoSize_ = 0;
  std::uint8_t alignment_ = 0;
  bool wraps_ = false;
  bool shrunk_ = false;  // the control shows a smaller font than Font, moved down
  bool cut_ = false;
  std::string text_;
  std::string spokenBefore_;
  std::string spokenAfter_;
  std::string spoken_;  // the accessible name as last set
};

}  // namespace rcf
