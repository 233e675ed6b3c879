// Objects destroyed in one frame in any order (a child before its parent, or after) are all
// freed at the frame's end without touching one already freed (scripts/sanitize.sh sees it).
#include <gtest/gtest.h>

#include "TestBehaviours.hpp"
#include "platform/core/Engine.hpp"

TEST(DestroyOrder, ChildBeforeParentAndParentBeforeChildBothEndCleanly) {
  for (bool childFirst : {true, false}) {
    sl::Engine engine;
    sl::Scene& s = engine.newScene("Destroy");
    sl::Object& parent = s.create("Parent", nullptr);
    sl::Object& child = s.create("Child", &parent);
    s.create("Grandchild", &child);
    s.create("Keep", nullptr);
    engine.frame(0.02);
    if (childFirst) s.destroy(child);
    s.destroy(parent);
    if (!childFirst) s.destroy(child);
    engine.frame(0.02);
    EXPECT_EQ(s.find("Parent"), nullptr) << childFirst;
    EXPECT_EQ(s.find("Child"), nullptr) << childFirst;
    EXPECT_EQ(s.find("Grandchild"), nullptr) << childFirst;
    EXPECT_NE(s.find("Keep"), nullptr) << childFirst;
  }
}
