// WindowElement, the base of every windowed element: the properties the scheme assigns, Init that
// turns them into a real control, the focus point, and destruction that leaves alone a control
// the window layer destroyed first. Also the tooltip service HintManager, one per session.
//
// Points:
//   inSetFocus (method) - gives the keyboard focus to the control (a child first becomes its main
//                         window's LastFocused); for a top-level window, brings it to the front.
//                         The incoming value is ignored. Fires nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"
#include "runtime/Data.h"
#include "ui/Font.h"

namespace rcf {

// 0x00BBGGRR, or 0xFF000000 plus a system colour index.
using TColor = std::uint32_t;

class MainForm;

class WindowElement {
 public:
  // parent: the main window's control, or null for the main window itself.
  explicit WindowElement(platform::Window* parent);
  virtual ~WindowElement();
  WindowElement(const WindowElement&) = delete;
  WindowElement& operator=(const WindowElement&) = delete;

  platform::Window* parent;
  std::unique_ptr<platform::Control> Control;  // made by the derived class's constructor
  bool ControlGone = false;  // the window layer destroyed Control: never touch it again

  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TColor Color = platform::ColorButtonFace;  // from the parent window at construction
  TFontRec Font;                             // from the parent window at construction
  std::uint8_t ParentFont = 0;
  std::uint8_t Visible = 1;
  std::uint8_t Enabled = 1;
  std::int32_t TabOrder = 0;   // 0 keep the creation order; > 0 that tab number; < 0 no tab stop
  std::uint8_t EdgeStyle = 2;  // 0 sunken edge, 1 flat, 2 as created
  std::string Hint;

  // Applies the properties, in order: colour, position and size, edge, enabled state, font, tab
  // order, then visibility (the control exists hidden until then).
  virtual void Init();
  void inSetFocus(TData& d, std::uint16_t index);
  // A tooltip through HintManager when Hint is set.
  void SetupHint();
  // Layout objects are not offered: every control sits where the scheme puts it.
  void SetupLayout() {}

  bool HasControl() const { return Control != nullptr && !ControlGone; }

 protected:
  // Takes the control made for this element and listens for its destruction.
  void Attach(std::unique_ptr<platform::Control> control);
  // For kinds that are tab stops: the first one created becomes its window's LastFocused.
  void NoteTabStop();
  virtual void ControlDestroyed();
  MainForm* Form() const;
  // Whether SetupHint gave the control its Hint as tooltip.
  bool Hinted() const { return hinted_; }
  // False once the main window element that made `parent` is gone, and with it the window.
  bool ParentAlive() const;

 private:
  bool hinted_ = false;
  bool parentIsForm_ = false;
};

// The tooltip service. A control gets a tooltip only when its element has a hint.
class HintManager {
 public:
  // The one of the session in force.
  static HintManager& Shared();
  void Add(platform::Control& control, std::string_view hint);
  void Remove(platform::Control& control);
  std::size_t Count() const { return controls_.size(); }

 private:
  std::vector<platform::Control*> controls_;
};

// The platform's font for a font record: the face, the height for the screen, style and colour.
platform::Font ToPlatformFont(const TFontRec& font);

}  // namespace rcf
