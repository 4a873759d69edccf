// The standard-values window: the part a wanted cut-off needs with the other one given, the series
// values around it and the best standard pairs, each as the calculator shows it, in a table; Enter,
// a double-click or "Применить" puts the selected pair into the main window through its boxes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/calculator/HiddenCalculator.h"
#include "design/Solve.h"
#include "platform/WindowSystem.h"

namespace rcf {

class RcFilterScheme;

class StandardValuesWindow {
 public:
  // The inputs are prefilled from what the main window shows.
  explicit StandardValuesWindow(RcFilterScheme& scheme);
  ~StandardValuesWindow();

  // Takes the main window's values again (when the window is shown anew).
  void prefill();
  // Reads the inputs and shows the rows, the best standard pair selected; a message instead of
  // what cannot be found.
  void update();
  // Puts the pair of the selected row into the main window.
  void apply();

  // The narrow layout: the options in one column, the table under them scrolling sideways, for a
  // screen too small for the wide one beside the calculator. Switching sets the window's size.
  void setNarrow(bool on);
  bool narrow() const { return narrow_; }
  // The least outer size of the layout in use.
  platform::Size leastSize() const;

  // One row of the table and the pair "Применить" gives for it.
  struct Row {
    std::string label;  // UTF-8: "E24 выше", "1"
    design::Row row;
    // For a design to a tolerance: its types (empty: the part given) and worst-case figures.
    std::optional<design::Design> design;
  };
  const std::vector<Row>& rows() const { return rows_; }

  platform::Window& window() const { return *window_; }
  platform::EditControl& target() const { return *target_; }
  platform::ComboBoxControl& givenPart() const { return *givenPart_; }
  platform::EditControl& givenValue() const { return *givenValue_; }
  platform::ComboBoxControl& givenUnit() const { return *givenUnit_; }
  platform::ComboBoxControl& seriesR() const { return *seriesR_; }
  platform::ComboBoxControl& seriesC() const { return *seriesC_; }
  platform::EditControl& toleranceR() const { return *toleranceR_; }
  platform::EditControl& toleranceC() const { return *toleranceC_; }
  // Part types ("—" first: none, the series lists count), one part or two, the tolerance the
  // designs must keep (empty: none), and the source and load resistances (empty: none).
  platform::ComboBoxControl& typeR() const { return *typeR_; }
  platform::ComboBoxControl& typeC() const { return *typeC_; }
  platform::ComboBoxControl& combineR() const { return *combineR_; }
  platform::ComboBoxControl& combineC() const { return *combineC_; }
  platform::EditControl& within() const { return *within_; }
  platform::EditControl& source() const { return *source_; }
  platform::ComboBoxControl& sourceUnit() const { return *sourceUnit_; }
  platform::EditControl& load() const { return *load_; }
  platform::ComboBoxControl& loadUnit() const { return *loadUnit_; }
  // The message line (empty when all is well) and the line that says what the rows answer.
  std::string message() const { return message_->text(); }
  std::string heading() const { return heading_->text(); }
  // The rows, one per entry of rows(); null where the backend has no table, and then the window
  // cannot apply a row.
  platform::TableControl* table() const { return table_.get(); }
  // Null where the backend has no buttons; Enter or a double-click on a row still applies it.
  platform::ButtonControl* applyButton() const { return apply_.get(); }

 private:
  std::unique_ptr<platform::StaticControl> label(std::string_view text);
  void fillUnits(int given, int unit);
  // Follows a prefix typed into the given part's value with its unit list.
  void followPrefix();
  // The options where the layout in use puts them.
  void placeOptions();
  // The table and the button take the window's size; the wide window grows to show every column.
  void layOut();
  void fitColumns();

  RcFilterScheme& scheme_;
  HiddenCalculator calculator_;
  std::unique_ptr<platform::Window> window_;
  std::vector<std::unique_ptr<platform::StaticControl>> labels_;
  std::unique_ptr<platform::EditControl> target_;
  std::unique_ptr<platform::ComboBoxControl> givenPart_;
  std::unique_ptr<platform::EditControl> givenValue_;
  std::unique_ptr<platform::ComboBoxControl> givenUnit_;
  std::unique_ptr<platform::ComboBoxControl> seriesR_, seriesC_;
  std::unique_ptr<platform::EditControl> toleranceR_, toleranceC_;
  std::unique_ptr<platform::ComboBoxControl> typeR_, typeC_, combineR_, combineC_;
  std::unique_ptr<platform::EditControl> within_, source_, load_;
  std::unique_ptr<platform::ComboBoxControl> sourceUnit_, loadUnit_;
  std::unique_ptr<platform::StaticControl> headingR_, headingC_, message_, heading_;
  std::unique_ptr<platform::TableControl> table_;
  std::unique_ptr<platform::ButtonControl> apply_;
  std::vector<Row> rows_;
  bool filling_ = false;
  bool narrow_ = false;
  int narrowWidth_ = 0;
};

}  // namespace rcf
