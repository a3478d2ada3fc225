// Two copies of the real program with the same runtime folder: the second ends by itself and the
// first runs on. Needs a display (the suite runs under xvfb-run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "link/usb/Ostrel_UsbBulk.h"
#include "platform/InstanceLock.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t StartProgram() {
  pid_t pid = -1;
  char* argv[] = {const_cast<char*>(VISTREL_PROGRAM), nullptr};
  if (posix_spawn(&pid, VISTREL_PROGRAM, nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

// Waits up to timeoutMs for the process to end; its wait status, or -1 when it still runs.
int WaitForEnd(pid_t pid, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// True once some process holds the lock file (we try to take it and let go at once if we got it).
bool LockHeld(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // also lets go of the lock if we took it
  return held;
}

class SecondInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    char pattern[] = "/tmp/instancetest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
    ASSERT_EQ(chdir(m_dir.c_str()), 0);  // the settings file lives in the working folder
  }
  void TearDown() override {
    for (pid_t pid : {m_first, m_second}) {
      if (pid <= 0) continue;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (m_dir.empty()) return;
    EXPECT_EQ(chdir("/"), 0);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string m_dir;
  pid_t m_first = -1;
  pid_t m_second = -1;
};

TEST_F(SecondInstanceTest, SecondCopyEndsByItselfAndTheFirstRunsOn) {
  const std::string lock = platform::InstanceLockPath(CUsbBulk::kMutexName);
  m_first = StartProgram();
  ASSERT_GT(m_first, 0);
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!LockHeld(lock)) {
    ASSERT_EQ(WaitForEnd(m_first, 0), -1) << "the first copy ended";
    ASSERT_LT(Clock::now(), deadline) << "the first copy never took the lock";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  m_second = StartProgram();
  ASSERT_GT(m_second, 0);
  const int status = WaitForEnd(m_second, 60000);
  ASSERT_NE(status, -1) << "the second copy did not end by itself";
  m_second = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(WaitForEnd(m_first, 500), -1) << "the first copy ended too";
  EXPECT_TRUE(LockHeld(lock));
}

}  // namespace
