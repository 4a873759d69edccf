// The window system of the browser page: windows and controls as DOM elements, timers on the
// browser's own, message boxes as modal dialogs. The browser runs the event loop: the program's
// start returns to it, and every later call into the program comes from one of its events.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/WindowSystem.h"

namespace rcf::platform {

class WebNode;
class WebTimer;
class WebWindow;

class WebWindowSystem : public WindowSystem {
 public:
  WebWindowSystem();
  ~WebWindowSystem() override;
  WebWindowSystem(const WebWindowSystem&) = delete;
  WebWindowSystem& operator=(const WebWindowSystem&) = delete;

  Size screenSize() override;
  int logicalDpiY() override { return 96; }  // CSS pixels are pixels at 96 per inch

  // Opens a modal dialog and returns at once: a page cannot wait inside a call. The rest of the
  // page takes no input while the dialog is open; a box asked for meanwhile opens after it.
  void showMessageBox(const MessageBoxRequest& request) override;
  std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
  std::unique_ptr<ApplicationWindow> createApplicationWindow() override;
  // The owner, and the parent of the calls below, must have been made by this system: another
  // system's throws std::invalid_argument.
  std::unique_ptr<Window> createWindow(ApplicationWindow* owner) override;
  std::unique_ptr<EditControl> createEdit(Window& parent) override;
  std::unique_ptr<ComboBoxControl> createComboBox(Window& parent, bool editable) override;
  std::unique_ptr<StaticControl> createStatic(Window& parent) override;
  // Pictures as inline SVG.
  std::unique_ptr<CanvasControl> createCanvas(Window& parent) override;
  // Buttons as <button>.
  std::unique_ptr<ButtonControl> createButton(Window& parent) override;
  std::unique_ptr<TableControl> createTable(Window& parent) override;
  // A page cannot ask for a path and wait: this answers a file in the program's memory, named as
  // suggested (with the first type's extension when it has none); after the current event the
  // page's dialog asks for the name and type of what the program wrote there (its own type, or
  // PNG drawn from an SVG) and gives it to the browser as a download. The file is deleted.
  std::string askSavePath(const SaveFileRequest& request) override;
  // Copies through the browser's clipboard; the page cannot read it back, so clipboardText()
  // answers what the program copied last.
  bool setClipboardText(std::string_view utf8) override;
  std::string clipboardText() override { return clipboard_; }
  // The browser's loop is always running: this returns at once. quit() stops the timers and
  // hides the windows, as a closed program would leave the page.
  void runEventLoop() override {}
  void quit() override;

  // What to do with an exception that reaches the browser's event: it must not unwind into the
  // browser. Without a handler the exception's text is shown in a box. The page takes no more
  // input afterwards.
  void setOnFailure(std::function<void(std::exception_ptr)> handler) {
    onFailure_ = std::move(handler);
  }
  // Open boxes, including those waiting for the one in front.
  int openBoxes() const { return static_cast<int>(boxes_.size()); }

  // Runs f from the browser's loop soon, after the current event; processPosted() runs what is
  // waiting at once.
  void post(std::function<void()> f);
  void processPosted();
  // For the scripted user: runs while each box is open; the box closes when it returns.
  void setWhileMessageBoxOpen(std::function<void(const MessageBoxRequest&)> hook) {
    whileBoxOpen_ = std::move(hook);
  }
  // The page element of a control of this system, as WebDom.js knows it; 0 for none.
  static int DomId(const Control& control);

  // The browser's events, by the node's id (see WebDom.js).
  void event(int id, int kind, std::string_view utf8, int a, int b);
  void tick(int timerId);
  void choiceReport(int id);

  // For the nodes: ids, registration and the window that counts as the main one.
  int add(WebNode* node);
  void forget(int id);
  int addTimer(WebTimer* timer);
  void forgetTimer(int id);
  WebWindow* mainWindow() const { return main_; }
  void setMainWindow(WebWindow* window) { main_ = window; }

 private:
  void openNextBox();
  // The box in front was dismissed: the next waiting one opens.
  void boxClosed();
  template <class F>
  void guarded(F&& f);

  std::unordered_map<int, WebNode*> nodes_;
  std::unordered_map<int, WebTimer*> timers_;
  int nextId_ = 1;
  WebWindow* main_ = nullptr;
  std::vector<MessageBoxRequest> boxes_;
  std::vector<std::function<void()>> posted_;
  std::function<void(const MessageBoxRequest&)> whileBoxOpen_;
  std::string clipboard_;
  int saves_ = 0;
  bool failed_ = false;
  bool quit_ = false;
  std::function<void(std::exception_ptr)> onFailure_;
};

}  // namespace rcf::platform
