// The owning descriptor: closed exactly once, by whoever holds it last, and
// errno left as the failure that ended its scope.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "data/FileDescriptor.h"

namespace tavrin::testing {
namespace {

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptorTest, MovingHandsOnTheDescriptorAndOnlyTheLastHolderClosesIt) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    const int fd = ends[0];
    {
        FileDescriptor first(fd);
        FileDescriptor second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.get(), fd);
        FileDescriptor third;
        third = std::move(second);
        EXPECT_TRUE(IsOpen(fd));
        EXPECT_EQ(third.get(), fd);
    }
    EXPECT_FALSE(IsOpen(fd));
}

TEST(FileDescriptorTest, CloseClosesOnceAndTheDestructorKeepsErrno) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    {
        FileDescriptor fd(ends[0]);
        EXPECT_TRUE(fd.Close());
        EXPECT_FALSE(IsOpen(ends[0]));
        // A descriptor opened meanwhile gets the same number: it must not be
        // closed a second time.
        const int reused = ::dup(STDERR_FILENO);
        ASSERT_EQ(reused, ends[0]);
        EXPECT_TRUE(fd.Close());
        EXPECT_TRUE(IsOpen(reused));
        ::close(reused);
    }
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    {
        FileDescriptor fd(ends[0]);
        errno = ENOSPC;
    }
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(IsOpen(ends[0]));
    EXPECT_FALSE(FileDescriptor(-1).IsOpen());
}

}  // namespace
}  // namespace tavrin::testing
