// The DOM part of the Control interface that every element of the page shares, for the source
// files of the web window system that define its kinds of control.
#pragma once

#include <memory>
#include <string>

#include "platform/ControlCommon.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebInternals.h"

namespace rcf::platform {

// The table of WebTable.cpp, for the window system to make.
std::unique_ptr<TableControl> MakeWebTable(WebWindowSystem* system, WebWindow* window);

// The CSS font family of a font: its face, then faces that stand in for the Windows ones.
std::string CssFace(const Font& font);

// The DOM part of the Control interface; the state all backends keep is in ControlCommon.
template <class Interface>
class WebControl : public ControlCommon<Interface, WebNode> {
 public:
  using ControlCommon<Interface, WebNode>::ControlCommon;
  bool exists() const override { return this->alive_; }
  void destroy() override {
    if (this->alive_) this->die();
  }
  void setGeometry(const Rect& rect) override {
    if (!this->alive_) return;
    this->rect_ = rect;
    rcf_js_geometry(this->id_, rect.left, rect.top, rect.width, rect.height);
  }
  Rect geometry() const override { return this->alive_ ? this->rect_ : Rect{}; }
  void setVisible(bool visible) override {
    if (!this->alive_) return;
    this->visible_ = visible;
    rcf_js_visible(this->id_, visible);
  }
  bool visible() const override { return this->alive_ && this->visible_; }
  void setEnabled(bool enabled) override {
    if (!this->alive_) return;
    this->enabled_ = enabled;
    rcf_js_enabled(this->id_, enabled);
  }
  bool enabled() const override { return this->alive_ && this->enabled_; }
  void setBackground(Color color) override {
    if (this->alive_) rcf_js_style(this->id_, "background-color", CssColor(color).c_str());
  }
  void setFont(const Font& font) override {
    if (!this->alive_) return;
    this->font_ = font;
    rcf_js_font(this->id_, CssFace(font).c_str(), font.height, font.style,
                CssColor(font.color).c_str());
  }
  void setToolTip(std::string_view text) override {
    if (this->alive_) rcf_js_tooltip(this->id_, Page(text).c_str());
  }
  void setFocus() override { this->takeFocus(); }
  bool hasFocus() const override { return this->holdsFocus(); }
};

}  // namespace rcf::platform
