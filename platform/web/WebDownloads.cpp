// Saving from a page: the file goes into the program's memory and, once written, to the page's
// save dialog, which asks for its name and type and hands it to the browser as a download.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Cp1251.h"
#include "platform/web/WebInternals.h"

namespace rcf::platform {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string MediaType(std::string_view extension) {
  if (extension == "svg") return "image/svg+xml";
  if (extension == "png") return "image/png";
  return "application/octet-stream";
}

// The types the dialog can deliver, as "label U+001F extension" joined by U+001E: the written
// file's own, and PNG where that is an SVG, which the page draws itself. The request's other
// types cannot be offered: the program writes one file before the user chooses.
std::string OfferedTypes(const SaveFileRequest& request, const std::string& extension) {
  std::string label;
  for (const auto& [name, ext] : request.types) {
    if (Lower(ext) == extension) label = Page(name);
  }
  if (extension.empty()) label = Page("Файл"_cp);
  if (label.empty()) {
    for (char c : extension)
      label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  std::string joined = label + "\x1f" + extension;
  if (extension == "svg") joined += "\x1ePNG\x1fpng";
  return joined;
}

}  // namespace

std::string WebWindowSystem::askSavePath(const SaveFileRequest& request) {
  // A page cannot wait for an answer: the file goes into the program's own memory under the
  // suggested name and, once the program has written it, to the page's dialog.
  std::string name =
      request.suggestedName.empty() ? std::string("rcfilter") : request.suggestedName;
  if (name.find('.') == std::string::npos && !request.types.empty()) {
    name += "." + request.types.front().second;
  }
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : Lower(name.substr(dot + 1));
  std::string path = "/tmp/save" + std::to_string(++saves_) + "-" + name;
  post([path, name, extension, title = Page(request.title),
        types = OfferedTypes(request, extension)] {
    // C's streams: a C++ stream would bring the whole of libc++'s locales into the page.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return;  // nothing written: nothing to offer
    std::string bytes;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
    std::fclose(in);
    std::remove(path.c_str());
    rcf_js_save(title.c_str(), name.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                MediaType(extension).c_str(), types.c_str());
  });
  return path;
}

}  // namespace rcf::platform
