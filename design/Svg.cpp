// Writing a figure as SVG 1.1: one element per item, numbers with two decimals, texts escaped.
#include "design/Svg.h"

#include <cstdio>

namespace rcf::design {

namespace {

// Two decimals at most, without trailing zeros: 12.5 gives "12.5" and 3 gives "3". The point that
// "%.2f" writes stops the trimming, so 100 stays "100". A tiny negative such as -0.001 shrinks to
// "-0" and is written as "0".
std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Colour(Rgb c) {
  // Exactly "#", six hex digits and the terminating zero, which holds as long as each component is
  // within 0 to 255.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they match none of the
        // cases and pass through whole.
        out += ch;
    }
  }
  return out;
}

// The baseline below a text's anchor point: a sans-serif face's capitals stand about 0.72 of the
// size above it, its descenders 0.21 below.
double BaselineShift(const TextRun& t) {
  // SVG places text by its baseline. For size 12, Start moves the baseline 9 down so that the text
  // hangs below the point, Middle moves it 4.32 down, half the height of the capitals, and End
  // lifts it 2.52 so that the descenders end at the point.
  switch (t.vertical) {
    case Anchor::Start:
      return 0.75 * t.size;
    case Anchor::Middle:
      return 0.36 * t.size;
    case Anchor::End:
      return -0.21 * t.size;
  }
  return 0;
}

void Write(std::string& out, const Frame& f) {
  out += "<rect x=\"" + Number(f.x) + "\" y=\"" + Number(f.y) + "\" width=\"" + Number(f.w) +
         "\" height=\"" + Number(f.h) + "\" fill=\"none\" stroke=\"" + Colour(f.colour) + "\"/>\n";
}

void Write(std::string& out, const Polyline& p) {
  out += "<polyline fill=\"none\" stroke=\"" + Colour(p.colour) + "\" stroke-width=\"" +
         Number(p.width) + "\" stroke-linejoin=\"round\"";
  if (p.dashed) out += " stroke-dasharray=\"6 4\"";
  out += " points=\"";
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    out += (i == 0 ? "" : " ") + Number(p.points[i].x) + "," + Number(p.points[i].y);
  }
  out += "\"/>\n";
}

void Write(std::string& out, const Marker& m) {
  out += "<circle cx=\"" + Number(m.at.x) + "\" cy=\"" + Number(m.at.y) + "\" r=\"" +
         Number(m.radius) + "\" fill=\"" + Colour(m.colour) + "\"/>\n";
}

void Write(std::string& out, const TextRun& t) {
  // Indexed by the numeric value of Anchor, so Start, Middle and End must keep the values 0, 1 and
  // 2.
  static constexpr const char* Anchors[] = {"start", "middle", "end"};
  const double shift = BaselineShift(t);
  // A turned text's baseline runs upwards: its shift goes to the right.
  const double x = t.vertical90 ? t.at.x + shift : t.at.x;
  const double y = t.vertical90 ? t.at.y : t.at.y + shift;
  out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" + Number(t.size) +
         "\" text-anchor=\"" + Anchors[static_cast<int>(t.horizontal)] + "\"";
  if (t.bold) out += " font-weight=\"bold\"";
  // The rotation is about the shifted point itself, which therefore stays in place. A Start text
  // of size 12 at (20, 100) is written at x 29, y 100 and turned about (29, 100).
  if (t.vertical90) out += " transform=\"rotate(-90 " + Number(x) + " " + Number(y) + ")\"";
  out += ">" + Escaped(t.utf8) + "</text>\n";
}

}  // namespace

std::string SvgDocument(const Figure& figure) {
  const std::string w = std::to_string(figure.width), h = std::to_string(figure.height);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      w + "px\" height=\"" + h + "px\" viewBox=\"0 0 " + w + " " + h +
      "\" font-family=\"sans-serif\">\n";
  out += "<title>" + Escaped(figure.title) + "</title>\n";
  // SVG paints in document order, so the background has to come before the items or it would cover
  // them.
  out += "<rect width=\"100%\" height=\"100%\" fill=\"" + Colour(figure.background) + "\"/>\n";
  for (const Item& item : figure.items) {
    // The overload is picked by the item's type: a new alternative in Item needs a Write here and
    // a Paint in the cairo painter, or neither file compiles.
    std::visit([&](const auto& i) { Write(out, i); }, item);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace rcf::design
