// What the program adds beside the calculator, on Qt: a window's context menu and its shortcuts,
// the clipboard, a canvas that paints a picture with QPainter, push buttons and the save dialog.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Picture.h"
#include "platform/qt/QtInternals.h"

namespace rcf::platform::qt {

namespace {

QKeySequence SequenceOf(const Shortcut& s) {
  int key = 0;
  if (s.function >= 1 && s.function <= 12) key = Qt::Key_F1 + s.function - 1;
  if (s.letter >= 'A' && s.letter <= 'Z') key = Qt::Key_A + (s.letter - 'A');
  if (s.escape) key = Qt::Key_Escape;
  if (key == 0) return {};
  Qt::KeyboardModifiers m;
  if (s.modifiers & 1) m |= Qt::ShiftModifier;
  if (s.modifiers & 2) m |= Qt::ControlModifier;
  if (s.modifiers & 4) m |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(m, static_cast<Qt::Key>(key)));
}

// The window with a menu that a widget belongs to; null for any other (a popup, a dialog).
QtWindow* MenuWindowOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  auto* form = dynamic_cast<FormWidget*>(widget->window());
  if (form == nullptr || form->handle() == nullptr || !form->handle()->hasMenu()) return nullptr;
  return form->handle();
}

bool InEdit(QObject* object) { return qobject_cast<QLineEdit*>(object) != nullptr; }

// Seen before any widget: right clicks and the menu keys outside the edit boxes open the menu,
// shortcuts run their commands whichever control has the focus.
class MenuFilter final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ContextMenu && type != QEvent::KeyPress) return false;
    QtWindow* window = MenuWindowOf(watched);
    if (window == nullptr) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::ContextMenu) {
      if (InEdit(watched)) return false;  // the edit box's own menu
      window->openMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool menuKey = (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                         (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    // A key the focus did not take goes on to its parents: whose key it is says the focus.
    if (menuKey && !InEdit(QApplication::focusWidget())) {
      window->openMenu(widget->mapToGlobal(widget->rect().center()));
      return true;
    }
    return window->runShortcut(key->key(), mods);
  }
};

void InstallMenuFilter() {
  static MenuFilter* filter = nullptr;
  if (filter == nullptr) {
    filter = new MenuFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
}

QColor ColorOf(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Paints the picture scaled to fit and centred.
class CanvasWidget final : public QWidget {
 public:
  explicit CanvasWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  Picture picture;
  // Set by the control: the pointer at a point of the picture, and a key of the canvas.
  std::function<void(PicturePoint)> pointer;
  std::function<void(CanvasKey)> key;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const int k = event->key();
    if (!key || mods != Qt::NoModifier ||
        (k != Qt::Key_Left && k != Qt::Key_Right && k != Qt::Key_Home && k != Qt::Key_End)) {
      QWidget::keyPressEvent(event);
      return;
    }
    key(k == Qt::Key_Left    ? CanvasKey::Left
        : k == Qt::Key_Right ? CanvasKey::Right
        : k == Qt::Key_Home  ? CanvasKey::Home
                             : CanvasKey::End);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pointAt(event->position());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // Without tracking, moves come only while a button is held: the left one drags.
    if ((event->buttons() & Qt::LeftButton) == 0) return QWidget::mouseMoveEvent(event);
    pointAt(event->position());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ColorOf(picture.background));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (hasFocus()) drawFocus(p);
    if (!picture.message.empty()) {
      p.setPen(Qt::black);
      p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(picture.message));
      return;
    }
    if (picture.width <= 0 || picture.height <= 0) return;
    const double scale = std::min(width() / static_cast<double>(picture.width),
                                  height() / static_cast<double>(picture.height));
    p.translate((width() - picture.width * scale) / 2, (height() - picture.height * scale) / 2);
    p.scale(scale, scale);
    for (const PictureItem& item : picture.items)
      std::visit([&](const auto& i) { draw(p, i); }, item);
  }

  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    update();
  }
  void pointAt(QPointF at) {
    if (!pointer) return;
    pointer(FitPicture(picture, width(), height()).toPicture(at.x(), at.y()));
  }
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    update();
  }

 private:
  // A dotted frame just inside the edge, clear of the plot's own frame.
  void drawFocus(QPainter& p) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
  }
  static void draw(QPainter& p, const PictureFrame& f) {
    p.setPen(QPen(ColorOf(f.color), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(f.x, f.y, f.w, f.h));
  }
  static void draw(QPainter& p, const PictureLine& l) {
    QPen pen(ColorOf(l.color), l.width);
    // Qt counts a dash pattern in pen widths.
    if (l.dashed) {
      const double unit = std::max(l.width, 0.01);
      pen.setDashPattern({DashLength / unit, DashGap / unit});
    }
    p.setPen(pen);
    QPolygonF points;
    for (const PicturePoint& q : l.points) points << QPointF(q.x, q.y);
    p.drawPolyline(points);
  }
  static void draw(QPainter& p, const PictureArea& a) {
    p.setPen(Qt::NoPen);
    p.setBrush(ColorOf(a.color));
    QPolygonF points;
    for (const PicturePoint& q : a.points) points << QPointF(q.x, q.y);
    p.drawPolygon(points);
  }
  static void draw(QPainter& p, const PictureDot& d) {
    p.setPen(Qt::NoPen);
    p.setBrush(ColorOf(d.color));
    p.drawEllipse(QPointF(d.at.x, d.at.y), d.radius, d.radius);
  }
  static void draw(QPainter& p, const PictureText& t) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.size))));
    font.setBold(t.bold);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = QString::fromUtf8(t.utf8);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.ascent() + metrics.descent();
    p.save();
    p.translate(t.at.x, t.at.y);
    if (t.turned) p.rotate(-90);
    const double x = t.horizontal == 0 ? 0 : t.horizontal == 1 ? -w / 2 : -w;
    const double top = t.vertical == 0 ? 0 : t.vertical == 1 ? -h / 2 : -h;
    p.drawText(QPointF(x, top + metrics.ascent()), text);
    p.restore();
  }
};

class QtCanvas final : public QtControl<CanvasCommon> {
 public:
  QtCanvas(QtSystem& system, QtWindow& window)
      : QtControl<CanvasCommon>(system, &window, new CanvasWidget(window.client())) {
    auto* w = static_cast<CanvasWidget*>(widget_.data());
    w->pointer = [this](PicturePoint at) {
      if (enabled()) Guarded([this, at] { reportPointer(at); });
    };
    w->key = [this](CanvasKey key) {
      if (enabled()) Guarded([this, key] { reportKey(key); });
    };
  }
  ~QtCanvas() override {
    dropHandlers();
    if (auto* w = static_cast<CanvasWidget*>(widget_.data())) {
      w->pointer = nullptr;
      w->key = nullptr;
    }
  }
  void setPicture(Picture picture) override {
    picture_ = std::move(picture);
    if (auto* w = static_cast<CanvasWidget*>(widget_.data())) {
      w->picture = picture_;
      w->update();
    }
  }
  const Picture& picture() const override { return picture_; }

 protected:
  void showTabStop(bool on) override {
    if (widget_) widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  }

 private:
  Picture picture_;
};

// Enter presses the button that has the focus, as Space does. Qt's own way (autoDefault) would
// also take the default mark from the window's default button whenever a button loses the focus.
class ButtonWidget final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

class QtButton final : public QtControl<ButtonCommon> {
 public:
  QtButton(QtSystem& system, QtWindow& window)
      : QtControl<ButtonCommon>(system, &window, new ButtonWidget(window.client())) {
    tabStop_ = true;
    QObject::connect(button(), &QPushButton::clicked, button(),
                     [this] { Guarded([this] { reportClick(); }); });
  }
  void setText(std::string_view text) override {
    if (widget_) button()->setText(ToQt(text));
  }
  std::string text() const override { return widget_ ? FromQt(button()->text()) : std::string(); }
  void setDefault(bool on) override {
    if (widget_) button()->setDefault(on);
  }

 private:
  QPushButton* button() const { return static_cast<QPushButton*>(widget_.data()); }
};

}  // namespace

std::unique_ptr<ButtonControl> QtSystem::createButton(Window& parent) {
  return std::make_unique<QtButton>(*this, dynamic_cast<QtWindow&>(parent));
}

bool SpeakTheProgramsLanguage() {
  // Loaded with the first dialog, not at start-up, which it would slow down.
  static QTranslator* translator = [] {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
      delete t;
      return static_cast<QTranslator*>(nullptr);
    }
    return t;
  }();
  return translator != nullptr;
}

std::string QtSystem::askSavePath(const SaveFileRequest& request) {
  SpeakTheProgramsLanguage();
  QWidget* parent = nullptr;
  if (const auto* owner = dynamic_cast<const QtWindow*>(request.owner)) parent = owner->form();
  QFileDialog dialog(parent, ToQt(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const auto& [name, extension] : request.types) {
    filters << QString::fromUtf8(name) + QStringLiteral(" (*.") + QString::fromUtf8(extension) +
                   QStringLiteral(")");
  }
  dialog.setNameFilters(filters);
  // A name typed without an extension takes the chosen type's.
  const auto suffixOf = [&request](int index) {
    return index >= 0 && index < static_cast<int>(request.types.size())
               ? QString::fromUtf8(request.types[static_cast<std::size_t>(index)].second)
               : QString();
  };
  dialog.setDefaultSuffix(suffixOf(0));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(suffixOf(filters.indexOf(filter)));
  });
  dialog.selectFile(QString::fromUtf8(request.suggestedName));
  // The script answers once the dialog has the keyboard, as a person would.
  QTimer poll;
  int tries = 0;
  if (saveAnswer_) {
    // Qt's own dialog, which a script can fill in; the script chooses new files.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
      // Qt's dialog fills in the suggested name once it has read the folder.
      auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      const bool ready = dialog.isActiveWindow() && field != nullptr &&
                         (request.suggestedName.empty() || !field->text().isEmpty());
      if (!ready && ++tries < 200) return;
      poll.stop();
      std::string typed;
      SaveFileRequest shown = request;
      shown.title = FromQt(dialog.windowTitle());
      if (!Guarded([&] { typed = saveAnswer_(shown); }) || typed.empty()) {
        dialog.reject();
        return;
      }
      // A person saving a PNG picks that type too.
      const QString name = QString::fromUtf8(typed);
      for (qsizetype i = 0; i < filters.size(); ++i) {
        if (name.endsWith("." + suffixOf(static_cast<int>(i)), Qt::CaseInsensitive)) {
          dialog.selectNameFilter(filters[i]);
        }
      }
      if (field != nullptr) {
        field->setText(name);  // typed over the suggested name
      } else {
        dialog.selectFile(name);
      }
      static_cast<QDialog&>(dialog).accept();  // as the Save button does
    });
    poll.start();
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  GuardedApplication::RethrowFailure();
  if (!accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

bool QtWindow::setContextMenu(std::vector<MenuCommand> commands) {
  menu_ = std::move(commands);
  InstallMenuFilter();
  return true;
}

void QtWindow::openMenu(QPoint global) {
  if (menu_.empty() || !widget_) return;
  auto* menu = new QMenu(widget_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (std::size_t i = 0; i < menu_.size(); ++i) {
    QAction* action = menu->addAction(ToQt(menu_[i].text));
    action->setShortcut(SequenceOf(menu_[i].shortcut));
    action->setShortcutVisibleInContextMenu(true);
    // Run once the menu has closed, from the event loop.
    QObject::connect(action, &QAction::triggered, widget_, [this, i] {
      QTimer::singleShot(0, widget_, [this, i] {
        if (i < menu_.size() && menu_[i].run) Guarded(menu_[i].run);
      });
    });
  }
  menu->popup(global);
}

bool QtWindow::runShortcut(int key, Qt::KeyboardModifiers modifiers) {
  for (const MenuCommand& c : menu_) {
    const QKeySequence s = SequenceOf(c.shortcut);
    if (!s.isEmpty() && s[0] == QKeyCombination(modifiers, static_cast<Qt::Key>(key))) {
      const auto run = c.run;  // the command may replace the menu
      if (run) Guarded(run);
      return true;
    }
  }
  return false;
}

std::unique_ptr<CanvasControl> QtSystem::createCanvas(Window& parent) {
  return std::make_unique<QtCanvas>(*this, dynamic_cast<QtWindow&>(parent));
}

bool QtSystem::setClipboardText(std::string_view utf8) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  return true;
}

std::string QtSystem::clipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard == nullptr ? std::string() : clipboard->text().toStdString();
}

}  // namespace rcf::platform::qt
