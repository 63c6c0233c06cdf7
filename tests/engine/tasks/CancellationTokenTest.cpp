/*
 * Checks cooperative cancellation: a source hands out tokens, tokens accept callbacks, and each
 * registration decides by its lifetime whether its callback stays attached. No runtime or frame
 * loop is needed, because Cancel runs the callbacks before it returns. Later cases destroy
 * sources, tokens and registrations in unusual orders to pin down which of them may outlive the
 * others.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/OperationCanceled.h"

namespace {

using Engine::CancellationRegistration;
using Engine::CancellationToken;
using Engine::CancellationTokenSource;

TEST(CancellationTokenTest, DefaultTokenIsNeverCancelled) {
    CancellationToken token;
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    bool ran = false;
    CancellationRegistration reg = token.Register([&] { ran = true; });
    EXPECT_FALSE(reg.Active());
    EXPECT_FALSE(ran);
}

TEST(CancellationTokenTest, CancelReachesEveryCopyAndRunsCallbacksOnceInOrder) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    CancellationToken copy = token;
    std::vector<int> ran;
    // Registrations are kept in named variables because a discarded one would unregister its
    // callback before Cancel.
    auto first = token.Register([&] { ran.push_back(1); });
    auto second = copy.Register([&] { ran.push_back(2); });
    EXPECT_TRUE(first.Active());
    EXPECT_FALSE(copy.IsCancellationRequested());

    source.Cancel();
    source.Cancel();  // a second cancel is harmless and runs nothing again

    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(copy.IsCancellationRequested());
    EXPECT_THROW(copy.ThrowIfCancellationRequested(), Engine::OperationCanceled);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first.Active());
    // A token handed out after the fact is cancelled too, and registering on it runs at once.
    bool late = false;
    auto lateReg = source.Token().Register([&] { late = true; });
    EXPECT_TRUE(late);
    EXPECT_FALSE(lateReg.Active());
}

TEST(CancellationTokenTest, RegistrationUnregistersWhenDestroyedResetOrMovedOver) {
    CancellationTokenSource source;
    std::vector<std::string> ran;
    {
        auto dropped = source.Token().Register([&] { ran.push_back("dropped"); });
    }
    auto reset = source.Token().Register([&] { ran.push_back("reset"); });
    reset.Reset();
    auto overwritten = source.Token().Register([&] { ran.push_back("overwritten"); });
    // The right-hand side registers "kept" first, then the move assignment drops the "overwritten"
    // callback. The later move to another variable leaves "kept" attached.
    overwritten = source.Token().Register([&] { ran.push_back("kept"); });
    CancellationRegistration moved = std::move(overwritten);
    source.Cancel();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST(CancellationTokenTest, CallbackMayUnregisterALaterOneOrDestroyTheSource) {
    auto source = std::make_unique<CancellationTokenSource>();
    CancellationToken token = source->Token();
    CancellationRegistration later;
    bool laterRan = false;
    // Runs inside source->Cancel(), where it removes the callback due next and deletes the very
    // object whose method is on the stack. Cancel therefore has to finish without relying on the
    // source still existing.
    auto first = token.Register([&] {
        later.Reset();
        source.reset();
    });
    later = token.Register([&] { laterRan = true; });
    source->Cancel();
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(source, nullptr);
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(CancellationTokenTest, ThrowingCallbackDoesNotStopTheOthers) {
    CancellationTokenSource source;
    bool secondRan = false;
    // Registered first, so it throws before b has had its turn; Cancel still runs b and only then
    // lets the exception out.
    auto a = source.Token().Register([] { throw std::runtime_error("first"); });
    auto b = source.Token().Register([&] { secondRan = true; });
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTokenTest, DestroyingTheSourceLeavesTokensUncancelled) {
    CancellationToken token;
    CancellationRegistration reg;
    bool ran = false;
    {
        CancellationTokenSource source;
        token = source.Token();
        reg = token.Register([&] { ran = true; });
    }
    // Stays true although the source is gone and no cancel can arrive any more.
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(ran);
    reg.Reset();  // still safe
}

TEST(CancellationTokenTest, RegistrationMayOutliveEveryToken) {
    CancellationRegistration reg;
    {
        CancellationTokenSource source;
        // The token is a temporary and the source goes at the end of the block, so reg alone
        // remains. It then reports inactive, and Reset has nothing to remove.
        reg = source.Token().Register([] {});
    }
    EXPECT_FALSE(reg.Active());
    reg.Reset();
}

}  // namespace
