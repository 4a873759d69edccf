// Writing a picture as SVG 1.1: one element per item, numbers with two decimals, texts escaped.
#include "platform/Svg.h"

#include <algorithm>
#include <cstdio>

namespace rcf::platform {

namespace {

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Colour(Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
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
        out += ch;
    }
  }
  return out;
}

// The baseline below a text's anchor point: a sans-serif face's capitals stand about 0.72 of the
// size above it, its descenders 0.21 below.
double BaselineShift(const PictureText& t) {
  switch (t.vertical) {
    case AnchorStart:
      return 0.75 * t.size;
    case AnchorMiddle:
      return 0.36 * t.size;
    default:
      return -0.21 * t.size;
  }
}

void Write(std::string& out, const PictureFrame& f) {
  out += "<rect x=\"" + Number(f.x) + "\" y=\"" + Number(f.y) + "\" width=\"" + Number(f.w) +
         "\" height=\"" + Number(f.h) + "\" fill=\"none\" stroke=\"" + Colour(f.color) + "\"/>\n";
}

void Write(std::string& out, const PictureLine& p) {
  out += "<polyline fill=\"none\" stroke=\"" + Colour(p.color) + "\" stroke-width=\"" +
         Number(p.width) + "\" stroke-linejoin=\"round\"";
  if (p.dashed) out += " stroke-dasharray=\"" + Number(DashLength) + " " + Number(DashGap) + "\"";
  out += " points=\"";
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    out += (i == 0 ? "" : " ") + Number(p.points[i].x) + "," + Number(p.points[i].y);
  }
  out += "\"/>\n";
}

void Write(std::string& out, const PictureArea& a) {
  out += "<polygon fill=\"" + Colour(a.color) + "\" stroke=\"none\" points=\"";
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    out += (i == 0 ? "" : " ") + Number(a.points[i].x) + "," + Number(a.points[i].y);
  }
  out += "\"/>\n";
}

void Write(std::string& out, const PictureDot& m) {
  out += "<circle cx=\"" + Number(m.at.x) + "\" cy=\"" + Number(m.at.y) + "\" r=\"" +
         Number(m.radius) + "\" fill=\"" + Colour(m.color) + "\"/>\n";
}

void Write(std::string& out, const PictureText& t) {
  static constexpr const char* Anchors[] = {"start", "middle", "end"};
  const double shift = BaselineShift(t);
  // A turned text's baseline runs upwards: its shift goes to the right.
  const double x = t.turned ? t.at.x + shift : t.at.x;
  const double y = t.turned ? t.at.y : t.at.y + shift;
  out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" + Number(t.size) +
         "\" text-anchor=\"" + Anchors[std::clamp(t.horizontal, 0, 2)] + "\"";
  if (t.bold) out += " font-weight=\"bold\"";
  if (t.turned) out += " transform=\"rotate(-90 " + Number(x) + " " + Number(y) + ")\"";
  out += ">" + Escaped(t.utf8) + "</text>\n";
}

}  // namespace

std::string SvgDocument(const Picture& picture) {
  const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      w + "px\" height=\"" + h + "px\" viewBox=\"0 0 " + w + " " + h +
      "\" font-family=\"sans-serif\">\n";
  out += "<title>" + Escaped(picture.title) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"" + Colour(picture.background) + "\"/>\n";
  if (!picture.message.empty()) {
    PictureText t;
    t.utf8 = picture.message;
    t.at = {picture.width / 2.0, picture.height / 2.0};
    t.size = 16;
    t.horizontal = t.vertical = AnchorMiddle;
    Write(out, t);
  } else {
    for (const PictureItem& item : picture.items) {
      std::visit([&](const auto& i) { Write(out, i); }, item);
    }
  }
  out += "</svg>\n";
  return out;
}

}  // namespace rcf::platform
