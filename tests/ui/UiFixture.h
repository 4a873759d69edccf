// What the element tests share: a main window set up as the calculator's, started on the backend
// the program runs against, and a recorder for the values elements fire.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Cp1251.h"
#include "runtime/Data.h"
#include "runtime/Link.h"
#include "tests/conformance/Backend.h"
#include "ui/MainForm.h"

namespace rcf::test {

// Every value fired at inValue, each with the rest of its chain.
struct Recorder {
  std::vector<std::vector<TData>> fired;
  void inValue(TData& d, std::uint16_t) {
    std::vector<TData> chain;
    for (const TData* v = &d; v != nullptr; v = v->Next) {
      chain.push_back(*v);
      chain.back().Next = nullptr;
    }
    fired.push_back(chain);
  }
  TLink link() { return MakeLink<&Recorder::inValue>(0, this); }
  // The reals fired, in order.
  std::vector<double> reals() const {
    std::vector<double> out;
    for (const auto& chain : fired) out.push_back(chain.front().RealValue);
    return out;
  }
};

// The main window as the calculator sets it, not yet started.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    ForgetScreenDpiForTests();
    form = std::make_unique<MainForm>();
    form->Width = 375;
    form->Height = 240;
    form->Color = platform::ColorButtonFace;
    MakeFont(form->Font, "MS Sans Serif", 8, 0, 0, 1);
    form->EdgeStyle = 1;
    form->Caption = ToCp1251("Калькулятор RC-фильтра");
    form->BorderStyle = 1;
    form->Icon = "ICON0";
    form->PlacementHandler = &CenterOnScreen;
    form->Init();
  }
  void TearDown() override {
    user().whileMessageBoxOpen(nullptr);
    form.reset();
    ResetDispatch();
  }

  // Start as the program starts, and wait until the window is in front.
  void start() {
    form->Start();
    ASSERT_TRUE(user().activate(form->window()));
  }

  static platform::UserInput& user() { return *TheBackend().user; }
  platform::Window* parent() { return &form->window(); }

  std::unique_ptr<MainForm> form;
};

}  // namespace rcf::test
