// The standard-values window. Its rows are the library's solve and pair search; every cut-off in
// them is what the calculator's own scheme shows, computed by a hidden calculator.
#include "app/rcfilter/StandardValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

#include "design/Circuit.h"
#include "design/ESeries.h"
#include "design/Format.h"
#include "design/Reader.h"
#include "formula/Formula.h"
#include "platform/Cp1251.h"
#include "runtime/Extended.h"
#include "runtime/Link.h"
#include "runtime/NumberText.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

using design::Component;
using design::Kind;

namespace {

constexpr int LineHeight = 16;
constexpr int TableTop = 152;
constexpr int ChoiceTop = TableTop + StandardValuesWindow::MaxLines * LineHeight + 10;

std::string Shown(Kind kind, const Component& c) { return design::ComponentText(kind, c); }

// A tolerance box: empty is none, else a percentage from 0 to 50.
std::optional<Extended> ReadTolerance(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return Extended(0);
  return design::ReadPercent(text);
}

// A component as the window's boxes take it (a number, and the unit chosen beside it), kept as it
// is written; else in engineering notation ("100n", "4k7").
std::optional<Component> ReadGiven(Kind kind, const std::string& utf8, int unit) {
  if (unit >= 0 && design::IsPlainNumber(utf8)) {
    double number = 0;
    try {
      number = TextToReal(LowerAscii(utf8));
    } catch (const FloatFailure&) {
      return std::nullopt;  // beyond doubles: the box takes it as no number
    }
    return Component{
        utf8, unit,
        static_cast<double>(design::ScaleDown(number, -design::UnitExponent(kind, unit)))};
  }
  if (unit >= 0) {
    auto withUnit = design::ReadQuantity(kind, utf8, design::UnitName(kind, unit));
    if (auto* c = std::get_if<Component>(&withUnit)) return *c;
  }
  auto alone = design::ReadQuantity(kind, utf8, {});
  if (auto* c = std::get_if<Component>(&alone)) return *c;
  return std::nullopt;
}

}  // namespace

StandardValuesWindow::StandardValuesWindow(RcFilterScheme& scheme) : scheme_(scheme) {
  platform::WindowSystem& ws = platform::Current();
  window_ = ws.createWindow(nullptr);
  window_->setTitle("Подбор номиналов"_cp);
  window_->setGeometry({150, 150, 640, ChoiceTop + 40 + 25});
  window_->setFrameStyle({.minimiseButton = true, .maximiseButton = false, .sizable = false});
  window_->setTabNavigation(true);

  const auto edit = [&](platform::Rect at, std::string_view name) {
    auto e = ws.createEdit(*window_);
    e->setGeometry(at);
    e->setAccessibleName(name);
    e->setTabStop(true);
    e->setVisible(true);
    e->setOnChange([this] { update(); });
    return e;
  };
  const auto list = [&](platform::Rect at, std::string_view name) {
    auto l = ws.createComboBox(*window_, false);
    l->setGeometry(at);
    l->setAccessibleName(name);
    l->setTabStop(true);
    l->setVisible(true);
    l->setOnUserChoice([this] { update(); });
    return l;
  };

  labels_.push_back(label("Частота среза, Гц:"_cp, {10, 12, 150, 18}));
  target_ = edit({165, 10, 110, 21}, "Частота среза, Гц"_cp);
  labels_.push_back(label("Дана деталь:"_cp, {10, 42, 150, 18}));
  givenPart_ = list({165, 40, 150, 21}, "Дана деталь"_cp);
  givenPart_->addItem("Конденсатор C"_cp);
  givenPart_->addItem("Резистор R"_cp);
  givenPart_->setCurrentIndex(0);
  givenPart_->setOnUserChoice([this] {
    fillUnits(givenPart_->currentIndex(), -1);
    update();
  });
  givenValue_ = edit({320, 40, 110, 21}, "Значение данной детали"_cp);
  givenUnit_ = list({435, 40, 70, 21}, "Единица данной детали"_cp);
  labels_.push_back(label("Ряд R:"_cp, {10, 72, 150, 18}));
  seriesR_ = list({165, 70, 70, 21}, "Ряд резистора"_cp);
  labels_.push_back(label("Ряд C:"_cp, {250, 72, 85, 18}));
  seriesC_ = list({340, 70, 70, 21}, "Ряд конденсатора"_cp);
  for (const design::ESeries& s : design::AllSeries()) {
    seriesR_->addItem(std::string(s.name));
    seriesC_->addItem(std::string(s.name));
  }
  for (auto [box, name] : {std::pair{seriesR_.get(), "E24"}, {seriesC_.get(), "E12"}}) {
    for (int i = 0; i < box->itemCount(); ++i) {
      if (box->itemText(i) == name) box->setCurrentIndex(i);
    }
  }
  labels_.push_back(label("Допуск R, %:"_cp, {10, 102, 150, 18}));
  toleranceR_ = edit({165, 100, 70, 21}, "Допуск резистора, %"_cp);
  labels_.push_back(label("Допуск C, %:"_cp, {250, 102, 85, 18}));
  toleranceC_ = edit({340, 100, 70, 21}, "Допуск конденсатора, %"_cp);

  message_ = ws.createStatic(*window_);
  message_->setGeometry({10, 130, 610, 18});
  message_->setVisible(true);
  platform::Font fixed;
  fixed.face = "Courier New";
  fixed.height = -12;
  for (int i = 0; i < MaxLines; ++i) {
    auto line = ws.createStatic(*window_);
    line->setGeometry({10, TableTop + i * LineHeight, 610, LineHeight});
    line->setFont(fixed);
    line->setVisible(true);
    lines_.push_back(std::move(line));
  }

  labels_.push_back(label("Пара:"_cp, {10, ChoiceTop + 3, 45, 18}));
  choice_ = ws.createComboBox(*window_, false);
  choice_->setGeometry({60, ChoiceTop, 420, 21});
  choice_->setAccessibleName("Пара для главного окна"_cp);
  choice_->setTabStop(true);
  choice_->setVisible(true);
  apply_ = ws.createButton(*window_);
  if (apply_) {
    apply_->setText("Применить"_cp);
    apply_->setGeometry({495, ChoiceTop - 2, 125, 25});
    apply_->setAccessibleName("Применить"_cp);
    apply_->setDefault(true);
    apply_->setTabStop(true);
    apply_->setVisible(true);
    apply_->setOnClick([this] { apply(); });
  } else {
    choice_->setOnUserChoice([this] { apply(); });  // no button to press: the choice applies
  }
  prefill();
}

StandardValuesWindow::~StandardValuesWindow() = default;

std::unique_ptr<platform::StaticControl> StandardValuesWindow::label(std::string_view text,
                                                                     platform::Rect at) {
  auto l = platform::Current().createStatic(*window_);
  l->setText(text);
  l->setGeometry(at);
  l->setVisible(true);
  return l;
}

void StandardValuesWindow::fillUnits(int given, int unit) {
  const bool capacitor = given == 0;
  const Kind kind = capacitor ? Kind::Capacitance : Kind::Resistance;
  const RcFilterScheme& s = scheme_;
  const EditBox& box = capacitor ? *s.EditC : *s.EditR;
  const ComboBox& units = capacitor ? *s.UnitC : *s.UnitR;
  const bool was = filling_;
  filling_ = true;
  givenUnit_->clearItems();
  for (int i = 0; i < 3; ++i) givenUnit_->addItem(ToCp1251(design::UnitName(kind, i)));
  givenUnit_->setCurrentIndex(unit >= 0 ? unit : units.list().currentIndex());
  givenValue_->setText(box.edit().text());
  filling_ = was;
}

void StandardValuesWindow::prefill() {
  const RcFilterScheme& s = scheme_;
  filling_ = true;
  const bool shown = s.FormulaFreq->ErrorKind() == ErrorNone && s.FormulaFreq->LastResult() > 0;
  target_->setText(shown ? design::Trimmed(s.ResultFreq->Text()) : std::string("1000"));
  givenPart_->setCurrentIndex(0);
  fillUnits(0, -1);
  filling_ = false;
  update();
}

std::vector<std::string> StandardValuesWindow::lines() const {
  std::vector<std::string> shown;
  for (const auto& line : lines_) {
    if (!line->text().empty()) shown.push_back(line->text());
  }
  return shown;
}

void StandardValuesWindow::show(const std::vector<std::string>& utf8) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i]->setText(i < utf8.size() ? ToCp1251(utf8[i]) : std::string());
  }
  const int chosen = choice_->currentIndex();
  choice_->clearItems();
  for (const Row& r : rows_) {
    choice_->addItem(ToCp1251(r.label + ": " + Shown(Kind::Resistance, r.row.r) + ", " +
                              Shown(Kind::Capacitance, r.row.c)));
  }
  if (!rows_.empty()) {
    choice_->setCurrentIndex(chosen >= 0 && chosen < choice_->itemCount() ? chosen : 0);
  }
}

void StandardValuesWindow::update() {
  if (filling_) return;
  rows_.clear();
  std::string problem;
  const auto fail = [&](std::string text) {
    if (problem.empty()) problem = std::move(text);
  };

  const std::string targetText = ToUtf8(target_->text());
  const std::string_view targetWords[] = {targetText};
  const auto read = design::ReadFrequency(targetWords);
  const double* frequency = std::get_if<double>(&read);
  if (frequency == nullptr || !(*frequency > 0) ||
      !design::InRange(*frequency, design::MinF, design::MaxF)) {
    frequency = nullptr;
    fail("Частота среза: число от 0.001 Гц до 1 ГГц, например 1000 или 1k");
  }
  const auto rSeries = design::SeriesNamed(seriesR_->itemText(seriesR_->currentIndex()));
  const auto cSeries = design::SeriesNamed(seriesC_->itemText(seriesC_->currentIndex()));
  const auto tolR = ReadTolerance(ToUtf8(toleranceR_->text()));
  const auto tolC = ReadTolerance(ToUtf8(toleranceC_->text()));
  if (!tolR || !tolC) fail("Допуск: число процентов от 0 до 50 или ничего");
  const bool band = tolR && tolC && (*tolR > 0 || *tolC > 0);

  const bool foundR = givenPart_->currentIndex() == 0;
  const Kind givenKind = foundR ? Kind::Capacitance : Kind::Resistance;
  const Kind found = foundR ? Kind::Resistance : Kind::Capacitance;
  const auto given = ReadGiven(givenKind, ToUtf8(givenValue_->text()), givenUnit_->currentIndex());
  const bool givenOk = given && given->value > 0 &&
                       design::InRange(given->value, foundR ? design::MinC : design::MinR,
                                       foundR ? design::MaxC : design::MaxR);
  if (!givenOk) {
    fail(foundR ? "Ёмкость: от 0.001 пФ до 1000000 мкФ, например 100 нФ или 100n"
                : "Сопротивление: от 0.001 Ом до 1000 МОм, например 4.7 кОм или 4k7");
  }

  design::Question q;
  // Unreadable tolerances leave the rows without a band; the message says why.
  const bool ready = frequency != nullptr && rSeries && cSeries;
  if (ready) {
    q.frequency = *frequency;
    q.rSeries = *rSeries;
    q.cSeries = *cSeries;
    q.tolR = tolR.value_or(0);
    q.tolC = tolC.value_or(0);
    q.tolerance = band;
  }
  std::vector<std::vector<std::string>> table;
  std::vector<bool> right = {false, false, false, true, true, true};
  if (band) right.push_back(false);
  right.push_back(false);  // the mark of a pair outside the preferred ranges
  const auto add = [&](std::string label, const design::Row& row) {
    const bool failed = row.failed();
    std::vector<std::string> cells = {label, Shown(Kind::Resistance, row.r),
                                      Shown(Kind::Capacitance, row.c)};
    cells.push_back(failed ? "-" : design::Trimmed(ToUtf8(row.results.frequency)) + " Гц");
    cells.push_back(failed ? "-" : row.frequency4);
    cells.push_back(failed ? "-" : row.deviationText);
    if (band) cells.push_back(row.bandText);
    cells.push_back(row.preferred ? "" : "*");
    table.push_back(std::move(cells));
    rows_.push_back({std::move(label), row, row.preferred});
  };

  if (ready && givenOk) {
    design::Question one = q;
    (foundR ? one.c : one.r) = *given;
    const design::Answer a = design::Solve(calculator_, one);
    if (a.problem == design::Answer::Problem::NeededOutOfRange) {
      fail(std::string(foundR ? "Нужное сопротивление" : "Нужная ёмкость") +
           " вне диапазона: " + Shown(found, a.exact));
    } else if (a.problem == design::Answer::Problem::None) {
      const std::string name(foundR ? rSeries->name : cSeries->name);
      table.push_back({std::string(foundR ? "R" : "C") + " для " + a.target4 + " при " +
                       (foundR ? "C" : "R") + " = " + Shown(givenKind, *given) + ":"});
      const std::string labels[] = {"точно", name + " ниже", name + " выше"};
      for (std::size_t i = 0; i < a.rows.size(); ++i) add(labels[i], a.rows[i]);
    }
  }
  if (ready) {
    const design::Answer a = design::Solve(calculator_, q);
    table.push_back({"Лучшие пары для " + a.target4 + " (R " + std::string(rSeries->name) +
                     ", C " + std::string(cSeries->name) + "):"});
    int n = 0;
    for (const design::Row& row : a.rows) add(std::to_string(++n), row);
  }
  message_->setText(ToCp1251(problem));
  show(design::Columns(table, right));
}

void StandardValuesWindow::apply() {
  const int chosen = choice_->currentIndex();
  if (chosen < 0 || chosen >= static_cast<int>(rows_.size())) return;
  const design::Row& pair = rows_[static_cast<std::size_t>(chosen)].row;
  RcFilterScheme& s = scheme_;
  // The units first, as a user picks them; the texts then, each reported as typed, and every
  // report recomputes with both lists' current units.
  s.UnitR->list().setCurrentIndex(pair.r.unit);
  s.UnitC->list().setCurrentIndex(pair.c.unit);
  s.EditR->edit().setText(ToCp1251(pair.r.text));
  s.EditC->edit().setText(ToCp1251(pair.c.text));
}

}  // namespace rcf
