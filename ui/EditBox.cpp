// The number box: the form check, the reader with its corrections, the change report.
#include "ui/EditBox.h"

#include <algorithm>

#include "runtime/Extended.h"
#include "runtime/NumberText.h"

namespace rcf {

namespace {

platform::TextAlign Align(std::uint8_t alignment) {
  switch (alignment) {
    case 1:
      return platform::TextAlign::Right;
    case 2:
      return platform::TextAlign::Center;
    default:
      return platform::TextAlign::Left;
  }
}

}  // namespace

EditBox::EditBox(platform::Window* parent) : WindowElement(parent) {
  if (parent != nullptr) {
    Attach(platform::Current().createEdit(*parent));
    NoteTabStop();
  }
}

void EditBox::Init() {
  if (!HasControl()) return;
  platform::EditControl& e = edit();
  e.setReadOnly(ReadOnly == 1);
  e.setAlignment(Align(Alignment));
  WindowElement::Init();
  e.setMaxLength(MaxLength);
  e.setOnChange([this] { Changed(); });
  // The control reports this first text too; that report only arms NotifyEnabled.
  e.setText(Text);
  LastText = Text;
  e.setPassword(Password == 1);
}

void EditBox::Changed() {
  double value = 0.0;
  if (NotifyEnabled == 1 && ReadNumber(value)) FireReal(outChange, value);
  NotifyEnabled = 1;
}

void EditBox::Restore() {
  NotifyEnabled = 0;
  edit().setText(LastText);
  edit().setSelection(LastCaret, LastCaret);
}

bool EditBox::ReadNumber(double& value) {
  if (!HasControl()) return false;
  platform::EditControl& e = edit();
  // Each result reads every box again, mostly unchanged (the box that changed has just read its
  // text for the change report); the value depends on the text alone, so it is not read again,
  // and the text is compared where the control keeps it.
  if (readValid_ && e.textIs(readText_)) {
    value = readValue_;
    LastCaret = e.selectionStart();
    if (LastText != readText_) LastText = readText_;  // only a refill or Init set another
    return true;
  }
  std::string text = e.text();
  const int caret = e.selectionStart();
  // Typed numbers seldom hold a capital ("1E3"): only then is a lowered copy made.
  std::string lowerCopy;
  std::string_view lowered = text;
  if (std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    lowerCopy = LowerAscii(text);
    lowered = lowerCopy;
  }
  if (NumberForm(lowered)) {
    try {
      value = TextToReal(lowered);
    } catch (const FloatFailure&) {
      Restore();  // beyond the doubles: refused like any text that is no number
      return false;
    }
    readText_ = text;
    readValue_ = value;
    readValid_ = true;
    LastCaret = caret;
    LastText = std::move(text);
    return true;
  }
  if (NumberForm(std::string(lowered) + '0')) {
    if (text.empty()) {
      NotifyEnabled = 0;
      e.setText("0");
      // Selected, so that the next key replaces the "0" instead of writing beside it.
      e.setSelection(0, 1);
      LastText = "0";
    }
    return false;
  }
  Restore();
  return false;
}

void EditBox::varText(TData& d, std::uint16_t) {
  double value = 0.0;
  if (ReadNumber(value)) {
    MakeReal(d, value);
  } else {
    MakeNull(d);
  }
}

}  // namespace rcf
