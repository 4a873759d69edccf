// A picture as an SVG document: shapes as SVG elements, texts as real <text> that can be
// searched, selected and read aloud. The files saved, the command-line tool's plots and the web
// page's canvas are all this text.
#pragma once

#include <string>

#include "platform/Picture.h"

namespace rcf::platform {

std::string SvgDocument(const Picture& picture);

}  // namespace rcf::platform
