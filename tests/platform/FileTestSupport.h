#pragma once
// Shared by the tests that work on real files: a temporary working folder and small file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace filetest {

// A fresh folder for each test, made the current directory (the settings file lives there) and
// the user's config folder; both are restored afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/filetest.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    m_oldCwd = cwd;
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    const char* xdg = ::getenv("XDG_CONFIG_HOME");
    m_hadXdg = xdg != nullptr;
    if (xdg) m_oldXdg = xdg;
    ::setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
  }
  void TearDown() override {
    if (::chdir(m_oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_oldCwd;
    if (m_hadXdg) {
      ::setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string cmd = "rm -rf '" + m_dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << m_dir;
  }

  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

  std::string m_dir;

 private:
  std::string m_oldCwd;
  std::string m_oldXdg;
  bool m_hadXdg = false;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Lines joined with CR LF, each ended by one: the form the INI layer writes.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace filetest
