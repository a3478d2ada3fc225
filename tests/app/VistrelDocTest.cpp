// Saving a document file, on a file system that can reserve space and on one that cannot (NFSv3,
// sshfs and other FUSE mounts, exFAT). The latter is imitated in a child process whose fallocate
// system call a seccomp filter answers with EOPNOTSUPP, as those file systems do; each case runs
// in a child of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/VistrelDoc.h"

namespace {

#if defined(__x86_64__)
constexpr __u32 kNativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kNativeArch = AUDIT_ARCH_AARCH64;
#else
#error "the architecture of the seccomp filter is not known here"
#endif

// From now on this process's fallocate system call fails with EOPNOTSUPP; nothing else changes.
bool RefuseFallocate() {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),  // another ABI numbers its calls otherwise
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// How the child ended.
enum Outcome {
  kSaved = 0,
  kSaveFailed = 1,
  kNoFilter = 2,
  kFilterLetFallocateThrough = 3,
  kOldFaultNotReproduced = 4,
  kNoLimit = 5
};

// In a child process: optionally refuses fallocate (and checks that it is refused, and that the
// emulation behind posix_fallocate fails on a write-only descriptor, as on those file systems),
// optionally lets no file grow past limit bytes, then saves bytes to path.
int SaveInChild(const std::string& path, const std::string& bytes, bool refuse, off_t limit) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (refuse) {
      if (!RefuseFallocate()) _exit(kNoFilter);
      const std::string probe = path + ".probe";
      int fd = open(probe.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      const std::string content(8192, 'x');
      bool refused = fd >= 0 && write(fd, content.data(), content.size()) == ssize_t(content.size()) &&
                     fallocate(fd, 0, 0, 4096) != 0 && errno == EOPNOTSUPP;
      if (fd >= 0) close(fd);
      if (!refused) _exit(kFilterLetFallocateThrough);
      fd = open(probe.c_str(), O_WRONLY | O_CLOEXEC);
      bool emulationFails = fd >= 0 && posix_fallocate(fd, 0, 4096) == EBADF;
      if (fd >= 0) close(fd);
      unlink(probe.c_str());
      if (!emulationFails) _exit(kOldFaultNotReproduced);
    }
    if (limit >= 0) {
      // The signal the limit sends is ignored, so the write calls fail instead: a full disk.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      getrlimit(RLIMIT_FSIZE, &lim);
      lim.rlim_cur = static_cast<rlim_t>(limit);
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(kNoLimit);
    }
    _exit(CVistrelDoc::SaveFileBytes(wxString::FromUTF8(path), bytes) ? kSaved : kSaveFailed);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class SaveFileBytes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "vistrel-doc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + m_dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string m_dir;
};

const std::string kOld = "old text, line 1\r\nold text, line 2\r\n";

TEST_P(SaveFileBytes, WritesTheWholeTextOverAnExistingFileOrANewOne) {
  const bool refuse = GetParam();
  const struct {
    const char* name;
    bool exists;
    std::string text;
  } cases[] = {
      {"longer", true, kOld + "new line 3\r\n" + std::string(5000, 'n')},
      {"shorter", true, "new\r\n"},
      {"equal", true, std::string(kOld.size(), 'e')},
      {"empty", true, ""},
      {"new-file", false, "new file\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = m_dir + "/" + c.name + ".txt";
    if (c.exists) std::ofstream(path, std::ios::binary) << kOld;
    EXPECT_EQ(SaveInChild(path, c.text, refuse, -1), kSaved) << c.name;
    EXPECT_EQ(ReadFile(path), c.text) << c.name;
  }
}

TEST_P(SaveFileBytes, TextThatCannotGetItsSpaceLeavesTheOldFileAsItWas) {
  const bool refuse = GetParam();
  // No file may grow past the old length plus a little: the longer text never fits.
  const off_t limit = static_cast<off_t>(kOld.size()) + 100;
  const std::string longer = kOld + std::string(20000, 'n');
  const std::string path = m_dir + "/no-room.txt";
  std::ofstream(path, std::ios::binary) << kOld;
  EXPECT_EQ(SaveInChild(path, longer, refuse, limit), kSaveFailed);
  EXPECT_EQ(ReadFile(path), kOld);

  const std::string made = m_dir + "/no-room-new.txt";
  EXPECT_EQ(SaveInChild(made, longer, refuse, limit), kSaveFailed);
  EXPECT_FALSE(Exists(made)) << "a file made for the save stays behind";
}

INSTANTIATE_TEST_SUITE_P(FileSystem, SaveFileBytes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithoutFallocate" : "WithFallocate";
                         });

}  // namespace
