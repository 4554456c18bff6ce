#include "engine/event_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lexium {
namespace {

using platform::TObject;

// Listeners that write their name into a shared log when called.
class EventListTest : public ::testing::Test {
 protected:
  platform::TNotifyEvent Logger(const std::string& name) {
    return [this, name](TObject* sender) {
      log += name;
      last_sender = sender;
    };
  }
  TEventList list;
  TObject a, b, c, sender;
  std::string log;
  TObject* last_sender = nullptr;
};

TEST_F(EventListTest, OrderAndOneMethodPerListener) {
  list.NotifyListeners(&sender);  // empty: nothing
  EXPECT_EQ(log, "");
  list.AddListener(&b, Logger("b"));
  list.AddListener(&a, Logger("a"));
  list.AddListener(&b, Logger("B"));  // b is present: its first method stays
  list.AddListener(&c, Logger("c"));
  list.NotifyListeners(&sender);
  EXPECT_EQ(log, "bac");
  EXPECT_EQ(last_sender, &sender);

  list.RemoveListener(&sender);  // never added
  list.RemoveListener(&a);
  list.RemoveListener(&a);
  list.AddListener(&a, Logger("A"));  // back at the end, with its new method
  list.NotifyListeners(nullptr);
  EXPECT_EQ(log, "bacbcA");
  EXPECT_EQ(last_sender, nullptr);
}

TEST_F(EventListTest, ChangesDuringANotification) {
  // a removes itself (its method must survive its own call), b removes c, which has not
  // run yet, and adds a new listener, which this notification must not call.
  auto payload = std::make_shared<std::string>("a");
  list.AddListener(&a, [this, payload](TObject*) {
    list.RemoveListener(&a);
    log += *payload;  // touches the method's own state after the removal
  });
  list.AddListener(&b, [this](TObject*) {
    log += "b";
    list.RemoveListener(&c);
    list.AddListener(&sender, Logger("new"));
  });
  list.AddListener(&c, Logger("c"));
  payload.reset();
  list.NotifyListeners(&sender);
  EXPECT_EQ(log, "ab");
  list.NotifyListeners(&sender);
  EXPECT_EQ(log, "abbnew");
}

TEST_F(EventListTest, ClearingTheListDuringANotification) {
  list.AddListener(&a, [this](TObject*) {
    log += "a";
    list.RemoveListener(&a);
    list.RemoveListener(&b);
    list.RemoveListener(&c);
  });
  list.AddListener(&b, Logger("b"));
  list.AddListener(&c, Logger("c"));
  list.NotifyListeners(&sender);
  EXPECT_EQ(log, "a");
}

TEST_F(EventListTest, UnassignedMethodIsSkipped) {
  list.AddListener(&a, platform::TNotifyEvent());
  list.AddListener(&b, Logger("b"));
  list.NotifyListeners(&sender);
  EXPECT_EQ(log, "b");
}

TEST(EventListDescendants, CarryTheirFields) {
  auto list = std::make_unique<TParserIgnoreWordEventList>();
  TObject listener;
  std::string seen;
  list->AddListener(&listener, [&](TObject*) {
    seen += (list->Before ? "before:" : "after:") + std::to_string(list->State) + " ";
  });
  list->State = 11;
  list->Before = true;
  list->NotifyListeners(nullptr);
  list->Before = false;
  list->NotifyListeners(nullptr);
  EXPECT_EQ(seen, "before:11 after:11 ");
  list.reset();  // frees the stored pairs

  std::unique_ptr<TEventList> popup = std::make_unique<TPopupResultEventList>();
  static_cast<TPopupResultEventList&>(*popup).PopupResult = 3;
  popup->AddListener(&listener, [](TObject*) {});
}

}  // namespace
}  // namespace lexium
