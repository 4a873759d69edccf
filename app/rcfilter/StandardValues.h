// The standard-values window: the part a wanted cut-off needs with the other one given, the series
// values around it and the best standard pairs, each as the calculator shows it; "Применить" puts
// a chosen pair into the main window through its boxes and lists.
#pragma once

#include <memory>
#include <string>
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
  // Reads the inputs and shows the rows; a message instead of what cannot be found.
  void update();
  // Puts the pair of the chosen row into the main window.
  void apply();

  // One row of the table and the pair "Применить" gives for it.
  struct Row {
    std::string label;  // UTF-8: "E24 выше", "1"
    design::Row row;
    bool preferred = true;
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
  // Each row of the table as shown, and the message line (empty when all is well).
  std::vector<std::string> lines() const;
  std::string message() const { return message_->text(); }
  platform::ComboBoxControl& choice() const { return *choice_; }
  // Null where the backend has no buttons; then choosing a row applies it.
  platform::ButtonControl* applyButton() const { return apply_.get(); }

  static constexpr int MaxLines = 10;

 private:
  std::unique_ptr<platform::StaticControl> label(std::string_view text, platform::Rect at);
  void fillUnits(int given, int unit);
  void show(const std::vector<std::string>& lines);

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
  std::unique_ptr<platform::StaticControl> message_;
  std::vector<std::unique_ptr<platform::StaticControl>> lines_;
  std::unique_ptr<platform::ComboBoxControl> choice_;
  std::unique_ptr<platform::ButtonControl> apply_;
  std::vector<Row> rows_;
  bool filling_ = false;
};

}  // namespace rcf
