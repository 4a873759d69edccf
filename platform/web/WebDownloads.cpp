// Saving from a page: the file goes into the program's memory and, once written, to the browser
// as a download.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/web/WebInternals.h"

namespace rcf::platform {

namespace {

std::string MediaType(std::string_view name) {
  if (name.ends_with(".svg")) return "image/svg+xml";
  if (name.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

}  // namespace

std::string WebWindowSystem::askSavePath(const SaveFileRequest& request) {
  // A page cannot wait for an answer: the file goes into the program's own memory under the
  // suggested name and, once the program has written it, to the browser as a download, where the
  // browser's own download handling asks or tells the user where it goes.
  std::string name =
      request.suggestedName.empty() ? std::string("rcfilter") : request.suggestedName;
  if (name.find('.') == std::string::npos && !request.types.empty()) {
    name += "." + request.types.front().second;
  }
  std::string path = "/tmp/save" + std::to_string(++saves_) + "-" + name;
  post([path, name] {
    // C's streams: a C++ stream would bring the whole of libc++'s locales into the page.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return;  // nothing written: nothing to offer
    std::string bytes;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
    std::fclose(in);
    std::remove(path.c_str());
    rcf_js_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                    MediaType(name).c_str());
  });
  return path;
}

}  // namespace rcf::platform
