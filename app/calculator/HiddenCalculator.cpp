// The hidden calculator keeps a session of its own — window system, dispatch, application window,
// forms, tooltips — and puts it in force only while it works, so that a calculator running on the
// screen never notices it.
#include "app/calculator/HiddenCalculator.h"

#include <string>
#include <tuple>
#include <vector>

#include "formula/Formula.h"
#include "platform/Cp1251.h"
#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"
#include "scheme/RcFilterScheme.h"
#include "ui/Session.h"

namespace rcf {

// The session is made after the window system and goes before it: it points at the system.
struct HiddenCalculator::Parts {
  platform::HeadlessWindowSystem windows;
  platform::HeadlessUserInput user{windows};
  Session session{windows};
  std::unique_ptr<RcFilterScheme> scheme;
};

namespace {

// The error box text of a formula whose last evaluation failed, as the window shows it.
void AddError(const Formula& formula, std::vector<std::string>& errors) {
  if (formula.ErrorKind() == ErrorNone) return;
  errors.push_back(ErrorMessage(formula.ErrorKind(), formula.ErrorPositionText()));
}

}  // namespace

HiddenCalculator::HiddenCalculator() : parts_(std::make_unique<Parts>()) {
  // A new session's dispatch is inert: events raised while the scheme is built reach nobody.
  SessionScope use(parts_->session);
  parts_->scheme = std::make_unique<RcFilterScheme>();
  parts_->scheme->MainWindow->Start();
  parts_->user.wait(10);  // the start-up timer's tick selects the default units
}

HiddenCalculator::~HiddenCalculator() {
  SessionScope use(parts_->session);
  parts_->scheme.reset();
}

design::Results HiddenCalculator::Compute(std::string_view resistance, int resistanceUnit,
                                          std::string_view capacitance, int capacitanceUnit) {
  SessionScope use(parts_->session);
  RcFilterScheme& s = *parts_->scheme;
  platform::UserInput& user = parts_->user;
  design::Results r;
  // Only what differs from what the boxes and lists hold already, as a user would: every change
  // runs the whole chain once, and one that changes nothing would run it for the same results.
  // What the boxes and lists do not take leaves them as they were, and with them the results of
  // the previous pair: those must not be answered for this one.
  static constexpr auto resistanceName = "сопротивления"_cp;
  static constexpr auto capacitanceName = "ёмкости"_cp;
  const std::string_view ofR = resistanceName, ofC = capacitanceName;
  for (auto [box, text, of] :
       {std::tuple{s.EditR.get(), resistance, ofR}, {s.EditC.get(), capacitance, ofC}}) {
    platform::EditControl& edit = box->edit();
    if (edit.text() == text) continue;
    edit.setSelection(0, static_cast<int>(edit.text().size()));
    user.paste(edit, text);
    if (edit.text() != text) {
      r.errors.push_back(std::string("Поле "_cp) + std::string(of) +
                         std::string(" не приняло «"_cp) + std::string(text) + std::string("»"_cp));
    }
  }
  for (auto [list, index, of] : {std::tuple{&s.UnitR->list(), resistanceUnit, ofR},
                                 {&s.UnitC->list(), capacitanceUnit, ofC}}) {
    if (list->currentIndex() != index) user.chooseItem(*list, index);
    if (list->currentIndex() != index) {
      r.errors.push_back(std::string("В списке единиц "_cp) + std::string(of) +
                         std::string(" нет пункта "_cp) + std::to_string(index));
    }
  }
  user.settle();
  parts_->windows.clearMessageBoxes();  // nobody reads them; a long batch must not pile them up
  if (r.failed()) return r;

  // A failed time constant stops the chain: the frequency formula did not run after it, and all
  // three labels still show older values.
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
