// The scripted user of the headless window system: keys, pastes, list choices and window
// actions go straight to the in-memory controls, and the events they post are handled at once.
#pragma once

#include "platform/UserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace rcf::platform {

class HeadlessUserInput final : public UserInput {
 public:
  explicit HeadlessUserInput(HeadlessWindowSystem& system) : system_(system) {}

  void typeText(Control& target, std::string_view text) override;
  void pressKey(Control& target, Key key, unsigned modifiers = NoModifier) override;
  void paste(Control& target, std::string_view text) override;
  void pressLetter(Control& target, char letter, unsigned modifiers) override;
  void rightClick(Control& target) override;
  std::vector<std::string> openMenu() override;
  void pickMenuItem(int index) override;
  void escapeMenu() override;
  void turnWheel(Control& target, int notches) override;
  void chooseItem(ComboBoxControl& list, int index) override;
  void clickClose(Window& window) override;
  void dragSize(Window& window, Size size) override;
  bool activate(Window& window) override;
  void minimise(Window& window) override;
  void restore(Window& window) override;
  // Advances the virtual clock.
  void wait(int milliseconds) override;
  void settle() override;
  void whileMessageBoxOpen(std::function<void(const MessageBoxRequest&)> hook) override;
  void click(Control& target) override;
  void dragMouse(Control& target, Point from, Point to) override;
  void clickRow(TableControl& table, int row) override;
  void doubleClickRow(TableControl& table, int row) override;
  void whileSaveDialogOpen(std::function<std::string(const SaveFileRequest&)> answer) override;

 private:
  HeadlessWindowSystem& system_;
};

}  // namespace rcf::platform
