/*
 * Counts destructor runs of a small linked node to check shared ownership through copies, repeated
 * resets and assignment.
 */
#include "core/SafePtr.h"

#include <gmock/gmock.h>

namespace {

struct Node {
    explicit Node(int& counter) : destroyed(counter) {}
    ~Node() { ++destroyed; }

    int& destroyed;
    LW_SafePtr<Node> next;
};

TEST(SafePtr, DestroysItsObjectOnceWithTheLastHolder)
{
    int destroyed = 0;
    auto first = MakeSafePtr<Node>(destroyed);
    auto second = first, third = first;
    first.Reset();
    first.Reset();
    second.Reset();
    EXPECT_EQ(destroyed, 0);
    third.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(SafePtr, CanBeAssignedFromAHolderThatItsOwnObjectOwns)
{
    int destroyed = 0;
    auto head = MakeSafePtr<Node>(destroyed);
    head->next = MakeSafePtr<Node>(destroyed);
    const Node* second = head->next.Get();

    // The source pointer lies inside the node that this assignment destroys, so the second node
    // must be held before the first is released.
    head = head->next;
    EXPECT_EQ(head.Get(), second);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
