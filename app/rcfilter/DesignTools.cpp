// The context menu, the copied results and the plot window with its saving. What they know of the
// calculator they read from its controls and its formulas' last results, as the command-line tool
// does.
#include "app/rcfilter/DesignTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "app/rcfilter/StandardValues.h"
#include "design/Components.h"
#include "design/Format.h"
#include "design/OutputFile.h"
#include "design/Png.h"
#include "design/Reader.h"
#include "design/Response.h"
#include "design/Solve.h"
#include "formula/Evaluator.h"
#include "platform/Cp1251.h"
#include "platform/Svg.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

namespace {

// The unit is left off when nothing is selected (index below 0). Number and unit are joined first
// and converted to UTF-8 in one go.
std::string Shown(const EditBox& box, const ComboBox& unit) {
  std::string text = box.edit().text();
  const int index = unit.list().currentIndex();
  if (index >= 0) text += " " + unit.list().itemText(index);
  return ToUtf8(text);
}

// What the plot depends on: the two inputs, the units, the results and whether a formula failed.
std::string Snapshot(const RcFilterScheme& s) {
  std::string key = s.EditR->edit().text() + '\n' + s.EditC->edit().text() + '\n' +
                    std::to_string(s.UnitR->list().currentIndex()) + ' ' +
                    std::to_string(s.UnitC->list().currentIndex()) + '\n' + s.ResultTau->Text() +
                    '\n' + s.Result95->Text() + '\n' + s.ResultFreq->Text() + '\n' +
                    std::to_string(s.FormulaTau->ErrorKind()) + ' ' +
                    std::to_string(s.FormulaFreq->ErrorKind()) + '\n';
  // The raw bytes of the results are added because the label texts may hide a small change.
  // Comparing bytes also lets an unchanged NaN count as equal, where comparing doubles would
  // report a change at every poll.
  for (const double v : {s.FormulaTau->LastResult(), s.FormulaFreq->LastResult()}) {
    char bits[sizeof v];
    std::memcpy(bits, &v, sizeof v);
    key.append(bits, sizeof v);
  }
  return key;
}

constexpr int PollMilliseconds = 100;

// Between the main window and a tool window beside it.
constexpr int PlacementGap = 8;

int Clamped(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

std::string ResultsText(const RcFilterScheme& s) {
  const auto line = [](std::string_view name, const Label& value, const Label& unit) {
    return std::string(name) + " = " + design::Trimmed(ToUtf8(value.Text())) + " " +
           ToUtf8(unit.Text()) + "\n";
  };
  // A failed formula leaves its labels with what they showed before: those texts belong to
  // other inputs, so the line says the value could not be computed instead.
  const auto failed = [](std::string_view name) {
    return std::string(name) + ": не удалось вычислить (ошибка вычисления)\n";
  };
  const bool tauFailed = s.FormulaTau->ErrorKind() != ErrorNone;
  const bool frequencyFailed = tauFailed || s.FormulaFreq->ErrorKind() != ErrorNone;
  return "R = " + Shown(*s.EditR, *s.UnitR) + "\n" + "C = " + Shown(*s.EditC, *s.UnitC) + "\n" +
         (tauFailed
              ? failed("τ") + failed("3τ")
              : line("τ", *s.ResultTau, *s.UnitSec63) + line("3τ", *s.Result95, *s.UnitSec95)) +
         (frequencyFailed ? failed("f") : line("f", *s.ResultFreq, *s.UnitHz));
}

namespace {

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The placement with the main window where it is.
Placement BesideAsItIs(const platform::Rect& main, platform::Size wanted, platform::Size least,
                       const platform::Rect& area) {
  const int areaRight = area.left + area.width, areaBottom = area.top + area.height;
  const int mainRight = main.left + main.width, mainBottom = main.top + main.height;
  // The clear strips in the order they are tried: right, left, below, above.
  const platform::Rect strips[] = {
      {mainRight + PlacementGap, area.top, areaRight - mainRight - PlacementGap, area.height},
      {area.left, area.top, main.left - PlacementGap - area.left, area.height},
      {area.left, mainBottom + PlacementGap, area.width, areaBottom - mainBottom - PlacementGap},
      {area.left, area.top, area.width, main.top - PlacementGap - area.top},
  };
  // Next to the main window's edge it faces, lined up with the main window where there is room.
  const auto inStrip = [&](int side, const platform::Rect& s, platform::Size size) {
    platform::Rect r{0, 0, size.width, size.height};
    r.left = side == 1   ? s.left + s.width - size.width
             : side == 0 ? s.left
                         : Clamped(main.left, s.left, s.left + s.width - size.width);
    r.top = side == 3   ? s.top + s.height - size.height
            : side == 2 ? s.top
                        : Clamped(main.top, s.top, s.top + s.height - size.height);
    return Placement{r, main, true};
  };
  // Shrunk, the strip that keeps the most of the window's lesser side (a plot scales with it).
  const auto kept = [&](platform::Size size) {
    return std::min(size.width / static_cast<double>(std::max(wanted.width, 1)),
                    size.height / static_cast<double>(std::max(wanted.height, 1)));
  };
  int best = -1;
  platform::Size bestSize;
  for (int side = 0; side < 4; ++side) {
    const platform::Rect& s = strips[side];
    const platform::Size size{std::min(wanted.width, s.width), std::min(wanted.height, s.height)};
    if (size == wanted) return inStrip(side, s, size);
    const bool enough = size.width >= least.width && size.height >= least.height;
    if (enough && (best < 0 || kept(size) > kept(bestSize))) {
      best = side;
      bestSize = size;
    }
  }
  if (best >= 0) return inStrip(best, strips[best], bestSize);
  const platform::Size size{std::min(wanted.width, area.width),
                            std::min(wanted.height, area.height)};
  const platform::Rect covering{
      Clamped(mainRight + PlacementGap, area.left, areaRight - size.width),
      Clamped(main.top, area.top, areaBottom - size.height), size.width, size.height};
  return {covering, main, !Overlap(covering, main)};
}

// The main window moved the least distance, wholly into the area, that leaves a strip on that side
// of it (0 right, 1 left, 2 below, 3 above) as wide as the window wants, or as the area allows but
// not under `least`; none where the area is too small even for that.
std::optional<platform::Rect> MadeRoom(const platform::Rect& main, platform::Size wanted,
                                       platform::Size least, const platform::Rect& area, int side) {
  const bool across = side < 2;
  if (least.width > area.width || least.height > area.height) return std::nullopt;
  const int free =
      across ? area.width - main.width - PlacementGap : area.height - main.height - PlacementGap;
  const int room = std::min(across ? wanted.width : wanted.height, free);
  if (room < (across ? least.width : least.height) || main.width > area.width ||
      main.height > area.height) {
    return std::nullopt;
  }
  // The range of the main window's left and top edges that leaves the strip.
  int lowLeft = area.left, highLeft = area.left + area.width - main.width;
  int lowTop = area.top, highTop = area.top + area.height - main.height;
  if (side == 0) highLeft -= PlacementGap + room;
  if (side == 1) lowLeft += PlacementGap + room;
  if (side == 2) highTop -= PlacementGap + room;
  if (side == 3) lowTop += PlacementGap + room;
  return platform::Rect{Clamped(main.left, lowLeft, highLeft), Clamped(main.top, lowTop, highTop),
                        main.width, main.height};
}

}  // namespace

Placement PlaceBeside(const platform::Rect& main, platform::Size wanted, platform::Size least,
                      const platform::Rect& area, const std::vector<platform::Rect>& keepClear) {
  const Placement asItIs = BesideAsItIs(main, wanted, least, area);
  if (asItIs.clear) return asItIs;
  // Sideways first: the main window then keeps its height on the screen, as the user put it.
  for (const auto sides : {std::array{0, 1}, std::array{2, 3}}) {
    std::optional<platform::Rect> moved;
    long shortest = 0;
    for (const int side : sides) {
      const auto at = MadeRoom(main, wanted, least, area, side);
      if (!at || std::any_of(keepClear.begin(), keepClear.end(),
                             [&](const platform::Rect& r) { return Overlap(*at, r); })) {
        continue;
      }
      const long distance = std::labs(at->left - main.left) + std::labs(at->top - main.top);
      if (!moved || distance < shortest) {
        moved = at;
        shortest = distance;
      }
    }
    if (moved) {
      Placement beside = BesideAsItIs(*moved, wanted, least, area);
      if (beside.clear) return beside;
    }
  }
  return asItIs;
}

std::optional<design::Reading> ReadPartBox(design::Kind kind, const std::string& utf8, int unit,
                                           bool zeroAllowed) {
  const std::string_view words[] = {utf8, unit >= 0 ? design::UnitName(kind, unit) : ""};
  for (std::size_t count = unit >= 0 ? 2 : 1; count > 0; --count) {
    const auto read = design::ReadPart(kind, std::span(words, count), {}, zeroAllowed);
    if (const auto* r = std::get_if<design::Reading>(&read)) return *r;
  }
  return std::nullopt;
}

void FollowPrefix(design::Kind kind, const platform::EditControl& box,
                  platform::ComboBoxControl& units) {
  const std::string text = ToUtf8(box.text());
  if (text.empty() || design::IsPlainNumber(text)) return;
  const auto alone = design::ReadQuantity(kind, text, {});
  if (const auto* c = std::get_if<design::Component>(&alone)) units.setCurrentIndex(c->unit);
}

LoadingBoxes ReadLoadingBoxes(const platform::EditControl& source,
                              const platform::ComboBoxControl& sourceUnit,
                              const platform::EditControl& load,
                              const platform::ComboBoxControl& loadUnit,
                              const std::function<void(const std::string&)>& fail) {
  LoadingBoxes read;
  for (const bool isLoad : {false, true}) {
    const std::string text = ToUtf8((isLoad ? load : source).text());
    if (text.find_first_not_of(' ') == std::string::npos) continue;
    const int unit = (isLoad ? loadUnit : sourceUnit).currentIndex();
    auto& into = isLoad ? read.load : read.source;
    into = ReadPartBox(design::Kind::Resistance, text, unit, !isLoad);
    if (!into) {
      fail(isLoad ? "Нагрузка: от 0.001 Ом до 1000 МОм, например 10 кОм или 10k, или ничего"
                  : "Источник: 0 или от 0.001 Ом до 1000 МОм, например 50 Ом, или ничего");
    }
  }
  return read;
}

platform::Rect WidenedBeside(const platform::Rect& tool, int width, const platform::Rect& main,
                             const platform::Rect& area) {
  int low = area.left, high = area.left + area.width;
  const bool level = tool.top < main.top + main.height && main.top < tool.top + tool.height;
  if (level && !Overlap(tool, main)) {
    if (main.left + main.width <= tool.left)
      low = std::max(low, main.left + main.width + PlacementGap);
    if (tool.left + tool.width <= main.left) high = std::min(high, main.left - PlacementGap);
  }
  platform::Rect grown = tool;
  if (width <= tool.width) return grown;
  grown.width = std::min(width, std::max(high - low, tool.width));
  if (grown.left + grown.width > high) {
    grown.left = std::max(std::min(low, tool.left), high - grown.width);
  }
  return grown;
}

std::string AboutText(std::string_view homePage) {
  std::string text = "Калькулятор RC-фильтра, версия " RCF_VERSION "\nЛицензия MIT";
  if (!homePage.empty()) text += "\n" + std::string(homePage);
  return text;
}

DesignTools::DesignTools(RcFilterScheme& scheme) : scheme_(scheme) {
  hasMenu_ = scheme_.MainWindow->window().setContextMenu(commands());
}

std::vector<platform::MenuCommand> DesignTools::commands() {
  std::vector<platform::MenuCommand> menu;
  menu.push_back(
      {std::string("Копировать результаты"_cp), {0, 'C', 1 | 2}, [this] { copyResults(); }});
  menu.push_back({std::string("Графики…"_cp), {2, 0, 0}, [this] { showPlot(); }});
  menu.push_back(
      {std::string("Подбор номиналов…"_cp), {3, 0, 0}, [this] { showStandardValues(); }});
  menu.push_back({std::string("О программе"_cp), {}, [this] { showAbout(); }});
  return menu;
}

Placement DesignTools::placement(const platform::Window& window, platform::Size wanted,
                                 platform::Size least) const {
  platform::Window& main = scheme_.MainWindow->window();
  // A window the user cannot resize keeps its size, whatever it covers.
  if (!window.frameStyle().sizable) least = wanted;
  std::vector<platform::Rect> others;
  for (const platform::Window* tool :
       {plot_ ? &plot_->window() : nullptr, values_ ? &values_->window() : nullptr}) {
    if (tool != nullptr && tool != &window && tool->visible()) others.push_back(tool->geometry());
  }
  return PlaceBeside(main.geometry(), wanted, least, platform::Current().workArea(&main), others);
}

void DesignTools::place(platform::Window& window, const Placement& at) {
  platform::Window& main = scheme_.MainWindow->window();
  if (!(at.main == main.geometry())) main.setGeometry(at.main);
  window.setGeometry(at.tool);
}

void DesignTools::giveToolMenu(platform::Window& window, std::function<void()> save) {
  std::vector<platform::MenuCommand> menu = commands();
  auto at = menu.begin() + 3;  // before "О программе"
  if (save) at = menu.insert(at, {std::string("Сохранить…"_cp), {0, 'S', 2}, std::move(save)}) + 1;
  platform::Window* tool = &window;
  menu.insert(at, {std::string("Закрыть"_cp), {0, 0, 0, true}, [this, tool] {
                     tool->setVisible(false);
                     scheme_.MainWindow->window().activate();
                   }});
  window.setContextMenu(std::move(menu));
}

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete window types, and the header only declares StandardValuesWindow.
DesignTools::~DesignTools() = default;

void DesignTools::copyResults() { platform::Current().setClipboardText(ResultsText(scheme_)); }

void DesignTools::showPlot() {
  if (!plot_) {
    plot_ = std::make_unique<PlotWindow>(scheme_);
    giveToolMenu(plot_->window(), [this] { plot_->save(); });
    const platform::Rect wanted = plot_->window().geometry();
    place(plot_->window(), placement(plot_->window(), {wanted.width, wanted.height},
                                     {PlotWindow::MinimumWidth, PlotWindow::MinimumHeight}));
    plot_->fitCanvas();
    plot_->kind().setFocus();
  }
  plot_->refresh(true);
  plot_->window().setVisible(true);
  plot_->window().activate();
}

void DesignTools::showStandardValues() {
  if (!values_) {
    values_ = std::make_unique<StandardValuesWindow>(scheme_);
    giveToolMenu(values_->window(), nullptr);
    // The table scrolls inside a window shrunk to its least size; where that is not clear of the
    // calculator, the narrow layout (one column of options) is, or nothing is and the window
    // keeps its wide layout.
    StandardValuesWindow& v = *values_;
    const auto at = [&] {
      const platform::Rect whole = v.window().geometry();
      return placement(v.window(), {whole.width, whole.height}, v.leastSize());
    };
    Placement chosen = at();
    if (!chosen.clear) {
      v.setNarrow(true);
      if (const Placement narrow = at(); narrow.clear) {
        chosen = narrow;
      } else {
        v.setNarrow(false);
      }
    }
    place(v.window(), chosen);
  } else if (!values_->window().visible()) {
    values_->prefill();
  }
  values_->window().setVisible(true);
  values_->window().activate();
  values_->target().setFocus();
}

void DesignTools::showAbout() {
  platform::MessageBoxRequest box;
  box.owner = &scheme_.MainWindow->window();
  box.caption = std::string("О программе"_cp);
  box.text = ToCp1251(AboutText(RCF_HOMEPAGE));
  box.icon = platform::MessageIcon::Information;
  platform::Current().showMessageBox(box);
}

PlotWindow::PlotWindow(const RcFilterScheme& scheme) : scheme_(scheme) {
  platform::WindowSystem& ws = platform::Current();
  window_ = ws.createWindow(nullptr);
  window_->setTitle("Графики RC-фильтра"_cp);
  // Room for the frame around a client area that holds the list and the whole picture.
  window_->setGeometry({120, 120, FigureWidth + AroundWidth, FigureHeight + AroundHeight});
  kind_ = ws.createComboBox(*window_, false);
  kind_->addItem("Частотная характеристика"_cp);
  kind_->addItem("Переходная характеристика"_cp);
  kind_->setCurrentIndex(0);
  kind_->setGeometry({8, 8, 260, 24});
  kind_->setAccessibleName("Вид графика"_cp);
  kind_->setTabStop(true);
  kind_->setVisible(true);
  kind_->setOnUserChoice([this] { refresh(true); });
  window_->setTabNavigation(true);
  save_ = ws.createButton(*window_);
  if (save_) {
    save_->setText("Сохранить…"_cp);
    save_->setGeometry({280, 8, 110, 25});
    save_->setAccessibleName("Сохранить график"_cp);
    save_->setTabStop(true);
    save_->setVisible(true);
    save_->setOnClick([this] { save(); });
  }
  // The options, each box after its caption, on the Tab cycle in the order they stand.
  const auto caption = [&](std::string_view text) {
    auto l = ws.createStatic(*window_);
    l->setText(text);
    l->setVisible(true);
    labels_.push_back(std::move(l));
  };
  const auto box = [&](std::string_view name) {
    auto e = ws.createEdit(*window_);
    e->setAccessibleName(name);
    e->setTabStop(true);
    e->setVisible(true);
    e->setOnChange([this] { refresh(true); });
    return e;
  };
  const auto ohms = [&](std::string_view name) {
    auto l = ws.createComboBox(*window_, false);
    for (int i = 0; i < 3; ++i) l->addItem(ToCp1251(design::UnitName(design::Kind::Resistance, i)));
    l->setCurrentIndex(0);
    l->setAccessibleName(name);
    l->setTabStop(true);
    l->setVisible(true);
    l->setOnUserChoice([this] { refresh(true); });
    return l;
  };
  caption("Допуск R, %:"_cp);
  toleranceR_ = box("Допуск резистора, %"_cp);
  caption("Допуск C, %:"_cp);
  toleranceC_ = box("Допуск конденсатора, %"_cp);
  caption("Источник:"_cp);
  source_ = box("Сопротивление источника"_cp);
  sourceUnit_ = ohms("Единица сопротивления источника"_cp);
  caption("Нагрузка:"_cp);
  load_ = box("Сопротивление нагрузки"_cp);
  loadUnit_ = ohms("Единица сопротивления нагрузки"_cp);
  readout_ = ws.createStatic(*window_);
  readout_->setVisible(true);
  canvas_ = ws.createCanvas(*window_);
  if (canvas_) {
    canvas_->setAccessibleName("График"_cp);
    canvas_->setTabStop(true);
    canvas_->setVisible(true);
    canvas_->setOnKey([this](platform::CanvasKey key) { moveCursor(key); });
    canvas_->setOnPointer([this](platform::PicturePoint at) { pointCursor(at); });
  }
  fitCanvas();
  // No toolkit tells every backend's windows of a new size, so the poll that follows the main
  // window also follows this one's size.
  watch_ = ws.createTimer([this] {
    if (!window_->visible()) return;
    fitCanvas();
    refresh();
  });
  watch_->setInterval(PollMilliseconds);
  watch_->setEnabled(true);
}

// The timer goes first because its callback uses the other members. Left to the default order,
// seen_ and figure_ would be destroyed before it, as they are declared after it.
PlotWindow::~PlotWindow() { watch_.reset(); }

void PlotWindow::fitCanvas() {
  const platform::Rect outer = window_->geometry();
  if (outer.width == laidOut_.width && outer.height == laidOut_.height) return;
  laidOut_ = {outer.width, outer.height};
  const int inner = outer.width - AroundWidth;
  // The controls in groups (a caption with its box and unit), left to right in rows as wide as
  // the window; a group that does not fit starts the next row.
  struct Piece {
    platform::Control* control;
    int width, dy, height;
  };
  const auto captionOf = [&](std::size_t i, int width) {
    return Piece{labels_[i].get(), width, 4, 18};
  };
  const auto edit = [](platform::Control& c, int width) { return Piece{&c, width, 1, 21}; };
  std::vector<std::vector<Piece>> groups = {
      {{kind_.get(), std::min(260, std::max(inner - 16, 40)), 0, 24}},
      {captionOf(0, 80), edit(*toleranceR_, 40)},
      {captionOf(1, 80), edit(*toleranceC_, 40)},
      {captionOf(2, 60), edit(*source_, 60), edit(*sourceUnit_, 60)},
      {captionOf(3, 64), edit(*load_, 60), edit(*loadUnit_, 60)}};
  if (save_) groups.insert(groups.begin() + 1, {{save_.get(), 110, 0, 25}});
  constexpr int Gap = 4, GroupGap = 12, Margin = 8;
  int x = Margin, y = Margin;
  for (const auto& group : groups) {
    int width = -Gap;
    for (const Piece& p : group) width += p.width + Gap;
    if (x > Margin && x + width > inner - Margin) {
      x = Margin;
      y += RowHeight;
    }
    for (const Piece& p : group) {
      p.control->setGeometry({x, y + p.dy, p.width, p.height});
      x += p.width + Gap;
    }
    x += GroupGap - Gap;
  }
  const int top = y + RowHeight;
  const int height = std::max(outer.height - AroundHeight - top + CanvasTop, 1);
  if (canvas_) canvas_->setGeometry({0, top, std::max(inner, 1), height});
  readout_->setGeometry(
      {Margin, top + height + 2, std::max(inner - 2 * Margin, 1), ReadoutHeight - 4});
}

void PlotWindow::refresh(bool force) {
  const RcFilterScheme& s = scheme_;
  std::string now = Snapshot(s) + std::to_string(kind_->currentIndex());
  if (!force && now == seen_) return;
  seen_ = std::move(now);

  const double tau = s.FormulaTau->LastResult(), frequency = s.FormulaFreq->LastResult();
  std::string message;
  if (s.FormulaTau->ErrorKind() != ErrorNone || s.FormulaFreq->ErrorKind() != ErrorNone) {
    message = "Ошибка вычисления: графики не построены";
  } else if (!(tau > 0) || !(frequency > 0) || !std::isfinite(tau) || !std::isfinite(frequency)) {
    message = "Нет результатов для графика";
  }
  figure_ = platform::Picture{};
  if (message.empty()) {
    design::PlotInput in;
    in.title = Shown(*s.EditR, *s.UnitR);
    in.title = "R = " + in.title + ", C = " + Shown(*s.EditC, *s.UnitC);
    in.frequencyText = design::Trimmed(ToUtf8(s.ResultFreq->Text()));
    in.tauText = ToUtf8(s.ResultTau->Text());
    in.tau3Text = ToUtf8(s.Result95->Text());
    in.frequency = frequency;
    in.tau = tau;
    applyOptions(in);
    figure_ = kind_->currentIndex() == 1 ? design::StepFigure(in, FigureWidth, FigureHeight)
                                         : design::BodeFigure(in, FigureWidth, FigureHeight);
    plotted_ = std::move(in);
  } else {
    figure_.width = FigureWidth;
    figure_.height = FigureHeight;
    figure_.message = message;
  }
  // A new kind of plot puts the cursor back on the cut-off; a new pair leaves it where it is on
  // the axis, as far from the new cut-off as from the old.
  if (placedKind_ != kind_->currentIndex()) {
    placedKind_ = kind_->currentIndex();
    place_ = design::CursorAxisOf(plotKind(), FigureWidth, FigureHeight).cutoff;
  }
  showCursor();
}

design::PlotKind PlotWindow::plotKind() const {
  return kind_->currentIndex() == 1 ? design::PlotKind::Step : design::PlotKind::Bode;
}

void PlotWindow::moveCursor(platform::CanvasKey key) {
  if (figure_.items.empty()) return;
  const design::CursorAxis axis = design::CursorAxisOf(plotKind(), FigureWidth, FigureHeight);
  // A twentieth of a decade, or of a time constant: 120 or 100 steps from end to end. The
  // nudges keep a place a step's multiple whatever the last bit of the division.
  constexpr double Step = 0.05;
  double next = place_;
  switch (key) {
    case platform::CanvasKey::Home:
      next = axis.from;
      break;
    case platform::CanvasKey::End:
      next = axis.to;
      break;
    case platform::CanvasKey::Right:
      next = (std::floor(place_ / Step + 1e-6) + 1) * Step;
      break;
    case platform::CanvasKey::Left:
      next = (std::ceil(place_ / Step - 1e-6) - 1) * Step;
      break;
  }
  // A step that would pass the cut-off stops on it: the point most looked for. Home and End go
  // all the way.
  const bool stepped = key == platform::CanvasKey::Left || key == platform::CanvasKey::Right;
  if (stepped && ((place_ < axis.cutoff && next > axis.cutoff) ||
                  (place_ > axis.cutoff && next < axis.cutoff))) {
    next = axis.cutoff;
  }
  place_ = std::clamp(next, axis.from, axis.to);
  showCursor();
}

void PlotWindow::pointCursor(platform::PicturePoint at) {
  if (figure_.items.empty()) return;
  const design::CursorAxis axis = design::CursorAxisOf(plotKind(), FigureWidth, FigureHeight);
  // Near the cut-off's dashed line is on it, which a hand does not hit to the pixel.
  constexpr double Catch = 3;
  place_ = std::abs(at.x - axis.x(axis.cutoff)) <= Catch ? axis.cutoff : axis.at(at.x);
  showCursor();
}

void PlotWindow::showCursor() {
  platform::Picture shown = figure_;
  cursorValue_ = 0;
  if (!figure_.items.empty()) {
    // The cursor stands at the value its readout names, four digits: typed into the command-line
    // tool, that value gives the same readouts.
    const bool step = plotKind() == design::PlotKind::Step;
    const double exact = step ? plotted_.tau * place_ : plotted_.frequency * std::pow(10.0, place_);
    cursorValue_ = design::RoundedSignificant(exact, 4);
    const double at =
        step ? cursorValue_ / plotted_.tau : std::log10(cursorValue_ / plotted_.frequency);
    // The saved file is the pair's plot, the one `rcfilter-cli plot` writes for it byte for byte;
    // the cursor is a reading of the moment, like a selection, whose readout the file would not
    // hold either. So the marks go on the canvas only.
    for (auto& item : design::CursorMarks(plotted_, plotKind(), FigureWidth, FigureHeight, at)) {
      shown.items.push_back(std::move(item));
    }
  }
  if (canvas_) canvas_->setPicture(std::move(shown));
  const std::string text = readoutText();
  readout_->setText(text);
  // Named by what it says, it is read out as it changes (politely, on the page).
  readout_->setAccessibleName(text);
}

void PlotWindow::applyOptions(design::PlotInput& in) {
  loading_ = design::Loading{};
  optionProblem_.clear();
  const auto fail = [this](std::string_view text) {
    if (optionProblem_.empty()) optionProblem_ = std::string(text);
  };
  const auto blank = [](const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
  };
  Extended tolerances[2] = {0, 0};
  bool spread = false;
  for (int i = 0; i < 2; ++i) {
    const std::string text = ToUtf8((i == 0 ? toleranceR_ : toleranceC_)->text());
    if (blank(text)) continue;
    const auto percent = design::ReadPercent(text);
    if (!percent) {
      fail("Допуск: число процентов от 0 до 50 или ничего");
      continue;
    }
    tolerances[i] = *percent;
    spread = true;
  }
  const LoadingBoxes boxes = ReadLoadingBoxes(*source_, *sourceUnit_, *load_, *loadUnit_, fail);
  if (boxes.source) loading_.source = boxes.source->value;
  if (boxes.load) loading_.load = boxes.load->value;
  const bool loaded = boxes.any();
  if (!loaded && !spread) return;
  const auto pair = mainPair();
  if (!pair) return;
  if (loaded) {
    try {
      design::LoadPlot(in, pair->r.value, pair->c.value, loading_);
    } catch (const FloatFailure&) {
      fail("С этой нагрузкой фильтр вне чисел, с которыми считает программа");
      loading_ = design::Loading{};
    }
  }
  if (spread) {
    try {
      design::SpreadPlot(in, pair->r.value, pair->c.value, loading_, tolerances[0], tolerances[1]);
    } catch (const FloatFailure&) {
      fail("Углы допусков вне чисел, с которыми считает программа");
      in.corners.clear();
    }
  }
}

std::optional<design::PairReading> PlotWindow::mainPair() const {
  const RcFilterScheme& s = scheme_;
  // The pair as the command-line tool reads it from the same texts, for the same numbers.
  const std::string words[] = {ToUtf8(s.EditR->edit().text()),
                               ToUtf8(s.UnitR->list().itemText(s.UnitR->list().currentIndex())),
                               ToUtf8(s.EditC->edit().text()),
                               ToUtf8(s.UnitC->list().itemText(s.UnitC->list().currentIndex()))};
  const std::string_view operands[] = {words[0], words[1], words[2], words[3]};
  auto read = design::ReadPair(operands);
  auto* pair = std::get_if<design::PairReading>(&read);
  if (pair == nullptr || !(pair->r.value > 0) || !(pair->c.value > 0)) return std::nullopt;
  return std::move(*pair);
}

std::string PlotWindow::readoutText() const {
  if (figure_.items.empty()) return {};
  // An option that cannot be read says so where the readouts go: the plot is drawn without it.
  if (!optionProblem_.empty()) return ToCp1251(optionProblem_);
  const auto pair = mainPair();
  if (!pair) return {};
  try {
    const Extended tau = design::LoadedTau(pair->r.value, pair->c.value, loading_);
    if (plotKind() == design::PlotKind::Step) {
      const double charge = design::RoundedDecimals(design::ChargeAt(tau, cursorValue_), 4);
      return ToCp1251("t = " + design::Engineering(cursorValue_, "с") + ": заряд " +
                      design::ReadoutText(charge * 100, 2) + " %");
    }
    const design::Readout at = design::ResponseAt(tau, design::DcGain(pair->r.value, loading_),
                                                  loading_.filter, cursorValue_);
    return ToCp1251("f = " + design::Engineering(cursorValue_, "Гц") + ": усиление " +
                    design::ReadoutText(design::RoundedDecimals(at.gainDb, 2), 2) + " дБ, фаза " +
                    design::ReadoutText(design::RoundedDecimals(at.phaseDeg, 2), 2) + "°");
  } catch (const FloatFailure&) {
    return {};
  }
}

void PlotWindow::save() {
  platform::WindowSystem& ws = platform::Current();
  platform::MessageBoxRequest box;
  box.owner = window_.get();
  box.caption = std::string("Графики RC-фильтра"_cp);
  box.icon = platform::MessageIcon::Error;
  if (figure_.items.empty()) {
    box.text = std::string("Нет графика для сохранения: главное окно не даёт результатов."_cp);
    ws.showMessageBox(box);
    return;
  }
  platform::SaveFileRequest request;
  request.owner = window_.get();
  request.title = std::string("Сохранить график"_cp);
  request.suggestedName = kind_->currentIndex() == 1 ? "rcfilter-step.svg" : "rcfilter-bode.svg";
  // Only what this build can write.
  request.types = {{"SVG", "svg"}};
  if (design::PngAvailable()) request.types.push_back({"PNG", "png"});
  const std::string path = ws.askSavePath(request);
  if (path.empty()) return;
  const bool png = path.size() >= 4 && (path.ends_with(".png") || path.ends_with(".PNG"));
  std::string bytes;
  std::string problem;
  if (png) {
    auto painted = design::PngBytes(figure_);
    if (auto* failure = std::get_if<design::PngFailure>(&painted)) {
      problem = failure->message;
    } else {
      bytes = std::move(std::get<std::string>(painted));
    }
  } else {
    bytes = platform::SvgDocument(figure_);
  }
  if (problem.empty()) problem = design::WriteWholeFile(path, bytes);
  if (problem.empty()) return;
  box.text = ToCp1251("Не удалось сохранить " + path + ": " + problem);
  ws.showMessageBox(box);
}

}  // namespace rcf
