// A figure as an SVG document: shapes as SVG elements, texts as real <text> that can be searched,
// selected and read aloud.
#pragma once

#include <string>

#include "design/Figure.h"

namespace rcf::design {

std::string SvgDocument(const Figure& figure);

}  // namespace rcf::design
