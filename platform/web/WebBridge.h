// The JavaScript bridge of the web window system, inside the backend only: the calls into the
// page's DOM side (WebDom.js and its companions, defined in WebBridge.cpp) and the edge where
// Windows-1251 texts and the program's colours become the page's.
#pragma once

#include <string>
#include <string_view>

#include "platform/WindowSystem.h"

extern "C" {
void rcf_js_create(int kind, int id, int windowId);
void rcf_js_remove(int id);
void rcf_js_geometry(int id, int l, int t, int w, int h);
void rcf_js_visible(int id, int on);
void rcf_js_enabled(int id, int on);
void rcf_js_style(int id, const char* property, const char* value);
void rcf_js_font(int id, const char* family, int height, int style, const char* color);
void rcf_js_class(int id, const char* name, int on);
void rcf_js_tooltip(int id, const char* text);
void rcf_js_name(int id, const char* text);
void rcf_js_focus(int id);
void rcf_js_value(int id, const char* text);
void rcf_js_select(int id, int start, int end);
int rcf_js_selection(int id, int which);
void rcf_js_field_flag(int id, const char* name, int value);
void rcf_js_items(int id, const char* joined, int count);
void rcf_js_static_text(int id, const char* text);
int rcf_js_measure(const char* face, int height, int style, const char* text, int what);
void rcf_js_caption(int id, const char* text, int isMain);
void rcf_js_status(int id, const char* texts, const char* edges, int visible);
void rcf_js_box(const char* caption, const char* text, int icon);
void rcf_js_dismiss_box(void);
void rcf_js_svg(int id, const char* markup);
void rcf_js_menu(int id, const char* joined, int count);
void rcf_js_copy(const char* text);
void rcf_js_save(const char* title, const char* name, const char* bytes, int size, const char* type,
                 const char* types);
void rcf_js_wake(void);
void rcf_js_timer(int id, int milliseconds, int on);
int rcf_js_screen(int which);
}

namespace rcf::platform {

// The page shows UTF-8; what cannot be shown in Windows-1251 arrives as '?'.
std::string Page(std::string_view cp1251);
std::string CssColor(Color color);

}  // namespace rcf::platform
