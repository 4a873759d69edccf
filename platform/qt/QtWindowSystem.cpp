// The Qt application object, screen metrics, timers, message boxes, the event loop, and the one
// place where texts pass between Windows-1251 and Unicode.
#include "platform/qt/QtWindowSystem.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/qt/EmbeddedImages.h"
#include "platform/qt/QtInternals.h"

namespace rcf::platform {

namespace qt {

QString ToQt(std::string_view cp1251) { return QString::fromStdString(ToUtf8(cp1251)); }

std::string FromQt(const QString& text) { return ToCp1251(text.toUtf8().toStdString()); }

namespace {
bool PairAt(const QString& text, int i) {
  return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
}
}  // namespace

int CharsBefore(const QString& text, int utf16Position) {
  int chars = 0;
  for (int i = 0; i < utf16Position && i < text.size(); i += PairAt(text, i) ? 2 : 1) ++chars;
  return chars;
}

int Utf16Position(const QString& text, int chars) {
  int i = 0;
  for (int n = 0; n < chars && i < text.size(); ++n) i += PairAt(text, i) ? 2 : 1;
  return i;
}

QColor ResolveColor(Color color) {
  if ((color & SystemColorBit) == 0) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
  }
  const QPalette palette = QApplication::palette();
  switch (color & 0xFF) {
    case 5:  // window background: the ground of input fields
      return palette.color(QPalette::Base);
    case 8:  // window text
      return palette.color(QPalette::Text);
    case 13:
      return palette.color(QPalette::Highlight);
    case 14:
      return palette.color(QPalette::HighlightedText);
    case 18:
      return palette.color(QPalette::ButtonText);
    default:  // 15, button face, and the rest of the face colours
      return palette.color(QPalette::Window);
  }
}

QFont ResolveFont(const Font& font) {
  QFont result = QApplication::font();
  const QString face = ToQt(font.face);
  // "MS Sans Serif" is a Windows bitmap face; Liberation Sans has Arial's metrics, narrow enough
  // that the window's captions keep clear of the boxes beside them.
  QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                       QStringLiteral("DejaVu Sans")};
  // "Courier New" asks for a fixed pitch, which Liberation Mono has with Courier New's metrics.
  const bool fixed = face.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0;
  if (fixed) {
    families = {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
  }
  if (!face.isEmpty() && face.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) != 0) {
    families.prepend(face);
  }
  result.setFamilies(families);
  result.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
  if (font.height < 0) result.setPixelSize(-font.height);
  if (font.height > 0) result.setPixelSize(std::max(1, font.height - font.height / 8));
  result.setBold((font.style & 1) != 0);
  result.setItalic((font.style & 2) != 0);
  result.setUnderline((font.style & 4) != 0);
  result.setStrikeOut((font.style & 8) != 0);
  return result;
}

QIcon ResourceIcon(std::string_view resource) {
  for (int i = 0; i < EmbeddedImageCount; ++i) {
    const EmbeddedImage& image = EmbeddedImages[i];
    if (resource != image.name) continue;
    // The image only reads the table; the pixmap takes a copy in the screen's format.
    const QImage pixels(reinterpret_cast<const uchar*>(image.pixels), image.width, image.height,
                        image.width * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(pixels));
  }
  return QIcon();
}

// ---- QtNode ----

QtNode::QtNode(QtSystem& system, QtWindow* window, QWidget* widget)
    : system_(system), window_(window), widget_(widget) {
  gone_ = QObject::connect(widget, &QObject::destroyed, [this] { widgetGone(); });
  if (window_ != nullptr) {
    widget->hide();
    window_->adopt(this);
  }
}

QtNode::~QtNode() {
  QObject::disconnect(gone_);
  delete widget_.data();
  if (window_ != nullptr) window_->release(this);
}

void QtNode::widgetGone() {
  // The handler may delete this handle.
  reportDestroyed();
}

void QtNode::showAccessibleName(std::string_view name) {
  if (widget_) widget_->setAccessibleName(ToQt(name));
}

void QtNode::destroyWidget() {
  if (!widget_) return;
  widget_->hide();
  delete widget_.data();
}

// ---- timers ----

namespace {

class QtTimer final : public Timer {
 public:
  explicit QtTimer(std::function<void()> onTick) : state_(std::make_shared<State>()) {
    state_->onTick = std::move(onTick);
    timer_ = new QTimer;
    timer_->setInterval(interval_);
    QObject::connect(timer_, &QTimer::timeout, [state = state_] { Deliver(state, 0); });
  }
  ~QtTimer() override {
    timer_->stop();
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    state_->enabled = false;
    for (QTimer* nested : state_->nested) nested->stop();
    // A handler may release its own timer; the QTimer is then still emitting.
    if (state_->depth > 0) {
      timer_->deleteLater();
    } else {
      delete timer_;
    }
  }
  void setInterval(int milliseconds) override {
    interval_ = milliseconds;
    state_->interval = std::max(milliseconds, 1);
    timer_->setInterval(state_->interval);  // restarts a running timer
    for (QTimer* nested : state_->nested) {
      if (nested->isActive()) nested->start(state_->interval);
    }
  }
  void setEnabled(bool enabled) override {
    state_->enabled = enabled;
    if (enabled && !timer_->isActive()) timer_->start();
    if (!enabled) {
      timer_->stop();
      for (QTimer* nested : state_->nested) nested->stop();
    }
  }
  bool enabled() const override { return timer_->isActive(); }
  int interval() const override { return interval_; }

 private:
  struct State {
    std::function<void()> onTick;
    int depth = 0;
    int interval = 1000;
    bool enabled = false;
    // Qt holds back a timer's ticks while its own handler runs; when the handler runs a nested
    // loop (a modal box), the ticks come through the timer of the next level.
    std::vector<QTimer*> nested;
    ~State() { qDeleteAll(nested); }
  };
  static void Deliver(const std::shared_ptr<State>& state, std::size_t level) {
    if (state->nested.size() <= level) {
      auto* nested = new QTimer;
      QObject::connect(nested, &QTimer::timeout, [weak = std::weak_ptr<State>(state), level] {
        if (auto alive = weak.lock()) Deliver(alive, level + 1);
      });
      state->nested.push_back(nested);
    }
    if (state->enabled) state->nested[level]->start(state->interval);
    ++state->depth;
    Guarded([&] { state->onTick(); });
    --state->depth;  // a failed tick counts down too: Guarded never throws
    if (state->nested.size() > level) state->nested[level]->stop();
  }
  std::shared_ptr<State> state_;
  QTimer* timer_;
  int interval_ = 1000;
};

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// ---- QtApplicationWindow ----

void QtApplicationWindow::setIcon(std::string_view resource) {
  ApplicationWindowCommon::setIcon(resource);
  const QIcon icon = ResourceIcon(resource);
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

// ---- GuardedApplication ----

std::exception_ptr GuardedApplication::failure_;

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  // The last guard, for a handler reached on a path that has no guard of its own.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    KeepFailure(std::current_exception());
    return false;
  }
}

void GuardedApplication::KeepFailure(std::exception_ptr failure) {
  if (!failure_) failure_ = std::move(failure);
  QCoreApplication::exit(1);
}

void GuardedApplication::RethrowFailure() {
  if (!failure_) return;
  std::exception_ptr failure = failure_;
  failure_ = nullptr;
  std::rethrow_exception(failure);
}

// ---- QtSystem ----

QtSystem::QtSystem(int& argc, char** argv) {
  QApplication::setApplicationName(QStringLiteral("rcfilter"));
  QApplication::setDesktopFileName(QStringLiteral("rcfilter"));
  app_ = std::make_unique<GuardedApplication>(argc, argv);
  // The program ends when its main window closes, not when the last window happens to.
  QApplication::setQuitOnLastWindowClosed(false);
  // One look on every desktop, so that the fixed layout looks the same everywhere.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
}

QtSystem::~QtSystem() = default;

Size QtSystem::screenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {1024, 768};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

Rect QtSystem::workArea(const Window* beside) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (const auto* window = dynamic_cast<const QtWindow*>(beside); window && window->form()) {
    screen = window->form()->screen();
  }
  if (screen == nullptr) return WindowSystem::workArea(beside);
  const QRect r = screen->availableGeometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

int QtSystem::logicalDpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? 96 : static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

void QtSystem::showMessageBox(const MessageBoxRequest& request) {
  SpeakTheProgramsLanguage();
  QWidget* parent = nullptr;
  if (const auto* owner = dynamic_cast<const QtWindow*>(request.owner)) parent = owner->form();
  const QString title =
      request.caption.empty() ? QGuiApplication::applicationDisplayName() : ToQt(request.caption);
  QMessageBox box(BoxIcon(request.icon), title, ToQt(request.text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  if (scripted_) {
    QTimer::singleShot(0, &box, [&] {
      MessageBoxRequest shown = request;
      shown.caption = FromQt(box.windowTitle());
      shown.text = FromQt(box.text());
      if (whileBoxOpen_) whileBoxOpen_(shown);
      box.done(QMessageBox::Ok);
    });
  }
  box.exec();
  GuardedApplication::RethrowFailure();  // a handler failed while the box was open: on to the outer
                                         // loop
}

std::unique_ptr<Timer> QtSystem::createTimer(std::function<void()> onTick) {
  return std::make_unique<QtTimer>(std::move(onTick));
}

std::unique_ptr<ApplicationWindow> QtSystem::createApplicationWindow() {
  return std::make_unique<QtApplicationWindow>();
}

std::unique_ptr<Window> QtSystem::createWindow(ApplicationWindow* owner) {
  return std::make_unique<QtWindow>(*this, dynamic_cast<QtApplicationWindow*>(owner));
}

std::unique_ptr<EditControl> QtSystem::createEdit(Window& parent) {
  return std::make_unique<QtEdit>(*this, dynamic_cast<QtWindow&>(parent));
}

std::unique_ptr<ComboBoxControl> QtSystem::createComboBox(Window& parent, bool editable) {
  return std::make_unique<QtComboBox>(*this, dynamic_cast<QtWindow&>(parent), editable);
}

std::unique_ptr<StaticControl> QtSystem::createStatic(Window& parent) {
  return std::make_unique<QtStatic>(*this, dynamic_cast<QtWindow&>(parent));
}

void QtSystem::runEventLoop() {
  GuardedApplication::RethrowFailure();  // a handler failed before the loop ran
  QApplication::exec();
  GuardedApplication::RethrowFailure();
}

void QtSystem::quit() { QCoreApplication::exit(0); }

}  // namespace qt

std::unique_ptr<WindowSystem> CreateQtWindowSystem(int& argc, char** argv) {
  return std::make_unique<qt::QtSystem>(argc, argv);
}

}  // namespace rcf::platform
