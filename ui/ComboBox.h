// ComboBox: a drop-down list filled from a text, one item per line. It reports the user's choice,
// can be set to an item by index, and answers the index of the item chosen.
//
// Points:
//   outChange (event)    - fired when the user has chosen an item (after the list shows it): the
//                          index (or, OutputMode 1, the item's text), chained with the item's data
//                          value. Never fired by inSelect.
//   inSelect  (method)   - selects the item AsInt(value) (none when out of range), then fires
//                          outSelect with the same content as outChange.
//   outSelect (event)    - see inSelect.
//   outText   (event)    - fired with the field's text after every change the user types into the
//                          field of an editable list.
//   varIndex  (variable) - answers the current index, -1 when no item is selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Link.h"
#include "ui/WindowElement.h"

namespace rcf {

class ComboBox : public WindowElement {
 public:
  explicit ComboBox(platform::Window* parent);

  std::string Strings;        // the items; lines end at CR, an LF after a CR belongs to it
  std::string Text;           // put into the field by Init; selects nothing
  std::uint8_t Editable = 0;  // 1: a text field the user can type into
  std::uint8_t Sorted = 0;
  std::uint8_t OutputMode = 0;     // what the events carry: 0 the index, 1 the item's text
  std::int32_t DropDownCount = 8;  // items the open list shows at a time

  TLink outChange;
  TLink outSelect;
  TLink outText;
  void inSelect(TData& d, std::uint16_t index);
  void varIndex(TData& d, std::uint16_t index);

  // Creates the control as an editable or pick-only list (so the list exists only from Init on),
  // then the common steps, the items, and Text in the field.
  void Init() override;

  // Replaces the items by the lines of text.
  void SetItems(std::string_view text);
  // Appends an item; a pick-only list without a selection selects it.
  void AddItem(std::string_view item);
  // An index below 0 or past the items selects none.
  void SetIndex(std::int32_t index);

  // Valid once Init has made the control.
  platform::ComboBoxControl& list() const {
    return static_cast<platform::ComboBoxControl&>(*Control);
  }

 private:
  void Choice();
  // The value both events carry for the current index.
  void CurrentValue(TData& v, TData& data) const;
};

}  // namespace rcf
