// Painting a figure with cairo onto an image surface and encoding it as PNG in memory.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <numbers>

#include "design/Png.h"

namespace rcf::design {

namespace {

// The divisor is 255.0 so that the division is done in floating point: 128 becomes about 0.502,
// where an integer division would give 0.
void Colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void Paint(cairo_t* cr, const Frame& f) {
  Colour(cr, f.colour);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, f.x, f.y, f.w, f.h);
  cairo_stroke(cr);
}

void Paint(cairo_t* cr, const Polyline& p) {
  Colour(cr, p.colour);
  cairo_set_line_width(cr, p.width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double dash[] = {6, 4};
  // A count of 0 switches dashing off, so a solid line ignores the pattern of 6 on, 4 off.
  cairo_set_dash(cr, dash, p.dashed ? 2 : 0, 0);
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    (i == 0 ? cairo_move_to : cairo_line_to)(cr, p.points[i].x, p.points[i].y);
  }
  cairo_stroke(cr);
  // The dash stays set in the context, and Frame's Paint sets none of its own: without this reset
  // a frame after a dashed line would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Paint(cairo_t* cr, const Marker& m) {
  Colour(cr, m.colour);
  // cairo_show_text leaves a current point that cairo_restore does not clear; without a new
  // sub-path the arc would be joined to it by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, m.at.x, m.at.y, m.radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

double Share(Anchor a) { return a == Anchor::Start ? 0 : a == Anchor::Middle ? 0.5 : 1; }

void Paint(cairo_t* cr, const TextRun& t) {
  cairo_save(cr);
  Colour(cr, Ink);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, t.utf8.c_str(), &e);
  cairo_translate(cr, t.at.x, t.at.y);
  // The origin already lies on the anchor, so the text turns about it; with y pointing down, the
  // negative angle makes it read upwards.
  if (t.vertical90) cairo_rotate(cr, -std::numbers::pi / 2);
  // Places the inked box, not the pen origin, against the anchor. With x_bearing 2, width 40 and
  // Middle, the pen starts at -22 and the ink spans -20 to 20.
  cairo_move_to(cr, -e.x_bearing - Share(t.horizontal) * e.width,
                -e.y_bearing - Share(t.vertical) * e.height);
  cairo_show_text(cr, t.utf8.c_str());
  cairo_restore(cr);
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::variant<std::string, PngFailure> PngBytes(const Figure& figure) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, figure.width, figure.height);
  cairo_t* cr = cairo_create(surface);
  Colour(cr, figure.background);
  cairo_paint(cr);
  for (const Item& item : figure.items) {
    std::visit([&](const auto& i) { Paint(cr, i); }, item);
  }
  cairo_destroy(cr);
  std::string bytes;
  // A surface that could not be created carries its error status through the calls above, and it
  // comes out here.
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &Append, &bytes);
  cairo_surface_destroy(surface);
  // cairo and fontconfig keep their font caches for the life of the process; let them go so
  // that a leak checker sees only what is ours.
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) return PngFailure{cairo_status_to_string(status)};
  return bytes;
}

}  // namespace rcf::design
