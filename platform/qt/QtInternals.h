// Inside of the Qt window system, shared by its source files only: the handles that stand for
// windows and controls, the widgets behind them, and the Windows-1251 <-> Unicode edge.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ControlCommon.h"
#include "platform/WindowCommon.h"
#include "platform/WindowSystem.h"

namespace rcf::platform::qt {

QString ToQt(std::string_view cp1251);
std::string FromQt(const QString& text);
// Character positions: Windows-1251 texts have one byte per character, Qt's strings count
// UTF-16 units.
int CharsBefore(const QString& text, int utf16Position);
int Utf16Position(const QString& text, int chars);
QColor ResolveColor(Color color);
QFont ResolveFont(const Font& font);
// QtTools.cpp: Qt's own texts (dialog buttons, the file dialog) in the program's language, Russian,
// from the first call on; false where Qt's translations are not installed.
bool SpeakTheProgramsLanguage();

// Width and height the frame of a Windows window adds to its client area (3-pixel borders and a
// 19-pixel caption): the program's outer sizes keep meaning what they meant there, whatever the
// window manager draws around the client area.
inline constexpr int FrameWidth = 6;
inline constexpr int FrameHeight = 25;

// The application object. Exceptions cannot cross Qt's own frames: one thrown by a handler is
// caught where Qt called in (see Guarded), ends the running event loops and is thrown again where
// the loop was entered, or where the program's own call made Qt call the handler.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
  // Keeps the first failure and ends the running event loops.
  static void KeepFailure(std::exception_ptr failure);
  // Throws the failure a handler raised, if any, once.
  static void RethrowFailure();

 private:
  static std::exception_ptr failure_;
};

// Runs the program's handler from a frame Qt called (a slot, an event handler); answers false
// when it failed, the failure kept for RethrowFailure.
template <class Handler>
bool Guarded(Handler&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    GuardedApplication::KeepFailure(std::current_exception());
    return false;
  }
}

class QtSystem;
class QtWindow;
class QtApplicationWindow;

// What every handle has: the widget it drives, which the window layer may delete first.
class QtNode : public ControlState {
 public:
  QtNode(QtSystem& system, QtWindow* window, QWidget* widget);
  ~QtNode() override;

  // The widget behind the handle; null once it is gone.
  QWidget* widget() const { return widget_.data(); }
  void widgetGone();
  void destroyWidget();

 protected:
  void showAccessibleName(std::string_view name) override;

  QtSystem& system_;
  QtWindow* window_;  // null for a top-level window, and once the window is gone
  QPointer<QWidget> widget_;

 private:
  // The window numbers its children, reads their tab stops and cuts them loose when it goes.
  friend class QtWindow;
  QMetaObject::Connection gone_;
};

// The widget's part of the Control interface; the state all backends keep is in ControlCommon.
template <class Interface>
class QtControl : public ControlCommon<Interface, QtNode> {
 public:
  using ControlCommon<Interface, QtNode>::ControlCommon;
  bool exists() const override { return !this->widget_.isNull(); }
  void destroy() override { this->destroyWidget(); }
  void setGeometry(const Rect& rect) override {
    if (this->widget_) this->widget_->setGeometry(rect.left, rect.top, rect.width, rect.height);
  }
  Rect geometry() const override {
    if (!this->widget_) return {};
    const QRect r = this->widget_->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void setVisible(bool visible) override {
    if (this->widget_) this->widget_->setVisible(visible);
  }
  bool visible() const override { return this->widget_ && !this->widget_->isHidden(); }
  void setEnabled(bool enabled) override {
    if (this->widget_) this->widget_->setEnabled(enabled);
  }
  bool enabled() const override { return this->widget_ && this->widget_->isEnabled(); }
  void setBackground(Color color) override;
  void setFont(const Font& font) override;
  void setToolTip(std::string_view text) override {
    if (this->widget_) this->widget_->setToolTip(ToQt(text));
  }
  void setFocus() override {
    if (this->widget_) this->widget_->setFocus(Qt::OtherFocusReason);
  }
  bool hasFocus() const override { return this->widget_ && this->widget_->hasFocus(); }
};

template <class Interface>
void QtControl<Interface>::setBackground(Color color) {
  QWidget* const w = this->widget_.data();
  if (w == nullptr) return;
  QPalette palette = w->palette();
  palette.setColor(w->backgroundRole(), ResolveColor(color));
  w->setPalette(palette);
}

template <class Interface>
void QtControl<Interface>::setFont(const Font& font) {
  QWidget* const w = this->widget_.data();
  if (w == nullptr) return;
  w->setFont(ResolveFont(font));
  QPalette palette = w->palette();
  const QColor text = ResolveColor(font.color);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  w->setPalette(palette);
}

class QtEdit final : public QtControl<EditCommon> {
 public:
  QtEdit(QtSystem& system, QtWindow& window);
  std::string text() const override;
  void setText(std::string_view text) override;
  int selectionStart() const override;
  int selectionEnd() const override;
  void setSelection(int start, int end) override;
  void setAlignment(TextAlign align) override;
  void setReadOnly(bool on) override;
  void setPassword(bool on) override;
  void setMaxLength(int length) override;
  int maxLength() const override;

 private:
  QLineEdit* edit() const;
};

class QtComboBox final : public QtControl<ComboBoxCommon> {
 public:
  QtComboBox(QtSystem& system, QtWindow& window, bool editable);
  void clearItems() override;
  void addItem(std::string_view text) override;
  int itemCount() const override;
  std::string itemText(int index) const override;
  std::int32_t itemData(int index) const override;
  void setItemData(int index, std::int32_t value) override;
  int currentIndex() const override;
  void setCurrentIndex(int index) override;
  std::string editText() const override;
  void setEditText(std::string_view text) override;
  void setSorted(bool on) override { sorted_ = on; }
  void setVisibleItems(int count) override;
  // The field lost the focus.
  void fieldLeft();

 protected:
  // On Linux a list's accessible name is its current item, whatever it is set to: the name goes
  // into the description as well, which readers announce with it.
  void showAccessibleName(std::string_view name) override;

 private:
  QComboBox* combo() const;
  bool sorted_ = false;
  bool userChanged_ = false;  // the selection changed since the program last set it
};

class QtStatic final : public QtControl<StaticCommon> {
 public:
  QtStatic(QtSystem& system, QtWindow& window);
  void setText(std::string_view text) override;
  std::string text() const override;
  void setAlignment(TextAlign align) override;
  void setWordWrap(bool on) override;
  Size measureText(std::string_view text) const override;
  TextMetrics textMetrics() const override;
  void clicked() { reportClick(); }

 protected:
  void showSunkenEdge(bool on) override;

 private:
  QLabel* label() const;
};

// The top-level widget: a main window whose central widget is the client area.
class FormWidget final : public QMainWindow {
 public:
  explicit FormWidget(QtWindow* handle);
  QWidget* client() const { return client_; }
  QtWindow* handle() const { return handle_; }
  // The handle is being destroyed: the widget reports nothing more.
  void detach() { handle_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  // Enter that no control took presses the default button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QtWindow* handle_;
  QWidget* client_;
};

class QtWindow final : public QtControl<WindowCommon> {
 public:
  QtWindow(QtSystem& system, QtApplicationWindow* owner);
  ~QtWindow() override;

  void setGeometry(const Rect& rect) override;
  Rect geometry() const override;
  void setVisible(bool visible) override;
  void setTitle(std::string_view text) override;
  std::string title() const override;
  void setIcon(std::string_view resource) override;
  void setFrameStyle(const FrameStyle& style) override;
  FrameStyle frameStyle() const override { return frame_; }
  void setState(WindowState state) override;
  WindowState state() const override;
  void setOpacity(int alpha) override;
  void activate() override;
  bool active() const override;
  Control* focusedControl() const override;
  void setTabNavigation(bool on) override { tabNavigation_ = on; }
  // Applied to the widget at once, and again with each change of size.
  void setSizeLimitQuery(std::function<void(SizeLimits&)> query) override;
  void setStatusText(std::string_view text) override;
  void setStatusPanels(const std::vector<StatusPanel>& panels) override;
  void setStatusSizeGrip(bool on) override;
  void setStatusVisible(bool on) override;
  bool saveImage(const std::string& path) override;
  bool setContextMenu(std::vector<MenuCommand> commands) override;
  // QtTools.cpp: the menu at a point of the screen; the command whose shortcut a key press is,
  // run (answers whether there was one).
  void openMenu(QPoint global);
  bool runShortcut(int key, Qt::KeyboardModifiers modifiers);
  bool hasMenu() const { return !menu_.empty(); }

  FormWidget* form() const { return static_cast<FormWidget*>(widget_.data()); }
  QWidget* client() const { return widget_ ? form()->client() : nullptr; }
  void adopt(QtNode* child);
  void release(QtNode* child);
  // The widget's reports.
  bool closeRequested();
  void shown();
  void moved();
  void resized();
  void activationChanged(bool on);
  void tab(bool forward);
  bool tabNavigation() const { return tabNavigation_; }
  // Applies the size limits and the frame's fixed size to a client size.
  void applyLimits(QSize client);
  // Owned by the application window: closing the window ends the event loop.
  bool owned() const { return owner_ != nullptr; }
  // The owner is being destroyed and takes this window with it.
  void ownerGone() { owner_ = nullptr; }

 private:
  QtApplicationWindow* owner_;
  void buildStatusBar();

  std::vector<QtNode*> children_;
  int created_ = 0;
  FrameStyle frame_;
  bool tabNavigation_ = false;
  bool statusGrip_ = true;
  bool statusVisible_ = true;
  std::vector<QPointer<QLabel>> statusLabels_;
  std::vector<MenuCommand> menu_;
};

// Its icon is the application's own, which every window shows.
class QtApplicationWindow final : public ApplicationWindowCommon<QtWindow> {
 public:
  void setIcon(std::string_view resource) override;
};

class QtSystem final : public WindowSystem {
 public:
  QtSystem(int& argc, char** argv);
  ~QtSystem() override;

  Size screenSize() override;
  Rect workArea(const Window* beside) override;
  int logicalDpiY() override;
  void showMessageBox(const MessageBoxRequest& request) override;
  std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
  std::unique_ptr<ApplicationWindow> createApplicationWindow() override;
  std::unique_ptr<Window> createWindow(ApplicationWindow* owner) override;
  std::unique_ptr<EditControl> createEdit(Window& parent) override;
  std::unique_ptr<ComboBoxControl> createComboBox(Window& parent, bool editable) override;
  std::unique_ptr<StaticControl> createStatic(Window& parent) override;
  // QtTools.cpp.
  std::unique_ptr<CanvasControl> createCanvas(Window& parent) override;
  std::unique_ptr<ButtonControl> createButton(Window& parent) override;
  // QtTable.cpp.
  std::unique_ptr<TableControl> createTable(Window& parent) override;
  std::string askSavePath(const SaveFileRequest& request) override;
  bool setClipboardText(std::string_view utf8) override;
  std::string clipboardText() override;
  void runEventLoop() override;
  void quit() override;

  // For the scripted user: message boxes are then dismissed by the script, never by a person.
  void scriptMessageBoxes(std::function<void(const MessageBoxRequest&)> hook) {
    scripted_ = true;
    whileBoxOpen_ = std::move(hook);
  }
  // For the scripted user: save dialogs are answered by the script (a path, or empty to cancel).
  void scriptSaveDialogs(std::function<std::string(const SaveFileRequest&)> answer) {
    saveAnswer_ = std::move(answer);
  }

 private:
  std::unique_ptr<GuardedApplication> app_;
  bool scripted_ = false;
  std::function<void(const MessageBoxRequest&)> whileBoxOpen_;
  std::function<std::string(const SaveFileRequest&)> saveAnswer_;
};

// Image of a resource name ("ICON0"), null when there is none.
QIcon ResourceIcon(std::string_view resource);

}  // namespace rcf::platform::qt
