// The hidden calculator keeps a world of its own — window system, link dispatch, main scheme —
// and lends it to the process only while it works, so that a calculator running on the screen
// never notices it.
#include "app/calculator/HiddenCalculator.h"

#include <string>
#include <utility>
#include <vector>

#include "formula/Formula.h"
#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

struct HiddenCalculator::Parts {
  platform::HeadlessWindowSystem windows;
  platform::HeadlessUserInput user{windows};
  DispatchState dispatch{};  // the hidden scheme's own, kept while it is not in use
  std::unique_ptr<RcFilterScheme> scheme;
};

namespace {

// While it lives, the hidden parts are the process's current ones; afterwards everything is as
// it was, and the hidden dispatch state is kept for the next use.
class Borrowed {
 public:
  Borrowed(platform::WindowSystem& windows, DispatchState& dispatch)
      : dispatch_(dispatch),
        outerWindows_(platform::HasCurrent() ? &platform::Current() : nullptr),
        outerDispatch_(std::move(Dispatch)),
        outerMain_(MainScheme) {
    platform::SetCurrent(&windows);
    Dispatch = std::move(dispatch_);
  }
  ~Borrowed() {
    dispatch_ = std::move(Dispatch);
    Dispatch = std::move(outerDispatch_);
    MainScheme = outerMain_;
    platform::SetCurrent(outerWindows_);
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;

 private:
  DispatchState& dispatch_;
  platform::WindowSystem* outerWindows_;
  DispatchState outerDispatch_;
  RcFilterScheme* outerMain_;
};

// The error box text of a formula whose last evaluation failed, as the window shows it.
void AddError(const Formula& formula, std::vector<std::string>& errors) {
  if (formula.ErrorKind() == ErrorNone) return;
  errors.push_back(ErrorMessage(formula.ErrorKind(), formula.ErrorPositionText()));
}

}  // namespace

HiddenCalculator::HiddenCalculator() : parts_(std::make_unique<Parts>()) {
  Borrowed use(parts_->windows, parts_->dispatch);
  ResetDispatch();  // events raised while the scheme is built must reach nobody
  parts_->scheme = std::make_unique<RcFilterScheme>();
  parts_->scheme->MainWindow->Start();
  parts_->user.wait(10);  // the start-up timer's tick selects the default units
}

HiddenCalculator::~HiddenCalculator() {
  Borrowed use(parts_->windows, parts_->dispatch);
  parts_->scheme.reset();
}

design::Results HiddenCalculator::Compute(std::string_view resistance, int resistanceUnit,
                                          std::string_view capacitance, int capacitanceUnit) {
  Borrowed use(parts_->windows, parts_->dispatch);
  RcFilterScheme& s = *parts_->scheme;
  platform::UserInput& user = parts_->user;
  // Only what differs from what the boxes and lists hold already, as a user would: every change
  // runs the whole chain once, and one that changes nothing would run it for the same results.
  for (auto [box, text] : {std::pair{s.EditR.get(), resistance}, {s.EditC.get(), capacitance}}) {
    platform::EditControl& edit = box->edit();
    if (edit.text() == text) continue;
    edit.setSelection(0, static_cast<int>(edit.text().size()));
    user.paste(edit, text);
  }
  for (auto [list, unit] :
       {std::pair{&s.UnitR->list(), resistanceUnit}, {&s.UnitC->list(), capacitanceUnit}}) {
    if (list->currentIndex() != unit) user.chooseItem(*list, unit);
  }
  user.settle();
  parts_->windows.clearMessageBoxes();  // nobody reads them; a long batch must not pile them up

  // A failed time constant stops the chain: the frequency formula did not run after it, and all
  // three labels still show older values.
  design::Results r;
  if (s.FormulaTau->ErrorKind() != ErrorNone) {
    AddError(*s.FormulaTau, r.errors);
    return r;
  }
  r.tau = s.ResultTau->Text();
  r.tau3 = s.Result95->Text();
  r.tauValue = s.FormulaTau->LastResult();
  r.tau3Value = s.Times3->Result();
  if (s.FormulaFreq->ErrorKind() != ErrorNone) {
    AddError(*s.FormulaFreq, r.errors);
  } else {
    r.frequency = s.ResultFreq->Text();
    r.frequencyValue = s.FormulaFreq->LastResult();
  }
  return r;
}

}  // namespace rcf
