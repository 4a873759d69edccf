// The scripted user of the page's tests: keys, pastes, wheel turns and clicks given to the page's
// elements as DOM events, so that the controls see what a person's input makes them see.
#pragma once

#include <functional>
#include <string_view>

#include "platform/UserInput.h"
#include "platform/web/WebWindowSystem.h"

namespace rcf::platform {

// Without the browser's loop under its control, a test's waiting lets no time pass: it runs the
// posted events only. The page's windows have neither a close button nor a border to drag, and
// are minimised and restored by the program's calls alone.
class WebUserInput : public UserInput {
 public:
  explicit WebUserInput(WebWindowSystem& system) : system_(system) {}

  void typeText(Control& target, std::string_view text) override;
  void pressKey(Control& target, Key key, unsigned modifiers = NoModifier) override;
  void paste(Control& target, std::string_view text) override;
  void turnWheel(Control& target, int notches) override;
  void chooseItem(ComboBoxControl& list, int index) override;
  void clickClose(Window&) override {}
  void dragSize(Window&, Size) override {}
  bool activate(Window& window) override;
  void minimise(Window& window) override;
  void restore(Window& window) override;
  // A button takes the focus and is pressed; a static text is clicked.
  void click(Control& target) override;
  void pressLetter(Control& target, char letter, unsigned modifiers) override;
  void dragMouse(Control& target, Point from, Point to) override;
  void clickRow(TableControl& table, int row) override;
  void doubleClickRow(TableControl& table, int row) override;
  void wait(int) override { system_.processPosted(); }
  void settle() override { system_.processPosted(); }
  void whileMessageBoxOpen(std::function<void(const MessageBoxRequest& shown)> hook) override {
    system_.setWhileMessageBoxOpen(std::move(hook));
  }

 private:
  WebWindowSystem& system_;
};

}  // namespace rcf::platform
