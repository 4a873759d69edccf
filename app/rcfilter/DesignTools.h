// The design tools beside the calculator: its context menu and shortcuts, copying the results, the
// plot window and the standard-values window. They read what the main window shows and never link
// into its scheme.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/Figure.h"
#include "design/Reader.h"
#include "platform/Picture.h"
#include "platform/WindowSystem.h"

namespace rcf {

class RcFilterScheme;

// R, C and the three results as the main window shows them, one "name = value unit" line each
// (UTF-8), the whole texts even where a label shows them cut; a result whose formula failed is
// named as not computed.
std::string ResultsText(const RcFilterScheme& scheme);

// The About box's text (UTF-8): the version, the licence and the home page when there is one.
std::string AboutText(std::string_view homePage);

// Where a tool window goes when it opens, and where the main window goes to make room for it.
struct Placement {
  platform::Rect tool;
  platform::Rect main;  // as it was unless it moved
  bool clear = false;   // the tool window does not cover the main window
};

// A tool window goes beside the main window: on its right, else on its left, else below it, else
// above it, wholly inside the work area. A sizable window may shrink, to no less than `least`, to
// stay clear of the main window. Where no strip beside the main window holds even that, the main
// window moves the least distance inside the area that gives the tool window the room it wants,
// or all the area has, but no less than `least` (sideways rather than up or down), never onto a
// rectangle of `keepClear` (the other tool windows). Only where the area is too small for both
// does the tool window cover the main window, still wholly inside the area (and no larger).
Placement PlaceBeside(const platform::Rect& main, platform::Size wanted, platform::Size least,
                      const platform::Rect& area,
                      const std::vector<platform::Rect>& keepClear = {});

// A part's box (UTF-8) and the index of its unit list, read as the command-line tool reads a value
// and its unit word: the number with the list's unit, else a value with its own prefix ("4k7",
// "100n"); within the part's limits, 0 too where `zeroAllowed`. None when it cannot be read.
std::optional<design::Reading> ReadPartBox(design::Kind kind, const std::string& utf8, int unit,
                                           bool zeroAllowed);

// A part's box written with its own prefix ("100n", "4k7") sets the unit list beside it to match,
// visibly; a plain number leaves the list's unit to count.
void FollowPrefix(design::Kind kind, const platform::EditControl& box,
                  platform::ComboBoxControl& units);

// A tool window's source and load boxes, as the command-line tool reads "--source R [RUNIT]" and
// "--load R [RUNIT]": a source may be 0, a load not. A blank box gives none; so does one that
// cannot be read, whose message goes to `fail`.
struct LoadingBoxes {
  std::optional<design::Reading> source, load;
  bool any() const { return source || load; }
};
LoadingBoxes ReadLoadingBoxes(const platform::EditControl& source,
                              const platform::ComboBoxControl& sourceUnit,
                              const platform::EditControl& load,
                              const platform::ComboBoxControl& loadUnit,
                              const std::function<void(const std::string&)>& fail);

// The tool window widened towards `width` (for a table's columns): rightwards, then shifted left,
// within the area's width and, where the main window stands beside it at the same height, no
// nearer to it than the gap placement leaves; a window already on the main window may take the
// whole width. It never narrows.
platform::Rect WidenedBeside(const platform::Rect& tool, int width, const platform::Rect& main,
                             const platform::Rect& area);

class PlotWindow;
class StandardValuesWindow;

class DesignTools {
 public:
  // Gives the calculator's window its context menu and shortcuts; each tool window gets the same,
  // and Escape to close it, once it is made.
  explicit DesignTools(RcFilterScheme& scheme);
  ~DesignTools();
  DesignTools(const DesignTools&) = delete;
  DesignTools& operator=(const DesignTools&) = delete;

  // Whether the backend shows the menu and runs its shortcuts.
  bool hasMenu() const { return hasMenu_; }

  void copyResults();
  // Shows the plot window (there is at most one) and brings it to the front.
  void showPlot();
  // Shows the standard-values window (at most one), its inputs taken from the main window.
  void showStandardValues();
  void showAbout();

  // Null until the window has been asked for.
  PlotWindow* plot() const { return plot_.get(); }
  StandardValuesWindow* standardValues() const { return values_.get(); }

 private:
  RcFilterScheme& scheme_;
  bool hasMenu_ = false;
  std::unique_ptr<PlotWindow> plot_;
  std::unique_ptr<StandardValuesWindow> values_;

  std::vector<platform::MenuCommand> commands();
  // Where a tool window of that size goes beside the calculator, clear of it if it can be (the
  // calculator moved if it must), without going onto the other tool window.
  Placement placement(const platform::Window& window, platform::Size wanted,
                      platform::Size least) const;
  // Puts the tool window, and the calculator, where a placement says.
  void place(platform::Window& window, const Placement& at);
  // The main window's commands, the tool's "Сохранить…" (Ctrl+S) where it saves, and "Закрыть"
  // (Escape).
  void giveToolMenu(platform::Window& window, std::function<void()> save);
};

// The Bode plot or the step response of the main window's R and C, redrawn whenever what the main
// window shows changes; a message instead when it shows a calculation error. A cursor on the plot
// (moved by Left, Right, Home and End while the plot has the focus, and by a click or a drag)
// reads the filter's response at its point in the line under the plot: the frequency, the gain
// and the phase, or the time and the charge, as `rcfilter-cli calc --at` and `--at-time` print
// them. It starts at the cut-off.
class PlotWindow {
 public:
  explicit PlotWindow(const RcFilterScheme& scheme);
  ~PlotWindow();

  platform::Window& window() const { return *window_; }
  // Lays the controls out in rows over the plot and the readout under it, for the window's size
  // (when it changed): at once after the window is placed, else at the next poll.
  void fitCanvas();
  platform::ComboBoxControl& kind() const { return *kind_; }
  // "Сохранить…"; null where the backend has no buttons.
  platform::ButtonControl* saveButton() const { return save_.get(); }
  // Null on a backend that cannot draw.
  platform::CanvasControl* canvas() const { return canvas_.get(); }
  // The parts' tolerances in percent and the source and load resistances, as `rcfilter-cli plot`
  // takes them: an empty box is none. With a tolerance the plot shades the band the response may
  // take; with a source or a load it is the loaded filter's.
  platform::EditControl& toleranceR() const { return *toleranceR_; }
  platform::EditControl& toleranceC() const { return *toleranceC_; }
  platform::EditControl& source() const { return *source_; }
  platform::ComboBoxControl& sourceUnit() const { return *sourceUnit_; }
  platform::EditControl& load() const { return *load_; }
  platform::ComboBoxControl& loadUnit() const { return *loadUnit_; }
  // The plot last drawn, as it is saved (without the cursor); without items while the message
  // shows.
  const platform::Picture& figure() const { return figure_; }
  // The line under the plot with the cursor's readouts (Windows-1251); empty without a plot.
  platform::StaticControl& readout() const { return *readout_; }
  // Where the cursor stands: hertz on the Bode plot, seconds on the step response, rounded to
  // the four digits the readout shows; 0 without a plot.
  double cursorValue() const { return cursorValue_; }

  // Redraws when the main window shows anything new (or at once with force).
  void refresh(bool force = false);
  // Asks where, then writes the figure shown as SVG or PNG, by the name's extension.
  void save();

  // The picture's size; the canvas grows and shrinks with the window and shows it scaled.
  static constexpr int FigureWidth = 640, FigureHeight = 440;
  // The canvas is below the row of controls; the window's outer size has the frame and that row
  // around it.
  static constexpr int ReadoutHeight = 22;
  // The rows of controls above the plot at the default width: the list, the button and the
  // tolerances, then the source and the load.
  static constexpr int RowHeight = 32;
  static constexpr int CanvasTop = 8 + 2 * RowHeight, AroundWidth = 20,
                       AroundHeight = CanvasTop + 40 + ReadoutHeight;
  // The least outer size it is shrunk to beside the calculator: a plot still read at a glance
  // (narrower than its rows of controls, these go in more rows).
  static constexpr int MinimumWidth = 400, MinimumHeight = 300;

 private:
  const RcFilterScheme& scheme_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::ComboBoxControl> kind_;
  std::unique_ptr<platform::ButtonControl> save_;
  std::unique_ptr<platform::EditControl> toleranceR_, toleranceC_, source_, load_;
  std::unique_ptr<platform::ComboBoxControl> sourceUnit_, loadUnit_;
  std::vector<std::unique_ptr<platform::StaticControl>> labels_;
  std::unique_ptr<platform::CanvasControl> canvas_;
  std::unique_ptr<platform::StaticControl> readout_;
  std::unique_ptr<platform::Timer> watch_;
  std::string seen_;
  platform::Size laidOut_;
  platform::Picture figure_;
  design::PlotInput plotted_;
  // The source and load the plot and the readouts are of, and what of the options could not be
  // read (UTF-8; empty when all could).
  design::Loading loading_;
  std::string optionProblem_;
  // The cursor's place on the axis (decades from the cut-off, or time constants) and the kind it
  // was placed on.
  double place_ = 0;
  int placedKind_ = -1;
  double cursorValue_ = 0;

  // Reads the option boxes into the plot's input for the pair (loading_ and optionProblem_ too).
  void applyOptions(design::PlotInput& in);
  design::PlotKind plotKind() const;
  void moveCursor(platform::CanvasKey key);
  void pointCursor(platform::PicturePoint at);
  // Draws the plot with the cursor on the canvas and writes its readouts.
  void showCursor();
  std::string readoutText() const;
  // The main window's pair as the command-line tool reads its texts; none without a positive one.
  std::optional<design::PairReading> mainPair() const;
};

}  // namespace rcf
