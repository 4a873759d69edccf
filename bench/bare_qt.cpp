// The start-up peer: a plain Qt Widgets program that builds a window with the calculator's sixteen
// widgets (two line edits, two editable combo boxes, eleven labels, a status bar), shows it and
// quits after its first pass through the event loop. No scheme, no element layer.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

namespace {

QLabel* AddLabel(QWidget* window, const char* text, int x, int y, int width) {
  auto* label = new QLabel(QString::fromUtf8(text), window);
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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Калькулятор RC-фильтра"));
  window.setFixedSize(375, 240);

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

  window.show();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
