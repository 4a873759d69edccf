// RcFilterScheme: the calculator. Its constructor creates every element of the window, sets its
// properties, joins the links and builds the two unit sub-schemes; its destructor takes them down
// in reverse. All behaviour follows from these settings and links.
#pragma once

#include <memory>

#include "formula/Formula.h"
#include "runtime/Arithmetic.h"
#include "runtime/Constant.h"
#include "runtime/Converter.h"
#include "runtime/Hub.h"
#include "runtime/SubScheme.h"
#include "runtime/Timer.h"
#include "ui/ComboBox.h"
#include "ui/EditBox.h"
#include "ui/Label.h"
#include "ui/MainForm.h"
#include "ui/StatusBar.h"

namespace rcf {

class RcFilterScheme {
 public:
  RcFilterScheme();
  ~RcFilterScheme();
  RcFilterScheme(const RcFilterScheme&) = delete;
  RcFilterScheme& operator=(const RcFilterScheme&) = delete;

  // In creation order.
  std::unique_ptr<MainForm> MainWindow;
  std::unique_ptr<EditBox> EditC;
  std::unique_ptr<EditBox> EditR;
  std::unique_ptr<ComboBox> UnitC;
  std::unique_ptr<ComboBox> UnitR;
  std::unique_ptr<Label> UnitSec63;
  std::unique_ptr<Label> CaptionFreq;
  std::unique_ptr<Label> UnitSec95;
  std::unique_ptr<Label> UnitHz;
  std::unique_ptr<Label> Caption95;
  std::unique_ptr<Label> Caption63;
  std::unique_ptr<Label> CaptionC;
  std::unique_ptr<Label> CaptionR;
  std::unique_ptr<SizeLimiter> SizeLimits;
  std::unique_ptr<Formula> FormulaTau;
  std::unique_ptr<Hub> HubR;
  std::unique_ptr<Hub> HubC;
  std::unique_ptr<Timer> StartTimer;
  std::unique_ptr<Arithmetic> Times3;
  std::unique_ptr<Constant> SelectKOhm;
  std::unique_ptr<SubSchemeHolder> FactorR;
  std::unique_ptr<SubSchemeHolder> DivisorC;
  std::unique_ptr<Formula> FormulaFreq;
  std::unique_ptr<Hub> HubTau;
  std::unique_ptr<Constant> SelectMicroF;
  std::unique_ptr<Hub> HubStart;
  std::unique_ptr<StatusBar> StatusLine;
  std::unique_ptr<Label> ResultTau;
  std::unique_ptr<Label> Result95;
  std::unique_ptr<Label> ResultFreq;
  std::unique_ptr<Converter> FreqText;
};

// The main scheme of the session in force: set by the constructor on entry, cleared by the
// destructor, or by the constructor when it fails; the entry point records it again afterwards.
RcFilterScheme*& MainScheme();

}  // namespace rcf
