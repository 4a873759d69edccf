// The common properties of windowed elements as Init applies them, and the focus point.
#include "ui/WindowElement.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessControls.h"
#include "tests/ui/UiFixture.h"
#include "ui/EditBox.h"
#include "ui/Label.h"

namespace rcf::test {
namespace {

class WindowElementTest : public WindowFixture {};

TEST_F(WindowElementTest, InitAppliesPositionEdgeStateAndTabOrder) {
  struct Case {
    std::uint8_t edgeStyle;
    std::int32_t tabOrder;
    std::uint8_t visible;
    std::uint8_t enabled;
    bool sunken;
    bool tabStop;
  };
  // Tab order 5 sets the number, 0 keeps the number the control was made with but stays a tab
  // stop, and -1 keeps the number and takes the tab stop away.
  const Case cases[] = {
      {0, 0, 1, 1, true, true},
      {1, 5, 0, 1, false, true},
      {2, -1, 1, 0, false, false},  // 2 leaves the edge as the control was made: none
  };
  for (const Case& c : cases) {
    EditBox box(parent());
    box.Left = 210;
    box.Top = 50;
    box.Width = 65;
    box.Height = 20;
    box.EdgeStyle = c.edgeStyle;
    box.TabOrder = c.tabOrder;
    box.Visible = c.visible;
    box.Enabled = c.enabled;
    // Read before Init, which may replace the number. An EditBox has its control from the
    // constructor on, so there is one to ask.
    const int createdAs = box.Control->tabNumber();
    box.Init();
    platform::Control& control = *box.Control;
    EXPECT_EQ(control.geometry(), (platform::Rect{210, 50, 65, 20}));
    EXPECT_EQ(control.sunkenEdge(), c.sunken);
    EXPECT_EQ(control.tabStop(), c.tabStop);
    EXPECT_EQ(control.tabNumber(), c.tabOrder > 0 ? c.tabOrder : createdAs);
    EXPECT_EQ(control.visible(), c.visible == 1);
    EXPECT_EQ(control.enabled(), c.enabled == 1);
  }
}

// Init is not called: the colour and font the fixture gave the window must be in the label's
// fields straight after construction.
TEST_F(WindowElementTest, AChildTakesTheWindowsColourAndFontUntilItGetsItsOwn) {
  Label label(parent());
  EXPECT_EQ(label.Color, form->Color);
  EXPECT_EQ(label.Font.Name, "MS Sans Serif");
  EXPECT_EQ(label.Font.Size, 8);
}

TEST_F(WindowElementTest, TheFontHeightFollowsTheScreensPixelsPerInch) {
  platform::HeadlessWindowSystem* headless = TheBackend().headless;
  if (headless == nullptr) GTEST_SKIP() << "the screen's pixels per inch are set headless only";
  struct Case {
    int dpi;
    std::uint8_t points;
    int height;
  };
  // The height is points * dpi / 72, rounded and negated: 8 * 96 / 72 = 10.67 gives -11, while 10
  // points at 96 and 8 points at 120 both come to 13.33 and give -13. In Windows fonts a negative
  // height is that of the characters without the internal leading.
  const Case cases[] = {{96, 8, -11}, {96, 10, -13}, {120, 8, -13}};
  for (const Case& c : cases) {
    headless->setLogicalDpiY(c.dpi);
    // Comes after the new DPI is set and before the label is made, so that its font height is
    // worked out from this case's value.
    ForgetScreenDpiForTests();
    Label label(parent());
    MakeFont(label.Font, "MS Sans Serif", c.points, 0, 0, 1);
    label.Color = 0x00FF0000;
    label.Init();
    auto& control = dynamic_cast<platform::HeadlessStatic&>(*label.Control);
    EXPECT_EQ(control.font().face, "MS Sans Serif");
    EXPECT_EQ(control.font().height, c.height);
    EXPECT_EQ(control.background(), 0x00FF0000u);
  }
  // The backend outlives this test, so the usual 96 is put back for the tests that follow.
  headless->setLogicalDpiY(96);
  ForgetScreenDpiForTests();
}

TEST_F(WindowElementTest, SetFocusBringsATopLevelWindowToTheFront) {
  start();
  MainForm other;  // a second top-level window, owned by the same application window
  other.Width = 200;
  other.Height = 100;
  other.Init();
  EXPECT_FALSE(other.OwnsAppWindow);
  other.window().setVisible(true);
  // The other window goes in front first; otherwise form would be active already and the checks
  // below would prove nothing.
  ASSERT_TRUE(user().activate(other.window()));
  TData ignored;
  form->inSetFocus(ignored, 0);
  user().wait(50);
  EXPECT_TRUE(form->window().active());
  EXPECT_FALSE(other.window().active());
}

}  // namespace
}  // namespace rcf::test
