/*
 * Checks where the single-instance lock file is placed and who may hold it. It tries a second
 * holder in the same process, a forked process, a folder that does not exist and a symlink planted
 * at the lock path. Each test points XDG_RUNTIME_DIR at its own fresh folder, so lock files land
 * there and are removed afterwards.
 */
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/locktest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string m_dir;
};

TEST_F(InstanceLockTest, LivesInTheRuntimeFolderElseTheTempFolderPerUser) {
  EXPECT_EQ(platform::InstanceLockPath("NAME"), m_dir + "/NAME");

  // Without a usable runtime folder, the name gets the user id appended and the file goes in
  // TMPDIR.
  std::string perUser = "NAME." + std::to_string(getuid());
  setenv("TMPDIR", m_dir.c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::InstanceLockPath("NAME"), m_dir + "/" + perUser);
  setenv("XDG_RUNTIME_DIR", "relative/dir", 1);  // not absolute: ignored
  EXPECT_EQ(platform::InstanceLockPath("NAME"), m_dir + "/" + perUser);
  unsetenv("TMPDIR");
}

TEST_F(InstanceLockTest, SecondHolderInTheSameProcessIsRefused) {
  EXPECT_TRUE(platform::HoldInstanceLock("GUARD"));
  EXPECT_TRUE(std::filesystem::exists(m_dir + "/GUARD"));
  // The same name is refused while it is held in this process, but a different name can still be
  // taken.
  EXPECT_FALSE(platform::HoldInstanceLock("GUARD"));
  EXPECT_TRUE(platform::HoldInstanceLock("OTHER"));
}

TEST_F(InstanceLockTest, HeldByAnotherProcessUntilItEnds) {
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child takes the lock and reports 'y' or 'n' through one pipe. It then blocks on the other
  // pipe, so it still holds the lock while the parent tries.
  if (pid == 0) {
    char c = platform::HoldInstanceLock("GUARD") ? 'y' : 'n';
    (void)!write(toParent[1], &c, 1);
    (void)!read(toChild[0], &c, 1);  // hold it until the parent has looked
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(platform::HoldInstanceLock("GUARD"));
  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The child has exited, so the lock is free again.
  EXPECT_TRUE(platform::HoldInstanceLock("GUARD"));  // released with the process
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheFileDoesNotStopTheProgram) {
  setenv("XDG_RUNTIME_DIR", (m_dir + "/missing").c_str(), 1);
  // Even when the lock file cannot be made, the call reports success.
  EXPECT_TRUE(platform::HoldInstanceLock("GUARD"));
}

TEST_F(InstanceLockTest, APlantedSymlinkIsNotFollowed) {
  std::string target = m_dir + "/target";
  ASSERT_EQ(symlink(target.c_str(), (m_dir + "/GUARD").c_str()), 0);
  // The lock path is a symlink to a file that does not exist, and taking the lock must not create
  // that file.
  platform::HoldInstanceLock("GUARD");
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
