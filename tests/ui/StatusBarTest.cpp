// The status line: its text, alignment and panels on the main window's status bar.
#include "ui/StatusBar.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessControls.h"
#include "tests/ui/UiFixture.h"

namespace rcf::test {
namespace {

using StatusBarTest = WindowFixture;

// Build gets an empty panel list here, so the bar keeps one plain line and reports no panels.
TEST_F(StatusBarTest, TheStatusBarShowsOneCentredLineWithoutGrip) {
  StatusBar status(parent());
  status.SizeGrip = 0;
  status.Text = "rcfilter 1.0";
  status.Visible = 1;
  status.Justify = 1;
  status.Build("");
  // One leading tab centres text on a Windows status bar; the two tabs that Justify 2 gives in the
  // next test align it right.
  EXPECT_EQ(form->window().statusText(), "\trcfilter 1.0");
  EXPECT_TRUE(form->window().statusPanels().empty());
  // The cast gives null on another backend, where these three checks are left out.
  if (auto* headless = dynamic_cast<platform::HeadlessWindow*>(&form->window())) {
    EXPECT_TRUE(headless->statusExists());
    EXPECT_FALSE(headless->statusSizeGrip());
    EXPECT_TRUE(headless->statusVisible());
  }
}

TEST_F(StatusBarTest, StatusPanelsEndAtTheSumOfTheirWidths) {
  StatusBar status(parent());
  status.Text = "end";
  status.Justify = 2;
  // c has no width and adds 0, so its edge stays at 50 + 30 = 80. Text becomes a fourth panel,
  // whose edge -1 means up to the bar's right end.
  status.Build("a=50\r\nb=30\r\nc");
  const auto panels = form->window().statusPanels();
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(panels[0].text, "\t\ta");
  EXPECT_EQ(panels[0].rightEdge, 50);
  EXPECT_EQ(panels[1].rightEdge, 80);
  EXPECT_EQ(panels[2].text, "\t\tc");
  EXPECT_EQ(panels[2].rightEdge, 80);
  EXPECT_EQ(panels[3].text, "\t\tend");
  EXPECT_EQ(panels[3].rightEdge, -1);
}

TEST_F(StatusBarTest, PanelEdgesStayWithinTheRangeOfInt) {
  StatusBar status(parent());
  // The running sum is held within int at each step: 2147484000 becomes 2147483647, c then brings
  // it to 0 rather than 353, and e stops at the lowest int.
  status.Build("a=2147483000\r\nb=1000\r\nc=-2147483647\r\nd=-2147483647\r\ne=-10");
  const auto panels = form->window().statusPanels();
  ASSERT_EQ(panels.size(), 6u);
  EXPECT_EQ(panels[0].rightEdge, 2147483000);
  EXPECT_EQ(panels[1].rightEdge, 2147483647);
  EXPECT_EQ(panels[2].rightEdge, 0);
  EXPECT_EQ(panels[3].rightEdge, -2147483647);
  EXPECT_EQ(panels[4].rightEdge, -2147483647 - 1);
}

}  // namespace
}  // namespace rcf::test
