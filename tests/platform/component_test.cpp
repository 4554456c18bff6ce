/*
 * Checks who frees a component and in which order, by letting a recording subclass write its
 * destruction steps into a shared list. The tests that use the list clear it first, since it
 * outlives each of them.
 */
#include "platform/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> events;

class Recorder : public TComponent {
 public:
  Recorder(TComponent* owner, const char* name) : TComponent(owner) { SetName(name); }
  ~Recorder() override { events.push_back("delete " + Name()); }
  void BeforeDestruction() override {
    events.push_back("before " + Name());
    TComponent::BeforeDestruction();
  }
};

TEST(Component, OwnerFreesWhatItOwnsInReverseWithTheVirtualStepFirst) {
  events.clear();
  auto* root = new Recorder(nullptr, "root");
  auto* a = new Recorder(root, "a");
  new Recorder(root, "b");
  new Recorder(a, "a1");
  // Only direct children count: a1 belongs to a, not to root.
  EXPECT_EQ(root->ComponentCount(), 2);
  // FreeComponent also sets the caller's pointer to null, as the next check shows.
  FreeComponent(root);
  EXPECT_EQ(root, nullptr);
  // A descendant's own clean-up runs before the base frees what the component owns.
  EXPECT_EQ(events, (std::vector<std::string>{"before root", "delete root", "before b", "delete b",
                                              "before a", "delete a", "before a1", "delete a1"}));
}

TEST(Component, FreeingAnOwnedComponentLeavesItsOwner) {
  events.clear();
  Recorder root(nullptr, "root");
  auto* a = new Recorder(&root, "a");
  FreeComponent(a);
  EXPECT_EQ(root.ComponentCount(), 0);
  auto* b = new Recorder(nullptr, "b");
  root.InsertComponent(b);
  EXPECT_EQ(b->Owner(), &root);
  root.RemoveComponent(b);
  EXPECT_EQ(b->Owner(), nullptr);
  // Once removed, b has no owner that would free it, so the test must.
  delete b;
}

TEST(Component, LoadedClearsTheReadingFlags) {
  TComponent c(nullptr);
  c.SetState(csLoading | csReading | csDesigning);
  c.Loaded();
  EXPECT_FALSE(c.HasState(csLoading));
  EXPECT_FALSE(c.HasState(csReading));
  EXPECT_TRUE(c.HasState(csDesigning));
}

}  // namespace
}  // namespace platform
