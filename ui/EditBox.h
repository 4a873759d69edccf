// EditBox: a one-line number box. It reads its text as a real, undoes every change that leaves a
// text that is neither a number nor the beginning of one, and reports each accepted change.
//
// Points:
//   outChange  (event)    - fired by the control's change report when the text is a number (and
//                           the change was not the box's own correction): a real with the value.
//   varText    (variable) - answers a real with the value, or null when the text is no number
//                           (yet); reading may correct the text as a change would, fires nothing.
//   inSetFocus (method, from WindowElement) - gives the box the keyboard focus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Link.h"
#include "runtime/NumberText.h"  // NumberForm, the grammar the box accepts
#include "ui/WindowElement.h"

namespace rcf {

class EditBox : public WindowElement {
 public:
  explicit EditBox(platform::Window* parent);

  std::string Text;            // placed in the control by Init
  std::uint8_t Alignment = 0;  // 0 left, 1 right, 2 centre
  std::uint8_t ReadOnly = 0;
  std::uint8_t Password = 0;
  std::int32_t MaxLength = 0;  // 0: the control's maximum

  std::string LastText;            // the last text ReadNumber accepted
  std::int32_t LastCaret = 0;      // the caret (start of the selection) when it was accepted
  std::uint8_t NotifyEnabled = 0;  // the next change report may fire outChange

  TLink outChange;
  void varText(TData& d, std::uint16_t index);

  void Init() override;

  // Accepts the text when it is a number (value set), refills an emptied box with a selected "0",
  // leaves
  // the beginning of a number as it is, and puts anything else back to LastText and LastCaret.
  // A number beyond the range of doubles counts as no number.
  bool ReadNumber(double& value);

  platform::EditControl& edit() const { return static_cast<platform::EditControl&>(*Control); }

 private:
  void Changed();
  void Restore();

  std::string readText_;  // the last text ReadNumber took as a number, and its value
  double readValue_ = 0.0;
  bool readValid_ = false;
};

}  // namespace rcf
