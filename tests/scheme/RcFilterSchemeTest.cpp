// The calculator scheme's construction and destruction, apart from what it computes.
#include "scheme/RcFilterScheme.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/HeadlessWindowSystem.h"

namespace rcf {
namespace {

// A window system that cannot make the n-th static control.
class FailingSystem : public platform::HeadlessWindowSystem {
 public:
  explicit FailingSystem(int failAt) : failAt_(failAt) {}
  std::unique_ptr<platform::StaticControl> createStatic(platform::Window& parent) override {
    if (++made_ == failAt_) throw std::runtime_error("out of controls");
    return HeadlessWindowSystem::createStatic(parent);
  }

 private:
  int failAt_;
  int made_ = 0;
};

TEST(RcFilterSchemeTest, AFailedConstructionLeavesNoMainSchemeOrStartupHandlerBehind) {
  for (const int failAt : {1, 8, 11}) {  // the first caption, the last caption, the last result
    SCOPED_TRACE(failAt);
    FailingSystem system(failAt);
    platform::SetCurrent(&system);
    ResetDispatch();
    EXPECT_THROW(RcFilterScheme scheme, std::runtime_error);
    EXPECT_EQ(MainScheme(), nullptr);
    EXPECT_TRUE(Dispatch().StartupHandlers.empty());
    EXPECT_EQ(AppWindow(), nullptr);
    // Nothing of the half-made scheme is left in the way: a whole one builds after it.
    {
      FailingSystem healthy(0);
      platform::SetCurrent(&healthy);
      RcFilterScheme scheme;
      EXPECT_EQ(MainScheme(), &scheme);
      EXPECT_EQ(Dispatch().StartupHandlers.size(), 1u);
      EXPECT_NE(AppWindow(), nullptr);
    }
    EXPECT_EQ(MainScheme(), nullptr);
    EXPECT_EQ(AppWindow(), nullptr);
    ResetDispatch();
  }
  EXPECT_FALSE(platform::HasCurrent());  // each system ended its term as the current one
}

}  // namespace
}  // namespace rcf
