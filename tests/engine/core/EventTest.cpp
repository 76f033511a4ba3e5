/*
 * Pins down the order and timing rules of Event: handlers run in the order they subscribed, and
 * changes made while it is being raised wait for the next raise. Handlers append to a shared log,
 * so one comparison shows who ran, in what order and with which value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"

namespace eng {
namespace {

// Records name and value together, so "a7" means listener a received 7.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderAndSkipsWhenEmpty) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);  // no subscriber: nothing happens
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7"}));
}

TEST(EventTest, UnsubscribeRemovesTheLastMatchingSubscription) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    // Takes out the third subscription and leaves a, b. Removing the first one instead would give
    // b1, a1.
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
}

TEST(EventTest, RemoveThenAddAgainLeavesExactlyOne) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    for (int i = 0; i < 3; ++i) {
        // In the first round there is nothing to remove, and the call must do no harm.
        e.Unsubscribe(&a, &Listener::OnValue);
        e.Subscribe(&a, &Listener::OnValue);
    }
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> log;
    // Captured by reference, because the first handler is written before this id exists.
    Event<>::SubscriptionId second = 0;
    e.Subscribe([&] {
        log.push_back("first");
        e.Unsubscribe(second);
        e.Subscribe([&] { log.push_back("late"); });
    });
    second = e.Subscribe([&] { log.push_back("second"); });
    e.Raise();
    // Already unsubscribed, "second" still runs in this raise, and "late" does not yet.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    e.Raise();
    // second is gone; the handler added during the first raise runs now (first adds another).
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, HandlerUnsubscribingItselfDuringRaiseIsSafe) {
    Event<int> e;
    int calls = 0;
    Event<int>::SubscriptionId self = 0;
    // The id is known once Subscribe returns, so the handler reads it through a reference when it
    // runs.
    self = e.Subscribe([&](int) {
        ++calls;
        e.Unsubscribe(self);
    });
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasSubscribers());
}

}  // namespace
}  // namespace eng
