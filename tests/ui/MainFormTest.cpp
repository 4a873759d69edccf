// The main window with the calculator's controls: start, placement, fixed size, focus and Tab
// order, the close path, and what destruction leaves.
#include "ui/MainForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/DebugBox.h"
#include "platform/headless/HeadlessControls.h"
#include "tests/ui/UiFixture.h"
#include "ui/ComboBox.h"
#include "ui/EditBox.h"
#include "ui/Label.h"

namespace rcf::test {
namespace {

using platform::Key;

// The calculator's windowed elements, in its creation order.
class MainFormTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    editC = box(50);
    editR = box(20);
    unitC = list(50, ToCp1251("мкФ\r\nнФ\r\nпФ"));
    unitR = list(20, ToCp1251("Ом\r\nкОм\r\nМОм"));
    caption = std::make_unique<Label>(parent());
    caption->Left = 20;
    caption->Top = 20;
    MakeFont(caption->Font, "MS Sans Serif", 10, 0, 0, 1);
    caption->Caption = ToCp1251("Сопротивление резистора");
    caption->SetAutoSize(1);
    caption->SetAlignment(0);
    caption->Init();
    limits = std::make_unique<SizeLimiter>(parent());
    limits->MinWidth = limits->MaxWidth = 375;
    limits->MinHeight = limits->MaxHeight = 240;
    form->TabNavigation();
    parentWindow = parent();
  }
  void TearDown() override {
    // Reverse creation order, as the scheme destroys its elements.
    limits.reset();
    caption.reset();
    unitR.reset();
    unitC.reset();
    editR.reset();
    editC.reset();
    WindowFixture::TearDown();
  }

  std::unique_ptr<EditBox> box(int top) {
    auto b = std::make_unique<EditBox>(parent());
    b->Left = 210;
    b->Top = top;
    b->Width = 65;
    b->Height = 20;
    b->EdgeStyle = 0;
    b->Text = "1";
    b->Alignment = 1;
    b->Init();
    return b;
  }
  std::unique_ptr<ComboBox> list(int top, const std::string& strings) {
    auto l = std::make_unique<ComboBox>(parent());
    l->Left = 290;
    l->Top = top;
    l->Width = 55;
    l->Height = 21;
    l->Strings = strings;
    l->Editable = 1;
    l->DropDownCount = 3;
    l->Init();
    return l;
  }
  platform::Control* focused() { return form->window().focusedControl(); }
  const platform::Window* parentWindow = nullptr;

  std::unique_ptr<EditBox> editC, editR;
  std::unique_ptr<ComboBox> unitC, unitR;
  std::unique_ptr<Label> caption;
  std::unique_ptr<SizeLimiter> limits;
};

TEST_F(MainFormTest, StaysHiddenUntilStartThenShowsOnceWithDispatchOn) {
  Recorder started, shown;
  form->outStart = started.link();
  form->outShow = shown.link();
  EXPECT_FALSE(form->window().visible());
  EXPECT_FALSE(form->ShownOnce);
  EXPECT_EQ(form->window().title(), ToCp1251("Калькулятор RC-фильтра"));
  ASSERT_NE(AppWindow(), nullptr);
  EXPECT_TRUE(form->OwnsAppWindow);
  start();
  EXPECT_TRUE(Dispatch().Started);
  EXPECT_TRUE(form->window().visible());
  EXPECT_TRUE(form->ShownOnce);
  EXPECT_TRUE(AppWindow()->visible());
  EXPECT_EQ(started.fired.size(), 1u);
  EXPECT_EQ(shown.fired.size(), 1u);
}

TEST_F(MainFormTest, TheDebugBoxBelongsToTheMainWindow) {
  std::vector<const platform::Window*> owners;
  user().whileMessageBoxOpen(
      [&](const platform::MessageBoxRequest& box) { owners.push_back(box.owner); });
  start();
  ShowDebugText("1:19");
  form.reset();
  ShowDebugText("1:19");
  EXPECT_EQ(owners, (std::vector<const platform::Window*>{parentWindow, nullptr}));
}

TEST_F(MainFormTest, OpensCentredOnThePrimaryScreen) {
  platform::HeadlessWindowSystem* headless = TheBackend().headless;
  if (headless == nullptr) {
    const platform::Size screen = TheBackend().system->screenSize();
    start();
    EXPECT_EQ(form->window().geometry(),
              (platform::Rect{(screen.width - 375) / 2, (screen.height - 240) / 2, 375, 240}));
    return;
  }
  struct Case {
    platform::Size screen;
    platform::Rect at;
  };
  const Case cases[] = {{{1024, 768}, {324, 264, 375, 240}},
                        {{1920, 1080}, {772, 420, 375, 240}},
                        {{375, 240}, {0, 0, 375, 240}},
                        {{300, 200}, {-37, -20, 375, 240}}};
  for (const Case& c : cases) {
    headless->setScreenSize(c.screen);
    CenterOnScreen(*form, 0);
    EXPECT_EQ(form->window().geometry(), c.at);
    EXPECT_EQ(form->Left, c.at.left);
    EXPECT_EQ(form->Top, c.at.top);
  }
  headless->setScreenSize({1920, 1080});
  form->window().setGeometry({0, 0, 375, 240});
  start();  // the first show centres again
  EXPECT_EQ(form->window().geometry(), (platform::Rect{772, 420, 375, 240}));
  CenterOnScreen(*form, 1);  // closing places nothing
  EXPECT_EQ(form->window().geometry(), (platform::Rect{772, 420, 375, 240}));
  headless->setScreenSize({1024, 768});
}

TEST_F(MainFormTest, KeepsItsSizeWithAMinimiseButtonAndNoMaximise) {
  start();
  const platform::FrameStyle frame = form->window().frameStyle();
  EXPECT_TRUE(frame.minimiseButton);
  EXPECT_FALSE(frame.maximiseButton);
  EXPECT_FALSE(frame.sizable);
  user().dragSize(form->window(), {600, 500});
  EXPECT_EQ(form->window().geometry().width, 375);
  EXPECT_EQ(form->window().geometry().height, 240);
}

TEST_F(MainFormTest, TheSizeLimiterAnswersWithItsLimits) {
  form->window().setFrameStyle({});
  limits->MinWidth = 300;
  limits->MaxHeight = 260;
  limits->MaxWidth = 0;  // the system's own value
  start();
  user().dragSize(form->window(), {200, 400});
  EXPECT_EQ(form->window().geometry().width, 300);
  EXPECT_EQ(form->window().geometry().height, 260);
  limits->Active = 0;
  form->window().setGeometry({10, 10, 200, 200});
  EXPECT_EQ(form->window().geometry().width, 200);
}

TEST_F(MainFormTest, TheFirstTabStopHasTheFocusUntilSetFocusMovesIt) {
  EXPECT_EQ(form->LastFocused, editC->Control.get());
  start();
  EXPECT_EQ(focused(), editC->Control.get());
  TData ignored;
  editR->inSetFocus(ignored, 2);
  EXPECT_EQ(form->LastFocused, editR->Control.get());
  EXPECT_TRUE(editR->Control->hasFocus());
}

// The focus comes back to the control that had it when the window lost the activation, not to
// the one last named by inSetFocus.
TEST_F(MainFormTest, ReactivationGivesTheFocusBackToWhereItWas) {
  start();
  TData ignored;
  editR->inSetFocus(ignored, 2);
  user().pressKey(*focused(), Key::Tab);
  ASSERT_EQ(focused(), unitC->Control.get());
  auto other = TheBackend().system->createWindow(AppWindow());
  other->setGeometry({0, 0, 200, 100});
  other->setVisible(true);
  ASSERT_TRUE(user().activate(*other));
  EXPECT_FALSE(form->window().active());
  ASSERT_TRUE(user().activate(form->window()));
  EXPECT_EQ(focused(), unitC->Control.get());
  EXPECT_TRUE(unitC->Control->hasFocus());
  other.reset();
}

// A box that opens in the middle of typing takes the activation; once it is dismissed the next
// keys go on into the same box.
struct BoxOnFirstChange {
  int changes = 0;
  void inValue(TData&, std::uint16_t) {
    if (++changes != 1) return;
    platform::MessageBoxRequest box;
    box.caption = "String-Debug";
    box.text = "1";
    platform::Current().showMessageBox(box);
  }
};

TEST_F(MainFormTest, KeysTypedAfterAnErrorBoxGoIntoTheBoxThatHadTheFocus) {
  BoxOnFirstChange opener;
  editC->outChange = MakeLink<&BoxOnFirstChange::inValue>(0, &opener);
  start();
  TData ignored;
  editR->inSetFocus(ignored, 2);
  user().pressKey(*focused(), Key::Tab, platform::ShiftModifier);
  ASSERT_EQ(focused(), editC->Control.get());
  user().typeText(*focused(), "0");  // over the selected "1": the box opens
  user().settle();
  ASSERT_EQ(opener.changes, 1);
  ASSERT_TRUE(user().activate(form->window()));
  for (const char key : std::string(".47")) user().typeText(*focused(), std::string(1, key));
  EXPECT_EQ(editC->edit().text(), "0.47");
  EXPECT_EQ(editR->edit().text(), "1");
}

TEST_F(MainFormTest, TabVisitsTheListsAndBoxesInCreationOrder) {
  start();
  TData ignored;
  editR->inSetFocus(ignored, 2);
  std::vector<platform::Control*> visited;
  for (int i = 0; i < 4; ++i) {
    user().pressKey(*focused(), Key::Tab);
    visited.push_back(focused());
  }
  EXPECT_EQ(visited, (std::vector<platform::Control*>{unitC->Control.get(), unitR->Control.get(),
                                                      editC->Control.get(), editR->Control.get()}));
  visited.clear();
  for (int i = 0; i < 4; ++i) {
    user().pressKey(*focused(), Key::Tab, platform::ShiftModifier);
    visited.push_back(focused());
  }
  EXPECT_EQ(visited, (std::vector<platform::Control*>{editC->Control.get(), unitR->Control.get(),
                                                      unitC->Control.get(), editR->Control.get()}));
}

TEST_F(MainFormTest, ClosingEndsTheLoopAndDestroysEveryControl) {
  Recorder closed;
  form->outClose = closed.link();
  start();
  std::unique_ptr<platform::Timer> timer;
  timer = TheBackend().system->createTimer([&] {
    timer->setEnabled(false);  // once: the click runs the loop, where the next tick would come
    user().clickClose(form->window());
  });
  timer->setInterval(10);
  timer->setEnabled(true);
  RunMessageLoop();
  timer.reset();
  EXPECT_EQ(closed.fired.size(), 1u);
  EXPECT_EQ(AppWindow(), nullptr);
  EXPECT_TRUE(form->ControlGone);
  EXPECT_TRUE(editC->ControlGone);
  EXPECT_TRUE(unitR->ControlGone);
  EXPECT_TRUE(caption->ControlGone);
  EXPECT_EQ(form->LastFocused, nullptr);
  // Reading a box whose control has gone answers null and touches nothing.
  TData d;
  MakeInt(d, 3);
  editC->varText(d, 0);
  EXPECT_TRUE(IsNull(d));
}

// A variable point that answers a fixed integer.
struct Answer {
  std::int32_t value = 1;
  void varValue(TData& d, std::uint16_t) { MakeInt(d, value); }
};

TEST_F(MainFormTest, ANonZeroCloseAnswerKeepsTheWindowOpen) {
  Answer keepOpen;
  form->getCanClose = MakeLink<&Answer::varValue>(0, &keepOpen);
  Recorder closed;
  form->outClose = closed.link();
  start();
  user().clickClose(form->window());
  EXPECT_TRUE(form->window().visible());
  EXPECT_TRUE(closed.fired.empty());
  keepOpen.value = 0;
  user().clickClose(form->window());
  EXPECT_FALSE(form->window().visible());
  EXPECT_EQ(closed.fired.size(), 1u);
}

TEST_F(MainFormTest, ElementsDestroyedFirstTakeTheirControlsWithThem) {
  start();
  platform::Control* control = editC->Control.get();
  editC.reset();
  EXPECT_NE(focused(), control);
  EXPECT_NE(form->LastFocused, control);
  caption->Hint = "hint";
  caption->SetupHint();
  EXPECT_EQ(HintManager::Shared().Count(), 1u);
  caption.reset();
  EXPECT_EQ(HintManager::Shared().Count(), 0u);
}

}  // namespace
}  // namespace rcf::test
