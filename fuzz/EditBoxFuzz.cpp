// Fuzzes the number box on the headless window layer with keystroke, caret, selection, paste and
// pull sequences decoded from the input. After every action the box must hold a number or the
// beginning of one, within its length limit, and every outChange must carry exactly the value of
// the text the box holds when it fires.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Extended.h"
#include "runtime/Link.h"
#include "runtime/NumberText.h"
#include "ui/EditBox.h"
#include "ui/MainForm.h"

namespace {

using rcf::platform::Key;

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "invariant broken: %s (text '%.200s', %zu bytes)\n", what, text.c_str(),
               text.size());
  std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The value a number text reads as; false when it is none, also beyond the range of doubles.
bool ValueOf(const std::string& text, double& value) {
  const std::string lowered = rcf::LowerAscii(text);
  if (!rcf::NumberForm(lowered)) return false;
  try {
    value = rcf::TextToReal(lowered);
  } catch (const rcf::FloatFailure&) {
    return false;
  }
  return true;
}

// Reads the input front to back; past its end every read is 0.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

// The characters that make numbers, so that short inputs reach deep states.
constexpr std::string_view NumberChars = "0123456789.+-eE \t,x";

struct Session {
  rcf::platform::HeadlessWindowSystem& system;
  rcf::platform::HeadlessUserInput user{system};
  std::unique_ptr<rcf::MainForm> form;
  std::unique_ptr<rcf::EditBox> box;
  int fired = 0;

  explicit Session(rcf::platform::HeadlessWindowSystem& s, std::int32_t maxLength) : system(s) {
    rcf::ResetDispatch();
    form = std::make_unique<rcf::MainForm>();
    form->Width = 375;
    form->Height = 240;
    form->Caption = "fuzz";
    form->BorderStyle = 1;
    form->Init();
    box = std::make_unique<rcf::EditBox>(&form->window());
    box->Left = 210;
    box->Top = 20;
    box->Width = 65;
    box->Height = 20;
    box->Text = "1";
    box->Alignment = 1;
    box->MaxLength = maxLength;
    box->Init();
    box->outChange = rcf::MakeLink<&Session::inChange>(0, this);
    form->Start();
    rcf::TData none;
    box->inSetFocus(none, 0);
    system.processEvents();
  }
  ~Session() {
    box.reset();
    form.reset();
    rcf::ResetDispatch();
  }

  rcf::platform::EditControl& edit() { return box->edit(); }

  // outChange: the value must be what the text reads at this moment, bit for bit.
  void inChange(rcf::TData& d, std::uint16_t) {
    ++fired;
    const std::string text = edit().text();
    double value = 0;
    if (!ValueOf(text, value)) Fail("outChange fired for a text that is no number", text);
    if (d.Kind != rcf::KindReal) Fail("outChange carries no real", text);
    if (!SameBits(d.RealValue, value)) Fail("outChange carries another value than the text", text);
  }

  void checkText() {
    const std::string text = edit().text();
    if (text.empty()) Fail("empty box", text);
    const int limit = box->MaxLength > 0 ? box->MaxLength : rcf::platform::MaxEditLength;
    if (static_cast<int>(text.size()) > limit) Fail("text beyond the length limit", text);
    double value = 0;
    if (ValueOf(text, value)) return;
    const std::string lowered = rcf::LowerAscii(text);
    if (rcf::NumberForm(lowered)) Fail("a number beyond the doubles left standing", text);
    if (!rcf::NumberForm(lowered + "0")) Fail("neither a number nor the beginning of one", text);
  }

  // A pull as the formula makes it: the value the text reads, or null; fires nothing.
  void pull() {
    const std::string text = edit().text();
    rcf::TData d;
    rcf::MakeText(d, "stale");
    box->varText(d, 0);
    if (edit().text() != text) Fail("a pull changed a valid text", text);
    double value = 0;
    if (ValueOf(text, value)) {
      if (d.Kind != rcf::KindReal || !SameBits(d.RealValue, value)) Fail("pull value", text);
    } else if (!rcf::IsNull(d)) {
      Fail("pull of an unfinished number is not null", text);
    }
  }

  // One action; answers whether it may fire outChange.
  bool act(Reader& in) {
    rcf::platform::EditControl& e = edit();
    const std::uint8_t op = in.byte();
    switch (op % 8) {
      case 0: {  // one key press with any byte, control and Windows-1251 letters included
        const char c = static_cast<char>(in.byte());
        user.typeText(e, std::string_view(&c, 1));
        return true;
      }
      case 1:
        user.pressKey(e, (op & 8) ? Key::Delete : Key::Backspace);
        return true;
      case 2: {  // caret keys, with Shift selecting
        static constexpr Key keys[] = {Key::Left, Key::Right, Key::Home, Key::End};
        const std::uint8_t arg = in.byte();
        user.pressKey(e, keys[arg % 4],
                      (arg & 4) ? rcf::platform::ShiftModifier : rcf::platform::NoModifier);
        return false;
      }
      case 3: {  // paste of raw bytes, or a very long paste of a repeated pattern
        std::string text;
        const std::size_t n = in.byte();
        if (n == 255) {
          const std::size_t length = 30000 + in.byte() * 64u;  // round the length limit
          const std::string pattern(1, static_cast<char>(in.byte()));
          const std::string tail(1, static_cast<char>(in.byte()));
          text.assign(length, pattern[0]);
          text += tail;
        } else {
          for (std::size_t i = 0; i < n && !in.done(); ++i) text += static_cast<char>(in.byte());
        }
        user.paste(e, text);
        return true;
      }
      case 4: {  // a selection made with the mouse
        const int size = static_cast<int>(e.text().size()) + 1;
        const int a = in.byte() % size;
        const int b = in.byte() % size;
        e.setSelection(a, b);
        return false;
      }
      case 5:
        pull();
        return false;
      case 6: {  // a run of keystrokes from the characters of numbers
        const std::size_t n = in.byte() % 16;
        std::string keys;
        for (std::size_t i = 0; i < n; ++i) keys += NumberChars[in.byte() % NumberChars.size()];
        for (char c : keys) {
          fired = 0;
          user.typeText(e, std::string_view(&c, 1));
          if (fired > 1) Fail("one keystroke fired twice", e.text());
          checkText();
        }
        return true;
      }
      default: {  // a paste of number characters
        const std::size_t n = in.byte() % 32;
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += NumberChars[in.byte() % NumberChars.size()];
        user.paste(e, text);
        return true;
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static rcf::platform::HeadlessWindowSystem system;
  rcf::platform::SetCurrent(&system);
  Reader in{data, size};
  // The first byte sets the length limit: mostly the control's own, sometimes a small one.
  const std::uint8_t limit = in.byte();
  Session s(system, limit < 0xF0 ? 0 : limit - 0xEF);
  s.checkText();
  for (int actions = 0; !in.done() && actions < 256; ++actions) {
    s.fired = 0;
    const bool mayFire = s.act(in);
    if (!mayFire && s.fired > 0) Fail("outChange fired without an edit", s.edit().text());
    if (s.fired > 1) Fail("one action fired twice", s.edit().text());
    s.checkText();
  }
  return 0;
}
