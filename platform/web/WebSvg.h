// The web backend's picture writer: a picture as inline SVG for the page.
#pragma once

#include <string>

#include "platform/Picture.h"

namespace rcf::platform {

// The picture scaled to fit its control and centred, as SVG.
std::string Svg(const Picture& p);

}  // namespace rcf::platform
