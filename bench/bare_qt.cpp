// The start-up peer: a plain Qt Widgets program that builds a window with the calculator's sixteen
// widgets (two line edits, two editable combo boxes, eleven labels, a status bar), shows it and
// quits once the window has been painted. No scheme, no element layer.
//
// usage: bench_bare_qt [--window-fonts]   (the calculator's faces and sizes instead of Qt's
// default)
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <string_view>

namespace {

// The calculator's faces: Liberation Sans (Arial's metrics) at 11 pixels for the window and its
// boxes, 13 for the labels.
bool windowFonts = false;

QFont WindowFont(int pixels) {
  QFont font = QApplication::font();
  font.setFamilies(
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

QLabel* AddLabel(QWidget* window, const char* text, int x, int y, int width) {
  auto* label = new QLabel(QString::fromUtf8(text), window);
  if (windowFonts) label->setFont(WindowFont(13));
  label->setGeometry(x, y, width, 16);
  return label;
}

QLineEdit* AddEdit(QWidget* window, int y) {
  auto* edit = new QLineEdit(QStringLiteral("1"), window);
  edit->setAlignment(Qt::AlignRight);
  edit->setGeometry(210, y, 73, 21);
  return edit;
}

QComboBox* AddUnits(QWidget* window, int y, const char* a, const char* b, const char* c) {
  auto* units = new QComboBox(window);
  units->setEditable(true);
  units->addItems({QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)});
  units->setGeometry(290, y, 65, 21);
  return units;
}

class QuitAfterFirstPaint final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  windowFonts = argc > 1 && std::string_view(argv[1]) == "--window-fonts";
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Калькулятор RC-фильтра"));
  window.setFixedSize(375, 240);
  if (windowFonts) window.setFont(WindowFont(11));

  AddEdit(&window, 50);
  AddEdit(&window, 20);
  AddUnits(&window, 50, "мкФ", "нФ", "пФ");
  AddUnits(&window, 20, "Ом", "кОм", "МОм");
  AddLabel(&window, "сек", 320, 95, 26);
  AddLabel(&window, "Частота среза фильтра (-3dB)", 20, 155, 199);
  AddLabel(&window, "сек", 320, 125, 26);
  AddLabel(&window, "Гц", 325, 155, 19);
  AddLabel(&window, "Заряд конденсатора до 95%", 20, 125, 188);
  AddLabel(&window, "Заряд конденсатора до 63%", 20, 95, 188);
  AddLabel(&window, "Емкость конденсатора", 20, 50, 156);
  AddLabel(&window, "Сопротивление резистора", 20, 20, 181);
  AddLabel(&window, "0.001", 220, 95, 96)->setAlignment(Qt::AlignRight);
  AddLabel(&window, "0.003", 220, 125, 96)->setAlignment(Qt::AlignRight);
  AddLabel(&window, "   159.236", 220, 155, 96)->setAlignment(Qt::AlignRight);
  auto* status = new QStatusBar(&window);
  status->setSizeGripEnabled(false);
  status->showMessage(QStringLiteral("rcfilter"));
  status->setGeometry(0, 240 - 20, 375, 20);

  // Done once the window has been painted: a window shown but never painted shows nothing. The
  // children paint in the same pass as the window, before the queued quit is seen.
  QuitAfterFirstPaint quitter;
  window.installEventFilter(&quitter);
  window.show();
  return app.exec();
}
