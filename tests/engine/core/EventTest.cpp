/*
 * Pins down what an event does when its handler list changes, above all while a raise is still
 * walking that list. Handlers note their calls in captured locals, so the expectations can check
 * both order and count after each raise.
 */
#include "engine/core/Event.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ty {
namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderAndARaiseWithNoneDoesNothing) {
    Event<int> e;
    e.Raise(1);  // nothing to call
    std::vector<std::string> calls;
    e.Add([&](int v) { calls.push_back(fmt::format("a{}", v)); });
    e.Add([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(EventTest, RemovingHandlersDuringARaiseIsSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Both ids exist before the first Add because the lambda captures them by reference. They are
    // filled in by the time Raise runs the handler, which then sees the real values.
    SubscriptionId self = 0, later = 0;
    self = e.Add([&] {
        calls.push_back("self");
        e.Remove(self);   // the running handler removes itself
        e.Remove(later);  // and one that has not run yet
    });
    e.Add([&] { calls.push_back("middle"); });
    later = e.Add([&] { calls.push_back("later"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "middle"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    EXPECT_EQ(e.HandlerCount(), 1u);
}

TEST(EventTest, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Event<> e;
    int added = 0, first = 0;
    e.Add([&] {
        ++first;
        // Many additions at once would reallocate the list under the running handler.
        for (int i = 0; i < 64; ++i)
            e.Add([&] { ++added; });
    });
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);
    // This raise runs the 64 handlers added by the first one and adds 64 more, which wait for a
    // third raise. The count is therefore 64, not 128.
    e.Raise();
    EXPECT_EQ(added, 64);
}

TEST(EventTest, AnOwnerRemovesAllItsHandlers) {
    Event<float> e;
    int owner1 = 0, owner2 = 0;
    float sum = 0;
    e.Add(&owner1, [&](float v) { sum += v; });
    e.Add(&owner2, [&](float v) { sum += 10 * v; });
    // The weights 1, 10 and 100 show which handlers ran: with both of owner1's gone, raising 1.0
    // leaves exactly 10.
    e.Add(&owner1, [&](float v) { sum += 100 * v; });
    e.Remove(&owner1);
    e.Raise(1.0f);
    EXPECT_FLOAT_EQ(sum, 10.0f);
    e.Remove(&owner2);
    EXPECT_FALSE(e.HasHandlers());
}

}  // namespace
}  // namespace ty
