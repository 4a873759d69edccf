// The calculator's names for screen readers, taken from the captions and unit names it shows.
#include "app/rcfilter/SpokenNames.h"

#include <string>

#include "platform/Cp1251.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

void NameForScreenReaders(RcFilterScheme& s) {
  // Without these, a reader announces two nameless edit boxes and three bare numbers.
  const auto unitOf = [](const Label& caption) {
    return caption.Text() + std::string(", единица"_cp);
  };
  s.EditR->Control->setAccessibleName(s.CaptionR->Text());
  s.EditC->Control->setAccessibleName(s.CaptionC->Text());
  s.UnitR->Control->setAccessibleName(unitOf(*s.CaptionR));
  s.UnitC->Control->setAccessibleName(unitOf(*s.CaptionC));
  const auto frame = [](Label& result, const Label& caption, const Label& unit) {
    result.SetSpokenFrame(caption.Text() + ": ", " " + unit.Text());
  };
  frame(*s.ResultTau, *s.Caption63, *s.UnitSec63);
  frame(*s.Result95, *s.Caption95, *s.UnitSec95);
  frame(*s.ResultFreq, *s.CaptionFreq, *s.UnitHz);
}

}  // namespace rcf
