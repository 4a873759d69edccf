// Names for screen readers, given by the program beside the scheme: the boxes and lists after the
// captions beside them, each result with its caption and unit.
#pragma once

namespace rcf {

class RcFilterScheme;

// Each box is named by its row's caption, each unit list as that row's unit, and each result
// label is heard as "caption: value unit", kept up to date with the value.
void NameForScreenReaders(RcFilterScheme& scheme);

}  // namespace rcf
