// The JavaScript bridge: the DOM side's functions as the program calls them, and the page's
// entries into the program, which reach the current web window system.
#include "platform/web/WebBridge.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "platform/Cp1251.h"
#include "platform/web/WebWindowSystem.h"

// The DOM side, in WebDom.js and, for the tool windows' controls, WebCanvas.js, WebTable.js and
// WebSave.js.
// clang-format off
EM_JS(void, rcf_js_create, (int kind, int id, int windowId), {
  const dom = Module['rcfDom'];
  if (kind === 0) dom.createWindow(id, windowId !== 0);
  else if (kind === 1) dom.createEdit(id, windowId);
  else if (kind === 2) dom.createCombo(id, windowId, true);
  else if (kind === 3) dom.createCombo(id, windowId, false);
  else if (kind === 5) Module['rcfCanvas'].create(id, windowId);
  else if (kind === 6) dom.createButton(id, windowId);
  else if (kind === 7) Module['rcfTable'].create(id, windowId);
  else dom.createStatic(id, windowId);
});
EM_JS(void, rcf_js_remove, (int id), { Module['rcfDom'].remove(id); });
EM_JS(void, rcf_js_geometry, (int id, int l, int t, int w, int h), {
  Module['rcfDom'].geometry(id, l, t, w, h);
});
EM_JS(void, rcf_js_visible, (int id, int on), { Module['rcfDom'].setVisible(id, on !== 0); });
EM_JS(void, rcf_js_enabled, (int id, int on), { Module['rcfDom'].setEnabled(id, on !== 0); });
EM_JS(void, rcf_js_style, (int id, const char* property, const char* value), {
  Module['rcfDom'].style(id, UTF8ToString(property), UTF8ToString(value));
});
EM_JS(void, rcf_js_font, (int id, const char* family, int height, int style, const char* color), {
  Module['rcfDom'].setFont(id, UTF8ToString(family), height, style, UTF8ToString(color));
});
EM_JS(void, rcf_js_class, (int id, const char* name, int on), {
  Module['rcfDom'].setClass(id, UTF8ToString(name), on !== 0);
});
EM_JS(void, rcf_js_tooltip, (int id, const char* text), {
  Module['rcfDom'].setTitleAttribute(id, UTF8ToString(text));
});
EM_JS(void, rcf_js_name, (int id, const char* text), {
  Module['rcfDom'].setName(id, UTF8ToString(text));
});
EM_JS(void, rcf_js_focus, (int id), { Module['rcfDom'].focus(id); });
EM_JS(void, rcf_js_value, (int id, const char* text), {
  Module['rcfDom'].setValue(id, UTF8ToString(text));
});
EM_JS(void, rcf_js_select, (int id, int start, int end), {
  Module['rcfDom'].setSelection(id, start, end);
});
EM_JS(int, rcf_js_selection, (int id, int which), {
  return Module['rcfDom'].selection(id, which);
});
EM_JS(void, rcf_js_field_flag, (int id, const char* name, int value), {
  Module['rcfDom'].setFieldFlag(id, UTF8ToString(name), value);
});
EM_JS(void, rcf_js_items, (int id, const char* joined, int count), {
  Module['rcfDom'].setItems(id, UTF8ToString(joined), count);
});
EM_JS(void, rcf_js_static_text, (int id, const char* text), {
  Module['rcfDom'].setStaticText(id, UTF8ToString(text));
});
EM_JS(int, rcf_js_measure, (const char* face, int height, int style, const char* text, int what), {
  return Module['rcfDom'].measure(UTF8ToString(face), height, style, UTF8ToString(text), what);
});
EM_JS(void, rcf_js_caption, (int id, const char* text, int isMain), {
  Module['rcfDom'].setCaption(id, UTF8ToString(text), isMain !== 0);
});
EM_JS(void, rcf_js_status, (int id, const char* texts, const char* edges, int visible), {
  Module['rcfDom'].setStatus(id, UTF8ToString(texts), UTF8ToString(edges), visible !== 0);
});
EM_JS(void, rcf_js_box, (const char* caption, const char* text, int icon), {
  Module['rcfDom'].showBox(UTF8ToString(caption), UTF8ToString(text), icon);
});
EM_JS(void, rcf_js_dismiss_box, (), { Module['rcfDom'].dismissBox(); });
EM_JS(void, rcf_js_svg, (int id, const char* markup), {
  Module['rcfCanvas'].setSvg(id, UTF8ToString(markup));
});
EM_JS(void, rcf_js_menu, (int id, const char* joined, int count), {
  Module['rcfDom'].setMenu(id, UTF8ToString(joined), count);
});
EM_JS(void, rcf_js_copy, (const char* text), { Module['rcfDom'].copyText(UTF8ToString(text)); });
EM_JS(void, rcf_js_save, (const char* title, const char* name, const char* bytes, int size,
                         const char* type, const char* types), {
  Module['rcfSave'].ask(UTF8ToString(title), UTF8ToString(name), HEAPU8.slice(bytes, bytes + size),
                        UTF8ToString(type), UTF8ToString(types));
});
EM_JS(void, rcf_js_wake, (), { Module['rcfDom'].wake(); });
EM_JS(void, rcf_js_timer, (int id, int milliseconds, int on), {
  Module['rcfDom'].setTimer(id, milliseconds, on !== 0);
});
EM_JS(int, rcf_js_screen, (int which), {
  return which === 0 ? (window.innerWidth || 1024) : (window.innerHeight || 768);
});
// clang-format on

namespace rcf::platform {

std::string Page(std::string_view cp1251) { return ToUtf8(cp1251); }

std::string CssColor(Color color) {
  if ((color & SystemColorBit) != 0) {
    return (color & 0xFFu) == 5 ? "Field" : "ButtonFace";
  }
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFFu, (color >> 8) & 0xFFu,
                (color >> 16) & 0xFFu);
  return text;
}

}  // namespace rcf::platform

namespace {
rcf::platform::WebWindowSystem* EventTarget() {
  return rcf::platform::HasCurrent()
             ? dynamic_cast<rcf::platform::WebWindowSystem*>(&rcf::platform::Current())
             : nullptr;
}
}  // namespace

// The page's entries into the program.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rcf_web_event(int id, int kind, const char* utf8, int a, int b) {
  if (auto* system = EventTarget()) system->event(id, kind, utf8 != nullptr ? utf8 : "", a, b);
}

EMSCRIPTEN_KEEPALIVE void rcf_web_timer(int id) {
  if (auto* system = EventTarget()) system->tick(id);
}

EMSCRIPTEN_KEEPALIVE void rcf_web_flush() {
  if (auto* system = EventTarget()) system->processPosted();
}

}  // extern "C"
