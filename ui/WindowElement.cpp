// The common part of windowed elements: properties into a control, focus, destruction, tooltips.
#include "ui/WindowElement.h"

#include <algorithm>

#include "ui/MainForm.h"
#include "ui/Session.h"

namespace rcf {

platform::Font ToPlatformFont(const TFontRec& font) {
  platform::Font result;
  result.face = font.Name;
  result.height = font.Size == 0 ? 0 : PointsToHeight(font.Size);
  result.style = font.Style;
  result.color = font.Color;
  return result;
}

WindowElement::WindowElement(platform::Window* parent) : parent(parent) {
  if (const MainForm* form = Form()) {
    parentIsForm_ = true;
    Color = form->Color;
    Font = form->Font;
  }
}

bool WindowElement::ParentAlive() const {
  return parent != nullptr && (!parentIsForm_ || Form() != nullptr);
}

WindowElement::~WindowElement() {
  if (MainForm* form = Form(); form != nullptr && form->LastFocused == Control.get()) {
    form->LastFocused = nullptr;
  }
  if (Control == nullptr) return;
  Control->setOnDestroyed(nullptr);
  if (!ControlGone) {
    if (hinted_) HintManager::Shared().Remove(*Control);
    Control->setVisible(false);
    Control->destroy();
  }
}

void WindowElement::Attach(std::unique_ptr<platform::Control> control) {
  Control = std::move(control);
  Control->setOnDestroyed([this] { ControlDestroyed(); });
}

MainForm* WindowElement::Form() const { return MainForm::Of(parent); }

void WindowElement::NoteTabStop() {
  MainForm* form = Form();
  if (form != nullptr && form->LastFocused == nullptr && Control != nullptr) {
    form->LastFocused = Control.get();
  }
}

void WindowElement::ControlDestroyed() {
  ControlGone = true;
  if (hinted_) {
    HintManager::Shared().Remove(*Control);
    hinted_ = false;
  }
  if (MainForm* form = Form(); form != nullptr && form->LastFocused == Control.get()) {
    form->LastFocused = nullptr;
  }
}

void WindowElement::Init() {
  if (!HasControl()) return;
  platform::Control& control = *Control;
  control.setBackground(Color);
  control.setGeometry({Left, Top, Width, Height});
  if (EdgeStyle == 0) control.setSunkenEdge(true);
  if (EdgeStyle == 1) control.setSunkenEdge(false);
  control.setEnabled(Enabled != 0);
  if (ParentFont != 1) control.setFont(ToPlatformFont(Font));
  if (TabOrder > 0) {
    control.setTabNumber(TabOrder);
    control.setTabStop(true);
  } else if (TabOrder < 0) {
    control.setTabStop(false);
  }
  control.setVisible(Visible != 0);
}

void WindowElement::inSetFocus(TData&, std::uint16_t) {
  if (!HasControl()) return;
  if (parent == nullptr) {
    static_cast<platform::Window&>(*Control).activate();
    return;
  }
  if (MainForm* form = Form()) form->LastFocused = Control.get();
  Control->setFocus();
}

void WindowElement::SetupHint() {
  if (Hint.empty() || !HasControl() || hinted_) return;
  HintManager::Shared().Add(*Control, Hint);
  hinted_ = true;
}

HintManager& HintManager::Shared() { return UiScope::InForce().hints; }

void HintManager::Add(platform::Control& control, std::string_view hint) {
  control.setToolTip(hint);
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) {
    controls_.push_back(&control);
  }
}

void HintManager::Remove(platform::Control& control) {
  const auto at = std::find(controls_.begin(), controls_.end(), &control);
  if (at == controls_.end()) return;
  controls_.erase(at);
  if (control.exists()) control.setToolTip({});
}

}  // namespace rcf
