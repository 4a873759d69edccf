// Painting a picture with cairo onto an image surface and encoding its pixels as PNG in memory.
// cairo and zlib are loaded at the first PNG: the commands that never write one start without
// cairo, fontconfig, freetype, pixman and the rest of what they pull in.
#include <cairo.h>
#include <dlfcn.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "design/Png.h"

#ifndef RCF_CAIRO_LIBRARY
#define RCF_CAIRO_LIBRARY "libcairo.so.2"
#endif
#ifndef RCF_ZLIB_LIBRARY
#define RCF_ZLIB_LIBRARY "libz.so.1"
#endif

namespace rcf::design {

namespace {

using platform::Color;
using platform::Picture;

// Every function called, each through a pointer found in the loaded library; the headers give
// only the types.
// clang-format off
#define RCF_CAIRO_FUNCTIONS(X)                                                                   \
  X(cairo_image_surface_create) X(cairo_image_surface_get_data)                                 \
  X(cairo_image_surface_get_stride) X(cairo_surface_flush) X(cairo_surface_status)              \
  X(cairo_surface_destroy) X(cairo_create) X(cairo_destroy) X(cairo_status)                     \
  X(cairo_status_to_string) X(cairo_set_source_rgb) X(cairo_paint) X(cairo_set_line_width)      \
  X(cairo_set_line_join) X(cairo_set_dash) X(cairo_rectangle) X(cairo_move_to) X(cairo_line_to) \
  X(cairo_new_sub_path) X(cairo_arc) X(cairo_stroke) X(cairo_fill) X(cairo_save)                \
  X(cairo_restore) X(cairo_translate) X(cairo_rotate) X(cairo_select_font_face)                 \
  X(cairo_set_font_size) X(cairo_text_extents) X(cairo_show_text)
// clang-format on
#define RCF_ZLIB_FUNCTIONS(X) X(compress2) X(compressBound) X(crc32)

struct Libraries {
#define RCF_MEMBER(name) decltype(&::name) name = nullptr;
  RCF_CAIRO_FUNCTIONS(RCF_MEMBER)
  RCF_ZLIB_FUNCTIONS(RCF_MEMBER)
#undef RCF_MEMBER
  std::string problem;  // why they could not be loaded, or empty
};

template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Loaded once and kept for the life of the process: nothing of cairo's is ever unloaded while
// its caches may still be in use.
Libraries Load() {
  Libraries l;
  void* cairo = dlopen(RCF_CAIRO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  void* zlib = cairo != nullptr ? dlopen(RCF_ZLIB_LIBRARY, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (cairo == nullptr || zlib == nullptr) {
    const char* why = dlerror();
    l.problem = std::string("PNG needs cairo and zlib: ") + (why != nullptr ? why : "not found");
    return l;
  }
  bool found = true;
#define RCF_FIND_CAIRO(name) found = Find(cairo, #name, l.name) && found;
#define RCF_FIND_ZLIB(name) found = Find(zlib, #name, l.name) && found;
  RCF_CAIRO_FUNCTIONS(RCF_FIND_CAIRO)
  RCF_ZLIB_FUNCTIONS(RCF_FIND_ZLIB)
#undef RCF_FIND_CAIRO
#undef RCF_FIND_ZLIB
  if (!found) l.problem = "PNG needs cairo and zlib: a function is missing from them";
  return l;
}

const Libraries& Loaded() {
  static const Libraries libraries = Load();
  return libraries;
}

bool painted = false;  // whether cairo was loaded and its fonts used

void ReleaseCaches() {
  // Both are already loaded by then: RTLD_NOLOAD only finds them.
  void* cairo = dlopen(RCF_CAIRO_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (cairo != nullptr) {
    if (auto reset = reinterpret_cast<void (*)()>(dlsym(cairo, "cairo_debug_reset_static_data"))) {
      reset();
    }
  }
  if (fontconfig != nullptr) {
    if (auto fini = reinterpret_cast<void (*)()>(dlsym(fontconfig, "FcFini"))) fini();
  }
}

class Painter {
 public:
  Painter(const Libraries& l, cairo_t* cr) : l_(l), cr_(cr) {}

  void colour(Color c) const {
    l_.cairo_set_source_rgb(cr_, platform::RedOf(c) / 255.0, platform::GreenOf(c) / 255.0,
                            platform::BlueOf(c) / 255.0);
  }

  void operator()(const platform::PictureFrame& f) const {
    colour(f.color);
    l_.cairo_set_line_width(cr_, 1);
    l_.cairo_rectangle(cr_, f.x, f.y, f.w, f.h);
    l_.cairo_stroke(cr_);
  }

  void operator()(const platform::PictureLine& p) const {
    colour(p.color);
    l_.cairo_set_line_width(cr_, p.width);
    l_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    const double dash[] = {platform::DashLength, platform::DashGap};
    l_.cairo_set_dash(cr_, dash, p.dashed ? 2 : 0, 0);
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      (i == 0 ? l_.cairo_move_to : l_.cairo_line_to)(cr_, p.points[i].x, p.points[i].y);
    }
    l_.cairo_stroke(cr_);
    l_.cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void operator()(const platform::PictureArea& a) const {
    if (a.points.size() < 3) return;
    colour(a.color);
    for (std::size_t i = 0; i < a.points.size(); ++i) {
      (i == 0 ? l_.cairo_move_to : l_.cairo_line_to)(cr_, a.points[i].x, a.points[i].y);
    }
    l_.cairo_fill(cr_);  // closes the path
  }

  void operator()(const platform::PictureDot& m) const {
    colour(m.color);
    l_.cairo_new_sub_path(cr_);
    l_.cairo_arc(cr_, m.at.x, m.at.y, m.radius, 0, 2 * std::numbers::pi);
    l_.cairo_fill(cr_);
  }

  void operator()(const platform::PictureText& t) const {
    l_.cairo_save(cr_);
    colour(0);
    l_.cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                              t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    l_.cairo_set_font_size(cr_, t.size);
    cairo_text_extents_t e;
    l_.cairo_text_extents(cr_, t.utf8.c_str(), &e);
    l_.cairo_translate(cr_, t.at.x, t.at.y);
    if (t.turned) l_.cairo_rotate(cr_, -std::numbers::pi / 2);
    l_.cairo_move_to(cr_, -e.x_bearing - Share(t.horizontal) * e.width,
                     -e.y_bearing - Share(t.vertical) * e.height);
    l_.cairo_show_text(cr_, t.utf8.c_str());
    l_.cairo_restore(cr_);
  }

 private:
  const Libraries& l_;
  cairo_t* cr_;

  static double Share(int anchor) {
    return anchor == platform::AnchorMiddle ? 0.5 : anchor == platform::AnchorEnd ? 1 : 0;
  }
};

void PutBigEndian(std::string& out, std::uint32_t v) {
  const char bytes[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                        static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(bytes, 4);
}

void PutChunk(const Libraries& l, std::string& out, const char* kind, const unsigned char* body,
              std::size_t length) {
  PutBigEndian(out, static_cast<std::uint32_t>(length));
  const std::size_t start = out.size();
  out.append(kind, 4);
  out.append(reinterpret_cast<const char*>(body), length);
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
  PutBigEndian(out, static_cast<std::uint32_t>(l.crc32(0, typed, static_cast<uInt>(length + 4))));
}

// The surface's pixels as an 8-bit RGB PNG. Every row takes the "Sub" filter: on a plot's long
// runs of one colour it leaves mostly zeros, and choosing a filter per row (libpng's way) costs
// several times the deflating itself.
std::variant<std::string, PngFailure> Encoded(const Libraries& l, cairo_surface_t* surface,
                                              int width, int height) {
  l.cairo_surface_flush(surface);
  const unsigned char* data = l.cairo_image_surface_get_data(surface);
  const int stride = l.cairo_image_surface_get_stride(surface);
  const std::size_t row = 1 + 3 * static_cast<std::size_t>(width);
  std::string raw(row * static_cast<std::size_t>(height), '\0');
  for (int y = 0; y < height; ++y) {
    const unsigned char* in = data + static_cast<std::ptrdiff_t>(y) * stride;
    auto* out = reinterpret_cast<unsigned char*>(raw.data()) + row * static_cast<std::size_t>(y);
    *out++ = 1;  // Sub
    unsigned char left[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;  // 0x00RRGGBB in the machine's byte order
      std::memcpy(&pixel, in + 4 * x, 4);
      const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                    static_cast<unsigned char>(pixel >> 8),
                                    static_cast<unsigned char>(pixel)};
      for (int k = 0; k < 3; ++k) {
        *out++ = static_cast<unsigned char>(rgb[k] - left[k]);
        left[k] = rgb[k];
      }
    }
  }
  // zlib's level 2: on a plot about a third of the default level's time, for a file 30 % larger;
  // the levels from 4 up search far longer for matches and gain little on these filtered rows.
  constexpr int Level = 2;
  uLongf packedSize = l.compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (l.compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Level) != Z_OK) {
    return PngFailure{"could not compress the picture"};
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  unsigned char header[13] = {};
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
    header[4 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB; compression, filter method and interlace stay 0
  PutChunk(l, png, "IHDR", header, sizeof header);
  PutChunk(l, png, "IDAT", reinterpret_cast<const unsigned char*>(packed.data()), packedSize);
  PutChunk(l, png, "IEND", nullptr, 0);
  return png;
}

}  // namespace

void ReleasePngCachesAtExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit([] {
    if (painted) ReleaseCaches();
  });
}

// Asked when a save dialog opens, not at start-up: the libraries load then.
bool PngAvailable() { return Loaded().problem.empty(); }

std::variant<std::string, PngFailure> PngBytes(const Picture& picture) {
  const Libraries& l = Loaded();
  if (!l.problem.empty()) return PngFailure{l.problem};
  painted = true;
  cairo_surface_t* surface =
      l.cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  if (l.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    const std::string why = l.cairo_status_to_string(l.cairo_surface_status(surface));
    l.cairo_surface_destroy(surface);
    return PngFailure{why};
  }
  cairo_t* cr = l.cairo_create(surface);
  const Painter painter(l, cr);
  painter.colour(picture.background);
  l.cairo_paint(cr);
  for (const platform::PictureItem& item : picture.items) std::visit(painter, item);
  const cairo_status_t status = l.cairo_status(cr);
  l.cairo_destroy(cr);
  std::variant<std::string, PngFailure> result =
      status == CAIRO_STATUS_SUCCESS
          ? Encoded(l, surface, picture.width, picture.height)
          : std::variant<std::string, PngFailure>(PngFailure{l.cairo_status_to_string(status)});
  l.cairo_surface_destroy(surface);
  return result;
}

}  // namespace rcf::design
