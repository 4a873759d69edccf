// A picture as inline SVG markup for the page: frames, polylines, dots and texts, in the
// picture's own coordinates, scaled by the browser to fit the control.
#include "platform/web/WebSvg.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "platform/web/WebBridge.h"

namespace rcf::platform {

namespace {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Escaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string TextItem(const PictureText& t) {
  static const char* const anchors[] = {"start", "middle", "end"};
  static const char* const baselines[] = {"hanging", "central", "text-after-edge"};
  const std::string x = Number(t.at.x), y = Number(t.at.y);
  std::string out = "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + Number(t.size) +
                    "\" text-anchor=\"" + anchors[std::clamp(t.horizontal, 0, 2)] +
                    "\" dominant-baseline=\"" + baselines[std::clamp(t.vertical, 0, 2)] + "\"";
  if (t.bold) out += " font-weight=\"bold\"";
  if (t.turned) out += " transform=\"rotate(-90 " + x + " " + y + ")\"";
  return out + ">" + Escaped(t.utf8) + "</text>";
}

}  // namespace

std::string Svg(const Picture& p) {
  const std::string w = std::to_string(p.width), h = std::to_string(p.height);
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" "
      "viewBox=\"0 0 " +
      w + " " + h +
      "\" preserveAspectRatio=\"xMidYMid meet\" "
      "font-family=\"Liberation Sans, Arial, sans-serif\">";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + CssColor(p.background) + "\"/>";
  if (!p.message.empty()) {
    PictureText t;
    t.utf8 = p.message;
    t.at = {p.width / 2.0, p.height / 2.0};
    t.horizontal = 1;
    t.vertical = 1;
    return out + TextItem(t) + "</svg>";
  }
  for (const PictureItem& item : p.items) {
    if (const auto* f = std::get_if<PictureFrame>(&item)) {
      out += "<rect x=\"" + Number(f->x) + "\" y=\"" + Number(f->y) + "\" width=\"" + Number(f->w) +
             "\" height=\"" + Number(f->h) + "\" fill=\"none\" stroke=\"" + CssColor(f->color) +
             "\"/>";
    } else if (const auto* l = std::get_if<PictureLine>(&item)) {
      out += "<polyline fill=\"none\" stroke=\"" + CssColor(l->color) + "\" stroke-width=\"" +
             Number(l->width) + (l->dashed ? "\" stroke-dasharray=\"4 3" : "") + "\" points=\"";
      for (const PicturePoint& q : l->points) out += Number(q.x) + "," + Number(q.y) + " ";
      out += "\"/>";
    } else if (const auto* d = std::get_if<PictureDot>(&item)) {
      out += "<circle cx=\"" + Number(d->at.x) + "\" cy=\"" + Number(d->at.y) + "\" r=\"" +
             Number(d->radius) + "\" fill=\"" + CssColor(d->color) + "\"/>";
    } else if (const auto* t = std::get_if<PictureText>(&item)) {
      out += TextItem(*t);
    }
  }
  return out + "</svg>";
}

}  // namespace rcf::platform
