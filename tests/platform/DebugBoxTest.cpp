// The debug message box on the current window system.
#include "platform/DebugBox.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessWindowSystem.h"

namespace rcf {
namespace {

TEST(DebugBoxTest, ShowDebugTextOpensTheStringDebugBoxOfItsOwner) {
  platform::HeadlessWindowSystem system;
  platform::SetCurrent(&system);
  ShowDebugText("x = 1");
  auto owner = system.createWindow(nullptr);
  SetDebugBoxOwner(owner.get());
  ShowDebugText("1:19");
  SetDebugBoxOwner(nullptr);
  ASSERT_EQ(system.messageBoxes().size(), 2u);
  EXPECT_EQ(system.messageBoxes()[0].caption, "String-Debug");
  EXPECT_EQ(system.messageBoxes()[0].text, "x = 1");
  EXPECT_EQ(system.messageBoxes()[0].owner, nullptr);
  EXPECT_EQ(system.messageBoxes()[0].icon, platform::MessageIcon::None);
  EXPECT_EQ(system.messageBoxes()[1].text, "1:19");
  EXPECT_EQ(system.messageBoxes()[1].owner, owner.get());
  platform::SetCurrent(nullptr);
}

}  // namespace
}  // namespace rcf
