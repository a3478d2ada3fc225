// The command line's arguments as the start-up reads them: switches, the splash, the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLineInfo.h"

namespace {

struct Case {
  std::vector<std::string> args;
  bool splash;
  std::string file;
};

TEST(CommandLineInfo, SwitchesSplashAndFile) {
  const Case cases[] = {
      {{}, true, ""},
      {{"data.txt"}, true, "data.txt"},
      // An absolute path is the file, whether it exists or not.
      {{"/home/user/missing.txt"}, true, "/home/user/missing.txt"},
      {{"/tmp"}, true, "/tmp"},
      {{"/"}, true, "/"},
      // After "/" only the two framework switches, in any case.
      {{"/Embedding"}, false, ""},
      {{"/AUTOMATION"}, false, ""},
      {{"/embedding", "/srv/a.txt"}, false, "/srv/a.txt"},
      {{"/Embeddings"}, true, "/Embeddings"},
      // After "-" every argument is a switch; only the two turn the splash off.
      {{"-Automation"}, false, ""},
      {{"-embedding", "b.txt"}, false, "b.txt"},
      {{"-x", "-", "c.txt"}, true, "c.txt"},
      // The first file counts.
      {{"/first.txt", "second.txt"}, true, "/first.txt"},
  };
  for (const Case& c : cases) {
    CCommandLineInfo info;
    for (const std::string& arg : c.args) info.ParseParam(arg);
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    EXPECT_EQ(info.m_bShowSplash, c.splash) << "command line: " << line;
    EXPECT_EQ(info.m_strFileName, c.file) << "command line: " << line;
  }
}

}  // namespace
