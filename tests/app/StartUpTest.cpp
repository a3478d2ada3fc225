// The real program started as a user starts it: where no display can be reached, and on a
// display of its own under a window manager (openbox). Needs Xvfb, openbox, xdotool and xprop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ShellCommand.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process with stdout and stderr in files; killed at the end if it still runs.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }

  // argv[0] is looked up in PATH; env replaces the environment when given.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>* env,
             const std::string& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    if (env) {
      for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
    }
    const int rc = posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) m_pid = -1;
    return rc == 0;
  }

  // The wait status once the process has ended within timeoutMs, else -1.
  int WaitForEnd(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return status;
      }
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  pid_t m_pid = -1;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (Clock::now() > deadline) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// The process environment less the display variables, with a private run folder. A sanitizer
// build keeps its list of used leak suppressions to itself: stderr is what the tests look at.
std::vector<std::string> ProgramEnvironment(const std::string& dir, const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    bool drop = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "LSAN_OPTIONS="})
      drop = drop || var.rfind(name, 0) == 0;
    if (var.rfind("LSAN_OPTIONS=", 0) == 0) env.push_back(var + ":print_suppressions=0");
    if (!drop) env.push_back(var);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.push_back("XDG_RUNTIME_DIR=" + dir);
  env.push_back("XDG_CONFIG_HOME=" + dir + "/config");
  env.push_back("NO_AT_BRIDGE=1");
  return env;
}

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/startuptest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    ASSERT_EQ(chdir(m_dir.c_str()), 0);  // the settings file lives in the working folder
  }
  void TearDown() override {
    if (m_dir.empty()) return;
    EXPECT_EQ(chdir("/"), 0);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string m_dir;
};

TEST_F(StartUpTest, WithoutADisplayTheToolkitsReasonAndStatusOne) {
  const std::vector<std::string> env = ProgramEnvironment(m_dir, "");
  Process program;
  ASSERT_TRUE(program.Start({VISTREL_PROGRAM}, &env, m_dir + "/stderr.txt"));
  const int status = program.WaitForEnd(30000);
  ASSERT_NE(status, -1) << "the program did not end";
  const std::string err = ReadFile(m_dir + "/stderr.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; stderr:\n" << err;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // One line, the toolkit's: it names the display.
  EXPECT_NE(err.find("DISPLAY"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST_F(StartUpTest, UnderAWindowManagerTheStartAndThePrintPreviewPrintNothing) {
  // A display of its own, so that the window manager meets no other test's windows. Xvfb writes
  // the number it chose to the pipe, which it inherits.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Process xvfb;
  ASSERT_TRUE(xvfb.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x900x24",
                          "-nolisten", "tcp", "-noreset"},
                         nullptr, m_dir + "/xvfb.txt"))
      << "Xvfb is missing";
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << ReadFile(m_dir + "/xvfb.txt");
  const std::string display = ":" + number;
  const std::string x = "DISPLAY=" + display + " ";

  const std::vector<std::string> wmEnv = ProgramEnvironment(m_dir, display);
  Process wm;
  ASSERT_TRUE(wm.Start({"openbox"}, &wmEnv, m_dir + "/openbox.txt")) << "openbox is missing";
  ASSERT_TRUE(WaitFor([&] { return gui::Shell(x + "xprop -root _NET_SUPPORTING_WM_CHECK 2>&1").find("window id") != std::string::npos; }, 30000))
      << "the window manager did not start";

  const std::vector<std::string> env = ProgramEnvironment(m_dir, display);
  Process program;
  ASSERT_TRUE(program.Start({VISTREL_PROGRAM}, &env, m_dir + "/stderr.txt"));
  // The main window, once mapped and titled, and once the splash has gone.
  std::string mainWindow;
  auto visibleWindows = [&] {
    std::vector<std::string> ids;
    std::istringstream list(gui::Shell(x + "xdotool search --onlyvisible --classname vistrel 2>/dev/null"));
    for (std::string id; list >> id;) ids.push_back(id);
    return ids;
  };
  ASSERT_TRUE(WaitFor([&] {
    std::vector<std::string> ids = visibleWindows();
    for (const std::string& id : ids)
      if (gui::Shell(x + "xprop -id " + id + " _NET_WM_NAME").find("Tavora") != std::string::npos) mainWindow = id;
    return !mainWindow.empty() && ids.size() == 1;
  }, 60000)) << "the main window did not appear alone; stderr:\n" << ReadFile(m_dir + "/stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // The print preview, a frame of its own, opened from the File menu and closed again.
  gui::Shell(x + "xdotool windowactivate --sync " + mainWindow + " key --clearmodifiers alt+f");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  gui::Shell(x + "xdotool key --clearmodifiers v");
  std::string previewWindow;
  ASSERT_TRUE(WaitFor([&] {
    for (const std::string& id : visibleWindows())
      if (id != mainWindow) previewWindow = id;
    return !previewWindow.empty();
  }, 20000)) << "the print preview did not appear; stderr:\n" << ReadFile(m_dir + "/stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  gui::Shell(x + "xdotool windowactivate --sync " + previewWindow + " key --clearmodifiers alt+F4");
  ASSERT_TRUE(WaitFor([&] { return visibleWindows().size() == 1; }, 20000)) << "the print preview did not close";

  // Closed as a user closes it: the window manager's Alt+F4.
  gui::Shell(x + "xdotool windowactivate --sync " + mainWindow + " key --clearmodifiers alt+F4");
  const int status = program.WaitForEnd(20000);
  EXPECT_NE(status, -1) << "the program did not end after Alt+F4";
  if (status != -1) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(ReadFile(m_dir + "/stderr.txt"), "");
}

}  // namespace
