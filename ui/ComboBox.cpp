// The drop-down list: items from a text, the user's choice, selection by index.
#include "ui/ComboBox.h"

namespace rcf {

ComboBox::ComboBox(platform::Window* parent) : WindowElement(parent) {}

void ComboBox::Init() {
  // A second Init changes nothing, so the list, its items and its handlers are set up once.
  if (!ParentAlive() || Control != nullptr) return;
  Attach(platform::Current().createComboBox(*parent, Editable == 1));
  NoteTabStop();
  platform::ComboBoxControl& c = list();
  // Sorting is set before SetItems adds the first item.
  c.setSorted(Sorted == 1);
  c.setVisibleItems(DropDownCount);
  WindowElement::Init();
  SetItems(Strings);
  if (Editable == 1) {
    c.setOnEditChange([this] { FireText(outText, list().editText()); });
    c.setEditText(Text);
  }
  // Set after the list is filled, so filling it cannot reach Choice and fire outChange.
  c.setOnUserChoice([this] { Choice(); });
  if (c.itemCount() > 0 && Editable == 0 && c.currentIndex() < 0) SetIndex(0);
}

// Each CR ends an item, so "a\r\r\nb" gives a, an empty item and b, while a CR at the very end
// adds no empty item. An LF without a CR before it stays in the item's text. Without a control
// nothing happens, and Strings is not changed.
void ComboBox::SetItems(std::string_view text) {
  if (!HasControl()) return;
  list().clearItems();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') continue;
    AddItem(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) AddItem(text.substr(start));
}

void ComboBox::AddItem(std::string_view item) {
  if (!HasControl()) return;
  list().addItem(item);
  if (Editable == 0 && list().currentIndex() < 0) list().setCurrentIndex(0);
}

void ComboBox::SetIndex(std::int32_t index) {
  if (HasControl()) list().setCurrentIndex(index < 0 || index >= list().itemCount() ? -1 : index);
}

// With no selection v is -1 or an empty text and has no chain. Otherwise v.Next may point to the
// caller's data, which must therefore live as long as v is used.
void ComboBox::CurrentValue(TData& v, TData& data) const {
  const int i = HasControl() ? list().currentIndex() : -1;
  if (OutputMode == 1) {
    MakeText(v, i < 0 ? std::string() : list().itemText(i));
  } else {
    MakeInt(v, i);
  }
  if (i < 0) return;
  const std::int32_t value = list().itemData(i);
  // An item value of -1 counts as none and is not chained.
  if (value != -1) {
    MakeInt(data, value);
    v.Next = &data;
  }
}

void ComboBox::Choice() {
  TData v;
  TData data;
  CurrentValue(v, data);
  FireCopy(outChange, v);
}

// The selection is set first, so outSelect reports what the list now holds: an index out of range
// still fires, with -1 or an empty text.
void ComboBox::inSelect(TData& d, std::uint16_t) {
  SetIndex(AsInt(d));
  TData v;
  TData data;
  CurrentValue(v, data);
  FireCopy(outSelect, v);
}

void ComboBox::varIndex(TData& d, std::uint16_t) {
  MakeInt(d, HasControl() ? list().currentIndex() : -1);
}

}  // namespace rcf
