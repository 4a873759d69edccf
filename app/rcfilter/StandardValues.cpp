// The standard-values window. Its rows are the library's solve and pair search; every cut-off in
// them is what the calculator's own scheme shows, computed by a hidden calculator.
#include "app/rcfilter/StandardValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

#include "app/rcfilter/DesignTools.h"
#include "design/Circuit.h"
#include "design/Digits.h"
#include "design/ESeries.h"
#include "design/Format.h"
#include "design/Parts.h"
#include "design/Reader.h"
#include "formula/Formula.h"
#include "platform/Cp1251.h"
#include "runtime/Extended.h"
#include "runtime/Link.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

using design::Component;
using design::Kind;

namespace {

// The window's outer size less its client area's (a Windows frame and caption), the margins, where
// the table starts, and the row of the button under it.
constexpr int FrameWidth = 6, FrameHeight = 25;
constexpr int Margin = 10;
constexpr int TableTop = 326;
constexpr int ButtonRow = 37;
// At first ten rows: the window stays inside a 768-pixel-high screen at 96 DPI.
constexpr platform::Size InitialSize = {660, TableTop + 200 + ButtonRow + FrameHeight};
constexpr platform::Size MinimumSize = {560, TableTop + 110 + ButtonRow + FrameHeight};
// The narrow layout: the options in one column, R and C side by side under their headings, the
// message and the heading in two lines each; the window fits beside the calculator on a screen of
// 800 x 600 (a 1600 x 1200 one at 200 %), and its table scrolls sideways.
constexpr int NarrowTableTop = 372;
constexpr platform::Size NarrowInitialSize = {392, NarrowTableTop + 140 + ButtonRow + FrameHeight};
constexpr platform::Size NarrowMinimumSize = {392, NarrowTableTop + 96 + ButtonRow + FrameHeight};

std::string Shown(Kind kind, const Component& c) { return design::ComponentText(kind, c); }

// A tolerance box: empty is none, else a percentage from 0 to 50.
std::optional<Extended> ReadTolerance(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return Extended(0);
  return design::ReadPercent(text);
}

// The row selected at first: the best pair of the search, else the closer of the series values
// around the exact part; never the exact part itself, which is no standard value. -1 when none.
int BestStandardRow(const std::vector<StandardValuesWindow::Row>& rows) {
  int best = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const design::Row& r = rows[i].row;
    if (r.failed() || r.role == design::Row::Role::Exact) continue;
    if (r.role == design::Row::Role::Pair) return static_cast<int>(i);
    if (best < 0 ||
        std::fabs(r.deviation) < std::fabs(rows[static_cast<std::size_t>(best)].row.deviation)) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

StandardValuesWindow::StandardValuesWindow(RcFilterScheme& scheme) : scheme_(scheme) {
  platform::WindowSystem& ws = platform::Current();
  window_ = ws.createWindow(nullptr);
  window_->setTitle("Подбор номиналов"_cp);
  window_->setGeometry({150, 110, InitialSize.width, InitialSize.height});
  window_->setFrameStyle({.minimiseButton = true, .maximiseButton = true, .sizable = true});
  window_->setSizeLimitQuery([this](platform::SizeLimits& limits) { limits.min = leastSize(); });
  window_->setTabNavigation(true);

  const auto edit = [&](std::string_view name) {
    auto e = ws.createEdit(*window_);
    e->setAccessibleName(name);
    e->setTabStop(true);
    e->setVisible(true);
    e->setOnChange([this] { update(); });
    return e;
  };
  const auto list = [&](std::string_view name) {
    auto l = ws.createComboBox(*window_, false);
    l->setAccessibleName(name);
    l->setTabStop(true);
    l->setVisible(true);
    l->setOnUserChoice([this] { update(); });
    return l;
  };

  labels_.push_back(label("Частота среза, Гц:"_cp));
  target_ = edit("Частота среза, Гц"_cp);
  labels_.push_back(label("Дана деталь:"_cp));
  givenPart_ = list("Дана деталь"_cp);
  givenPart_->addItem("Конденсатор C"_cp);
  givenPart_->addItem("Резистор R"_cp);
  givenPart_->setCurrentIndex(0);
  givenPart_->setOnUserChoice([this] {
    fillUnits(givenPart_->currentIndex(), -1);
    update();
  });
  givenValue_ = edit("Значение данной детали"_cp);
  givenValue_->setOnChange([this] {
    followPrefix();
    update();
  });
  givenUnit_ = list("Единица данной детали"_cp);
  labels_.push_back(label("Ряд R:"_cp));
  seriesR_ = list("Ряд резистора"_cp);
  labels_.push_back(label("Ряд C:"_cp));
  seriesC_ = list("Ряд конденсатора"_cp);
  for (const design::ESeries& s : design::AllSeries()) {
    seriesR_->addItem(std::string(s.name));
    seriesC_->addItem(std::string(s.name));
  }
  for (auto [box, name] : {std::pair{seriesR_.get(), "E24"}, {seriesC_.get(), "E12"}}) {
    for (int i = 0; i < box->itemCount(); ++i) {
      if (box->itemText(i) == name) box->setCurrentIndex(i);
    }
  }
  labels_.push_back(label("Допуск R, %:"_cp));
  toleranceR_ = edit("Допуск резистора, %"_cp);
  labels_.push_back(label("Допуск C, %:"_cp));
  toleranceC_ = edit("Допуск конденсатора, %"_cp);

  labels_.push_back(label("Тип R:"_cp));
  typeR_ = list("Тип резистора"_cp);
  labels_.push_back(label("Тип C:"_cp));
  typeC_ = list("Тип конденсатора"_cp);
  for (auto [box, kind] :
       {std::pair{typeR_.get(), Kind::Resistance}, {typeC_.get(), Kind::Capacitance}}) {
    box->addItem("—"_cp);
    for (const design::PartType& t : design::AllPartTypes()) {
      if (t.kind == kind) box->addItem(std::string(t.name));
    }
    box->setCurrentIndex(0);
  }
  labels_.push_back(label("R из:"_cp));
  combineR_ = list("Резистор из одной или двух деталей"_cp);
  labels_.push_back(label("C из:"_cp));
  combineC_ = list("Конденсатор из одной или двух деталей"_cp);
  for (auto* box : {combineR_.get(), combineC_.get()}) {
    box->addItem("одна деталь"_cp);
    box->addItem("две детали"_cp);
    box->setCurrentIndex(0);
  }
  const auto ohms = [&](std::string_view name) {
    auto l = list(name);
    for (int i = 0; i < 3; ++i) l->addItem(ToCp1251(design::UnitName(Kind::Resistance, i)));
    l->setCurrentIndex(0);
    return l;
  };
  labels_.push_back(label("В пределах, %:"_cp));
  within_ = edit("В пределах, %"_cp);
  labels_.push_back(label("Источник, R:"_cp));
  source_ = edit("Сопротивление источника"_cp);
  sourceUnit_ = ohms("Единица сопротивления источника"_cp);
  labels_.push_back(label("Нагрузка, R:"_cp));
  load_ = edit("Сопротивление нагрузки"_cp);
  loadUnit_ = ohms("Единица сопротивления нагрузки"_cp);
  // As the given part's box: a value with its own prefix sets the unit list beside it.
  for (const auto& [boxed, listed] :
       {std::pair{source_.get(), sourceUnit_.get()}, {load_.get(), loadUnit_.get()}}) {
    // Copies: a lambda may not capture structured bindings in every compiler this builds with.
    platform::EditControl* box = boxed;
    platform::ComboBoxControl* units = listed;
    box->setOnChange([this, box, units] {
      FollowPrefix(Kind::Resistance, *box, *units);
      update();
    });
  }

  // The headings of the narrow layout's columns.
  headingR_ = label("Резистор R"_cp);
  headingC_ = label("Конденсатор C"_cp);
  message_ = ws.createStatic(*window_);
  message_->setVisible(true);
  heading_ = ws.createStatic(*window_);
  heading_->setVisible(true);
  table_ = ws.createTable(*window_);
  if (table_) {
    table_->setAccessibleName("Номиналы"_cp);
    table_->setTabStop(true);
    table_->setVisible(true);
    table_->setOnActivate([this] { apply(); });
  }
  apply_ = ws.createButton(*window_);
  if (apply_) {
    apply_->setText("Применить"_cp);
    apply_->setAccessibleName("Применить"_cp);
    apply_->setDefault(true);
    apply_->setTabStop(true);
    apply_->setVisible(true);
    apply_->setOnClick([this] { apply(); });
  }
  window_->setOnResized([this] { layOut(); });
  layOut();
  prefill();
}

// Members are destroyed in reverse order of declaration, so the controls go before window_, on
// which they were created.
StandardValuesWindow::~StandardValuesWindow() = default;

std::unique_ptr<platform::StaticControl> StandardValuesWindow::label(std::string_view text) {
  auto l = platform::Current().createStatic(*window_);
  l->setText(text);
  l->setVisible(true);
  return l;
}

// given is the index in givenPart_: 0 for the capacitor, else the resistor. A negative unit means
// the one chosen in the main window. The value is copied from the main window in either case,
// replacing what was typed here.
void StandardValuesWindow::fillUnits(int given, int unit) {
  const bool capacitor = given == 0;
  const Kind kind = capacitor ? Kind::Capacitance : Kind::Resistance;
  const RcFilterScheme& s = scheme_;
  const EditBox& box = capacitor ? *s.EditC : *s.EditR;
  const ComboBox& units = capacitor ? *s.UnitC : *s.UnitR;
  // The old state is restored rather than set to false, since prefill() calls this with filling_
  // already up and has to keep it up until it is done.
  const bool was = filling_;
  filling_ = true;
  givenUnit_->clearItems();
  for (int i = 0; i < 3; ++i) givenUnit_->addItem(ToCp1251(design::UnitName(kind, i)));
  // The index is carried over between two lists, so the three units must stand in the same order
  // in both.
  givenUnit_->setCurrentIndex(unit >= 0 ? unit : units.list().currentIndex());
  givenValue_->setText(box.edit().text());
  filling_ = was;
}

platform::Size StandardValuesWindow::leastSize() const {
  return narrow_ ? platform::Size{narrowWidth_, NarrowMinimumSize.height} : MinimumSize;
}

void StandardValuesWindow::setNarrow(bool on) {
  if (on == narrow_) return;
  narrow_ = on;
  const platform::Rect outer = window_->geometry();
  const platform::Size size =
      on ? platform::Size{narrowWidth_, NarrowInitialSize.height} : InitialSize;
  window_->setGeometry({outer.left, outer.top, size.width, size.height});
  layOut();
  if (!on) fitColumns();
}

void StandardValuesWindow::placeOptions() {
  // What each label says in either layout; the narrow one names R and C once, over its columns.
  static constexpr const char* wideTexts[] = {
      "Частота среза, Гц:", "Дана деталь:", "Ряд R:",      "Ряд C:", "Допуск R, %:",
      "Допуск C, %:",       "Тип R:",       "Тип C:",      "R из:",  "C из:",
      "В пределах, %:",     "Источник, R:", "Нагрузка, R:"};
  static constexpr const char* narrowTexts[] = {"Частота среза, Гц:",
                                                "Дана деталь:",
                                                "Ряд:",
                                                "",
                                                "Допуск, %:",
                                                "",
                                                "Тип:",
                                                "",
                                                "Из:",
                                                "",
                                                "В пределах, %:",
                                                "Источник, R:",
                                                "Нагрузка, R:"};
  static_assert(std::size(wideTexts) == std::size(narrowTexts));
  // The narrow layout's label column takes its widest text in the labels' font.
  int labelWidth = 0;
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const std::string narrow = ToCp1251(narrowTexts[i]), wide = ToCp1251(wideTexts[i]);
    if (labels_[i]->text() != (narrow_ ? narrow : wide))
      labels_[i]->setText(narrow_ ? narrow : wide);
    labelWidth = std::max(labelWidth, labels_[i]->measureText(narrow).width);
  }
  labelWidth = std::clamp(labelWidth + 6, 90, 160);
  // Wide: the label column, then the controls at 165 and a second pair at 285 and 370, one row
  // every 30 pixels. Narrow: a row every 26 pixels, R's column at x, C's 125 pixels right of it.
  const int x = Margin + labelWidth + 4, c = x + 125;
  narrowWidth_ = std::max(NarrowInitialSize.width, c + 125 + Margin + FrameWidth);
  struct Spot {
    platform::Control* control;
    platform::Rect wide, narrow;
  };
  // The narrow rows: 0 to 2 the target and the given part, a row of headings set apart, then 4
  // to 10.
  const auto ny = [](int r) { return r < 3 ? 8 + 26 * r : 112 + 26 * (r - 4); };
  const auto wy = [](int r) { return 10 + 30 * r; };
  const Spot spots[] = {
      {target_.get(), {165, wy(0), 150, 21}, {x, ny(0), 150, 21}},
      {givenPart_.get(), {165, wy(1), 150, 21}, {x, ny(1), 150, 21}},
      {givenValue_.get(), {320, wy(1), 110, 21}, {x, ny(2), 110, 21}},
      {givenUnit_.get(), {435, wy(1), 70, 21}, {x + 115, ny(2), 70, 21}},
      {seriesR_.get(), {165, wy(2), 70, 21}, {x, ny(4), 70, 21}},
      {seriesC_.get(), {370, wy(2), 70, 21}, {c, ny(4), 70, 21}},
      {toleranceR_.get(), {165, wy(3), 70, 21}, {x, ny(5), 70, 21}},
      {toleranceC_.get(), {370, wy(3), 70, 21}, {c, ny(5), 70, 21}},
      {typeR_.get(), {165, wy(4), 110, 21}, {x, ny(6), 120, 21}},
      {typeC_.get(), {370, wy(4), 135, 21}, {c, ny(6), 125, 21}},
      {combineR_.get(), {165, wy(5), 110, 21}, {x, ny(7), 120, 21}},
      {combineC_.get(), {370, wy(5), 135, 21}, {c, ny(7), 125, 21}},
      {within_.get(), {165, wy(6), 70, 21}, {x, ny(8), 70, 21}},
      {source_.get(), {165, wy(7), 110, 21}, {x, ny(9), 110, 21}},
      {sourceUnit_.get(), {280, wy(7), 70, 21}, {x + 115, ny(9), 70, 21}},
      {load_.get(), {165, wy(8), 110, 21}, {x, ny(10), 110, 21}},
      {loadUnit_.get(), {280, wy(8), 70, 21}, {x + 115, ny(10), 70, 21}},
  };
  for (const Spot& spot : spots) spot.control->setGeometry(narrow_ ? spot.narrow : spot.wide);
  // The labels: the first column's on each row, the second column's on the rows of two pairs.
  const int labelRows[] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8};
  const int narrowRows[] = {0, 1, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10};
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const bool second = i >= 2 && i <= 9 && i % 2 == 1;
    labels_[i]->setVisible(!(narrow_ && second));
    labels_[i]->setGeometry(
        narrow_ ? platform::Rect{Margin, ny(narrowRows[i]) + 2, labelWidth, 18}
                : platform::Rect{second ? 285 : 10, wy(labelRows[i]) + 2, second ? 82 : 150, 18});
  }
  for (auto* heading : {headingR_.get(), headingC_.get()}) {
    heading->setVisible(narrow_);
    heading->setGeometry({heading == headingR_.get() ? x : c, ny(4) - 20, 120, 16});
  }
}

void StandardValuesWindow::layOut() {
  placeOptions();
  const platform::Rect outer = window_->geometry();
  const int width = std::max(outer.width - FrameWidth - 2 * Margin, 1);
  const int bottom = outer.height - FrameHeight;
  // Narrow, the message and the heading may take two lines each.
  const int lines = narrow_ ? 2 : 1;
  message_->setWordWrap(narrow_);
  heading_->setWordWrap(narrow_);
  message_->setGeometry({Margin, narrow_ ? 296 : 280, width, 18 * lines - (lines - 1) * 2});
  heading_->setGeometry({Margin, narrow_ ? 334 : 302, width, 18 * lines - (lines - 1) * 2});
  const int tableTop = narrow_ ? NarrowTableTop : TableTop;
  if (table_) {
    table_->setGeometry({Margin, tableTop, width, std::max(bottom - tableTop - ButtonRow, 1)});
  }
  if (apply_) apply_->setGeometry({Margin + width - 125, bottom - ButtonRow + 6, 125, 25});
}

void StandardValuesWindow::fitColumns() {
  // Narrow, the table scrolls sideways: growing would take the window onto the calculator.
  if (!table_ || narrow_) return;
  // Room for the frame and a vertical scroll bar beside the columns.
  int wanted = 2 * Margin + FrameWidth + 24;
  for (int c = 0; c < table_->columnCount(); ++c) wanted += table_->columnWidth(c);
  const platform::Rect outer = window_->geometry();
  if (wanted <= outer.width || window_->state() != platform::WindowState::Normal) return;
  // Only into the room beside the calculator; beyond it the table scrolls.
  const platform::Window& main = scheme_.MainWindow->window();
  const platform::Rect grown =
      WidenedBeside(outer, wanted, main.geometry(), platform::Current().workArea(&main));
  if (!(grown == outer)) window_->setGeometry(grown);
}

void StandardValuesWindow::followPrefix() {
  if (filling_) return;
  const bool capacitor = givenPart_->currentIndex() == 0;
  FollowPrefix(capacitor ? Kind::Capacitance : Kind::Resistance, *givenValue_, *givenUnit_);
}

void StandardValuesWindow::prefill() {
  const RcFilterScheme& s = scheme_;
  filling_ = true;
  // The main window's own frequency, not its rounded text: the exact row then gives back the
  // part the main window has.
  const double f = s.FormulaFreq->LastResult();
  const bool shown = s.FormulaFreq->ErrorKind() == ErrorNone && f > 0;
  target_->setText(shown ? design::ShortestText(f) : std::string("1000"));
  givenPart_->setCurrentIndex(0);
  fillUnits(0, -1);
  filling_ = false;
  update();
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
  const auto givenRead =
      ReadPartBox(givenKind, ToUtf8(givenValue_->text()), givenUnit_->currentIndex(), false);
  const std::optional<Component> given =
      givenRead ? std::optional(givenRead->component) : std::nullopt;
  const bool givenOk = given.has_value();
  if (!givenOk) {
    fail(foundR ? "Ёмкость: от 0.001 пФ до 1000000 мкФ, например 100 нФ или 100n"
                : "Сопротивление: от 0.001 Ом до 1000 МОм, например 4.7 кОм или 4k7");
  }

  const auto typeOf = [](const platform::ComboBoxControl& box) {
    return box.currentIndex() > 0 ? design::PartTypeNamed(box.itemText(box.currentIndex()))
                                  : std::nullopt;
  };
  const std::optional<design::PartType> rType = typeOf(*typeR_), cType = typeOf(*typeC_);
  std::optional<Extended> within;
  if (const std::string text = ToUtf8(within_->text());
      text.find_first_not_of(' ') != std::string::npos) {
    within = design::ReadPercent(text);
    if (!within || !(*within > 0)) {
      within.reset();
      fail("В пределах: число процентов больше 0 и до 50 или ничего");
    }
  }
  // A source or load box: empty is none; the solver takes the doubles the command-line tool's
  // solve hands it.
  design::Loading loading;
  const LoadingBoxes boxes = ReadLoadingBoxes(*source_, *sourceUnit_, *load_, *loadUnit_, fail);
  if (boxes.source) loading.source = boxes.source->component.value;
  if (boxes.load) loading.load = boxes.load->component.value;
  const bool loaded = boxes.any();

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
    q.within = within;
    q.loading = loading;
    q.loaded = loaded;
    // A design to a tolerance tries every type itself, of single parts.
    if (!within) {
      q.rCombine = combineR_->currentIndex() == 1;
      q.cCombine = combineC_->currentIndex() == 1;
      q.rType = rType;
      q.cType = cType;
    }
  }
  // A type brings its tolerance: the band then shows in every row that has one.
  const bool showBand = band || (!within && (rType || cType));
  std::vector<std::vector<std::string>> cells;  // UTF-8, a row per entry of rows_
  // "||" for parallel: the cells go to the window in Windows-1251, which has no sign for it.
  const auto part = [](Kind kind, const Component& c, const design::Combined& parts) {
    return design::PartText(kind, c, parts, "||");
  };
  const auto add = [&](std::string label, const design::Row& row) {
    const bool failed = row.failed();
    std::vector<std::string> line = {label, part(Kind::Resistance, row.r, row.rParts),
                                     part(Kind::Capacitance, row.c, row.cParts)};
    line.push_back(failed ? "-" : design::Trimmed(ToUtf8(row.results.frequency)) + " Гц");
    line.push_back(failed ? "-" : row.frequency4);
    if (loaded) {
      line.push_back(row.loadedFrequency4);
      line.push_back(row.gainText);
    }
    line.push_back(failed ? "-" : row.deviationText);
    if (showBand) line.push_back(row.bandText);
    line.push_back(row.preferred ? "да" : "нет");
    cells.push_back(std::move(line));
    rows_.push_back({std::move(label), row, std::nullopt});
  };
  const auto addDesign = [&](std::string label, const design::Design& d) {
    const auto typeName = [](const std::optional<design::PartType>& t) {
      return t ? std::string(t->name) : std::string("данная");
    };
    const design::Row& row = d.pair;
    cells.push_back({label, typeName(d.rType), typeName(d.cType), Shown(Kind::Resistance, row.r),
                     Shown(Kind::Capacitance, row.c), row.cutoff4(loaded), row.bandText,
                     design::PercentEitherSide(d.worstDeviation), d.fits ? "да" : "нет"});
    rows_.push_back({std::move(label), row, d});
  };

  std::string heading;
  const std::string limit = within ? design::PercentEitherSide(static_cast<double>(*within)) : "";
  if (ready && givenOk) {
    design::Question one = q;
    (foundR ? one.c : one.r) = *given;
    design::ApplyPartTypes(one);
    const design::Answer a = design::Solve(calculator_, one);
    if (a.problem == design::Answer::Problem::NeededOutOfRange) {
      fail(std::string(foundR ? "Нужное сопротивление" : "Нужная ёмкость") +
           " вне диапазона: " + Shown(found, a.exact));
    } else if (a.problem == design::Answer::Problem::Unreachable) {
      fail("Ни одно сопротивление не даёт " + a.target4 + " при этих источнике и нагрузке");
    } else if (a.problem == design::Answer::Problem::None) {
      const std::string name(foundR ? one.rSeries.name : one.cSeries.name);
      heading = std::string(foundR ? "R" : "C") + " для " + a.target4 + " при " +
                (foundR ? "C" : "R") + " = " + Shown(givenKind, *given) + "; ";
      if (within) {
        heading = std::string("проекты с ") + (foundR ? "C" : "R") + " = " +
                  Shown(givenKind, *given) + " для " + a.target4 + " в пределах " + limit + "; ";
        int n = 0;
        for (const design::Design& d : a.designs) addDesign("с данной " + std::to_string(++n), d);
      } else {
        const std::string labels[] = {"точно", name + " ниже", name + " выше", "из двух"};
        for (std::size_t i = 0; i < a.rows.size() && i < 4; ++i) add(labels[i], a.rows[i]);
      }
    }
  }
  if (ready) {
    design::Question pairs = q;
    design::ApplyPartTypes(pairs);
    const design::Answer a = design::Solve(calculator_, pairs);
    if (within) {
      heading += "проекты из двух типов для " + a.target4 + " в пределах " + limit;
      int n = 0;
      for (const design::Design& d : a.designs) addDesign("проект " + std::to_string(++n), d);
    } else {
      heading += "лучшие пары для " + a.target4 + " (R " + std::string(pairs.rSeries.name) +
                 ", C " + std::string(pairs.cSeries.name) + ")";
      int n = 0;
      for (const design::Row& row : a.rows) add("пара " + std::to_string(++n), row);
    }
  }
  message_->setText(ToCp1251(problem));
  heading_->setText(ToCp1251(heading));
  if (!table_) return;
  std::vector<platform::TableColumn> columns;
  if (within) {
    columns = {{"Вариант"_cp, platform::TextAlign::Left},
               {"Тип R"_cp, platform::TextAlign::Left},
               {"Тип C"_cp, platform::TextAlign::Left},
               {"R", platform::TextAlign::Right},
               {"C", platform::TextAlign::Right},
               {loaded ? std::string("f с нагрузкой"_cp) : std::string("f, 4 знака"_cp),
                platform::TextAlign::Right},
               {"f по углам допусков"_cp, platform::TextAlign::Left},
               {"Худшее отклонение"_cp, platform::TextAlign::Right},
               {"В пределах"_cp, platform::TextAlign::Left}};
  } else {
    columns = {{"Вариант"_cp, platform::TextAlign::Left},
               {"R", platform::TextAlign::Right},
               {"C", platform::TextAlign::Right},
               {"f в окне"_cp, platform::TextAlign::Right},
               {"f, 4 знака"_cp, platform::TextAlign::Right}};
    if (loaded) {
      columns.push_back({"f с нагрузкой"_cp, platform::TextAlign::Right});
      columns.push_back({"Усиление"_cp, platform::TextAlign::Right});
    }
    columns.push_back({"Отклонение"_cp, platform::TextAlign::Right});
    if (showBand) columns.push_back({"Полоса по допускам"_cp, platform::TextAlign::Left});
    columns.push_back({"В диапазоне"_cp, platform::TextAlign::Left});
  }
  table_->setColumns(columns);
  std::vector<std::vector<std::string>> shown;
  for (const auto& line : cells) {
    std::vector<std::string> row;
    for (const std::string& cell : line) row.push_back(ToCp1251(cell));
    shown.push_back(std::move(row));
  }
  table_->setRows(shown);
  table_->setCurrentRow(BestStandardRow(rows_));
  fitColumns();
}

void StandardValuesWindow::apply() {
  const int chosen = table_ ? table_->currentRow() : -1;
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
