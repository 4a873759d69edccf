// The main window element, its application window, placement, focus, close path and the event
// loop's end; the size limiter.
#include "ui/MainForm.h"

#include <algorithm>
#include <vector>

#include "platform/DebugBox.h"
#include "ui/Session.h"

namespace rcf {

namespace {

std::unique_ptr<platform::ApplicationWindow>& App() { return UiScope::InForce().appWindow; }

// The main window elements that exist, so that a child can find the window it lives in.
std::vector<MainForm*>& Forms() { return UiScope::InForce().forms; }

}  // namespace

platform::ApplicationWindow* AppWindow() { return App().get(); }

void RunMessageLoop() {
  platform::Current().runEventLoop();
  App().reset();
}

void CenterOnScreen(MainForm& form, int flag) {
  if (flag != 0) return;
  const platform::Size screen = platform::Current().screenSize();
  form.Left = (screen.width - form.Width) / 2;
  form.Top = (screen.height - form.Height) / 2;
  if (form.HasControl()) form.window().setGeometry({form.Left, form.Top, form.Width, form.Height});
}

MainForm::MainForm() : WindowElement(nullptr) {
  auto& appWindow = App();
  if (appWindow == nullptr) {
    appWindow = platform::Current().createApplicationWindow();
    OwnsAppWindow = true;
  }
  Attach(platform::Current().createWindow(appWindow.get()));
  platform::Window& w = window();
  w.setOnShown([this] { Shown(); });
  w.setOnCloseRequest([this] { return CloseRequested(); });
  w.setOnActivation([this](bool active) { Activated(active); });
  w.setOnMoved([this] { FireNull(outMove); });
  Forms().push_back(this);
  AddStartupHandler(&StartHandler, this);
  // The formula's error box belongs to the program's main window.
  if (OwnsAppWindow) SetDebugBoxOwner(&w);
}

MainForm::~MainForm() {
  auto& handlers = Dispatch().StartupHandlers;
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                [this](const auto& entry) { return entry.second == this; }),
                 handlers.end());
  auto& forms = Forms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  platform::Window& w = window();
  w.setOnShown(nullptr);
  w.setOnCloseRequest(nullptr);
  w.setOnActivation(nullptr);
  w.setOnMoved(nullptr);
  LastFocused = nullptr;
  if (OwnsAppWindow) SetDebugBoxOwner(nullptr);
  if (auto& appWindow = App(); OwnsAppWindow && appWindow != nullptr) {
    // Our own window first, then the application window that owned it.
    w.setOnDestroyed(nullptr);
    if (!ControlGone) w.destroy();
    ControlGone = true;
    appWindow.reset();
  }
}

MainForm* MainForm::Of(const platform::Window* window) {
  if (window == nullptr) return nullptr;
  for (MainForm* form : Forms()) {
    if (form->Control.get() == window) return form;
  }
  return nullptr;
}

void MainForm::Init() {
  if (!HasControl()) return;
  const std::uint8_t visible = Visible;
  Visible = 0;  // hidden until Start
  platform::Window& w = window();
  w.setTitle(Caption);
  w.setIcon(Icon);
  if (auto& appWindow = App(); OwnsAppWindow && appWindow != nullptr) {
    appWindow->setTitle(Caption);
    appWindow->setIcon(Icon);
  }
  if (BorderStyle == 1) {
    w.setFrameStyle({.minimiseButton = true, .maximiseButton = false, .sizable = false});
  } else {
    w.setFrameStyle({});
  }
  WindowElement::Init();
  if (PlacementHandler != nullptr) PlacementHandler(*this, 0);
  Visible = visible;
  w.setOpacity(AlphaBlend);
}

void MainForm::Start() {
  if (App() != nullptr) App()->setVisible(Visible != 0);
  EnableDispatch();
  RunStartupHandlers();
}

void MainForm::StartHandler(void* form) {
  auto* self = static_cast<MainForm*>(form);
  FireNull(self->outStart);
  if (self->HasControl()) self->window().setVisible(self->Visible != 0);
}

void MainForm::TabNavigation() {
  if (HasControl()) window().setTabNavigation(true);
}

void MainForm::Shown() {
  if (!ShownOnce) {
    if (WindowState == 1) window().setState(platform::WindowState::Minimised);
    if (WindowState == 2) window().setState(platform::WindowState::Maximised);
    if (PlacementHandler != nullptr) PlacementHandler(*this, 0);
    ShownOnce = true;
  }
  FireNull(outShow);
}

bool MainForm::CloseRequested() {
  if (PullInt(getCanClose) != 0) return false;
  FireNull(outClose);
  if (PlacementHandler != nullptr) PlacementHandler(*this, 1);
  return true;
}

void MainForm::Activated(bool active) {
  // Typing goes on where it was when the window lost the activation (an error box, another
  // window, minimising): the control that had the focus then gets it back.
  if (!active && HasControl()) {
    if (platform::Control* focused = window().focusedControl()) LastFocused = focused;
  }
  if (active && LastFocused != nullptr && LastFocused->exists()) LastFocused->setFocus();
  FireNull(active ? outActivate : outDeactivate);
}

SizeLimiter::SizeLimiter(platform::Window* window)
    : window_(window), ofForm_(MainForm::Of(window) != nullptr) {
  if (window_ != nullptr) {
    window_->setSizeLimitQuery([this](platform::SizeLimits& limits) { Answer(limits); });
  }
}

SizeLimiter::~SizeLimiter() {
  // A main window element that has gone took its window, and the question, with it.
  if (window_ == nullptr || (ofForm_ && MainForm::Of(window_) == nullptr)) return;
  if (window_->exists()) window_->setSizeLimitQuery(nullptr);
}

void SizeLimiter::Answer(platform::SizeLimits& limits) const {
  if (Active != 1) return;
  if (MaxAtWindow == 1) {
    const platform::Rect at = window_->geometry();
    limits.maximisedPosition = {at.left, at.top};
  } else {
    limits.maximisedPosition = {MaxLeft, MaxTop};
  }
  if (MinWidth != 0) limits.min.width = MinWidth;
  if (MinHeight != 0) limits.min.height = MinHeight;
  if (MaxWidth != 0) limits.max.width = MaxWidth;
  if (MaxHeight != 0) limits.max.height = MaxHeight;
}

}  // namespace rcf
