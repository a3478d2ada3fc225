// Saving a document file, on a file system that can reserve space and on one that cannot (NFSv3,
// sshfs and other FUSE mounts, exFAT). The latter is imitated in a child process whose fallocate
// system call a seccomp filter answers with EOPNOTSUPP, as those file systems do; each case runs
// in a child of its own. Past a file-size limit the whole program runs in the child, started as
// the program starts, so that what the limit does to it is what it does to a user's.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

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
#include <utility>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"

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

// In a child process: refuses fallocate as those file systems do, and checks that it is refused
// and that the emulation behind posix_fallocate fails on a write-only descriptor, as there.
// kSaved when all of it holds, else what did not.
Outcome ImitateFileSystemWithoutFallocate(const std::string& probe) {
  if (!RefuseFallocate()) return kNoFilter;
  int fd = open(probe.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string content(8192, 'x');
  bool refused = fd >= 0 && write(fd, content.data(), content.size()) == ssize_t(content.size()) &&
                 fallocate(fd, 0, 0, 4096) != 0 && errno == EOPNOTSUPP;
  if (fd >= 0) close(fd);
  if (!refused) return kFilterLetFallocateThrough;
  fd = open(probe.c_str(), O_WRONLY | O_CLOEXEC);
  bool emulationFails = fd >= 0 && posix_fallocate(fd, 0, 4096) == EBADF;
  if (fd >= 0) close(fd);
  unlink(probe.c_str());
  return emulationFails ? kSaved : kOldFaultNotReproduced;
}

// In a child process: optionally on a file system without fallocate, saves bytes to path.
int SaveInChild(const std::string& path, const std::string& bytes, bool refuse) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (refuse) {
      Outcome imitated = ImitateFileSystemWithoutFallocate(path + ".probe");
      if (imitated != kSaved) _exit(imitated);
    }
    _exit(CVistrelDoc::SaveFileBytes(wxString::FromUTF8(path), bytes) ? kSaved : kSaveFailed);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// --- the program in a child process ---

// Where the child writes what it saw, line by line, as it goes.
int g_reportFd = -1;

void Report(const std::string& line) {
  const std::string text = line + "\n";
  if (write(g_reportFd, text.data(), text.size()) < 0) {
    // The parent has gone; nothing to tell.
  }
}

void ReportAssert(const wxString&, int, const wxString&, const wxString& cond, const wxString& msg) {
  Report("wx assertion: " + cond.utf8_string() + " " + msg.utf8_string());
}

// Notes the text of each message box and closes it as its OK button does.
class NoteMessageBoxes : public wxModalDialogHook {
 public:
  NoteMessageBoxes() { Register(); }
  std::string Take() { return std::exchange(m_seen, std::string()); }

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    m_seen += box ? "\"" + box->GetMessage().utf8_string() + "\"" : "a dialog";
    return wxID_OK;
  }

 private:
  std::string m_seen;
};

// The user's part, once the program runs with its document open: types text over the file's and
// saves it, then saves it as the new file made instead. Reports what each save showed and left.
int TypeAndSave(const std::string& text, const std::string& made) {
  CMainFrame* frame = theApp.GetMainFrame();
  CVistrelDoc* doc = frame->GetActiveDocument();
  CVistrelView* view = theApp.GetView();
  NoteMessageBoxes boxes;
  auto command = [frame](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  };
  auto state = [&] {
    return std::string(doc->IsModified() ? "modified" : "not modified") + ", " +
           (view->GetText() == text ? "text kept" : "text changed") + ", document " +
           doc->GetTitle().utf8_string();
  };

  Report("started: document " + doc->GetTitle().utf8_string());
  view->SetText(text);
  doc->SetModifiedFlag(true);  // as typing leaves it
  command(ID_FILE_SAVE);
  Report("save: " + boxes.Take() + "; " + state());

  CVistrelDoc::s_promptFileName = [made](bool, const wxString&) { return wxString::FromUTF8(made); };
  command(ID_FILE_SAVE_AS);
  Report("save as: " + boxes.Take() + "; " + state());

  doc->SetModifiedFlag(false);  // the end asks nothing
  return 0;
}

// Runs the program in a child process as a user starts it from a shell with "ulimit -f": files
// may not grow past limit bytes, and the signal the limit sends is at its default, which ends a
// process. The program opens path, and TypeAndSave does the rest. Optionally on a file system
// without fallocate. Gives the child's wait status and its report.
int RunProgramInChild(const std::string& path, const std::string& text, const std::string& made, bool refuse,
                      off_t limit, std::string& report) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    g_reportFd = fds[1];
    if (refuse) {
      Outcome imitated = ImitateFileSystemWithoutFallocate(made + ".probe");
      if (imitated != kSaved) _exit(imitated);
    }
    signal(SIGXFSZ, SIG_DFL);
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(limit);
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(kNoLimit);
    wxSetAssertHandler(ReportAssert);
    std::string program = "vistrel", document = path;
    char* argv[] = {program.data(), document.data(), nullptr};
    const int rc = CVistrelApp::Main(2, argv, [&] { return TypeAndSave(text, made); });
    Report("exit code " + std::to_string(rc));
    _exit(0);
  }
  close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    report.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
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
    EXPECT_EQ(SaveInChild(path, c.text, refuse), kSaved) << c.name;
    EXPECT_EQ(ReadFile(path), c.text) << c.name;
  }
}

// "ulimit -f 4" and 5001 bytes to save, over the document's file and as a new file: each save
// says it failed, the program goes on with the text still unsaved, and the file keeps its old
// bytes and length (a file made for the save does not stay).
TEST_P(SaveFileBytes, PastTheFileSizeLimitTheProgramSaysSoAndKeepsTheTextAndTheFile) {
  const bool refuse = GetParam();
  const std::string path = m_dir + "/survey.txt";
  std::ofstream(path, std::ios::binary) << kOld;
  const std::string made = m_dir + "/made.txt";
  const std::string text = kOld + std::string(5001 - kOld.size(), 'n');
  std::string report;
  const int status = RunProgramInChild(path, text, made, refuse, 4 * 1024, report);
  ASSERT_NE(status, -1);
  const bool killed = WIFSIGNALED(status);
  ASSERT_FALSE(killed) << "the program was ended by signal " << WTERMSIG(status)
                       << (WTERMSIG(status) == SIGXFSZ ? " (SIGXFSZ, the file-size limit's)" : "")
                       << "; it had reported:\n" << report;
  ASSERT_EQ(WEXITSTATUS(status), kSaved) << "the child ended early; it had reported:\n" << report;
  EXPECT_EQ(report,
            "started: document survey.txt\n"
            "save: \"保存文档失败。\"; modified, text kept, document survey.txt\n"
            "save as: \"保存文档失败。\"; modified, text kept, document survey.txt\n"
            "exit code 0\n");
  EXPECT_EQ(ReadFile(path), kOld);
  EXPECT_FALSE(Exists(made)) << "a file made for the save stays behind";
}

INSTANTIATE_TEST_SUITE_P(FileSystem, SaveFileBytes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithoutFallocate" : "WithFallocate";
                         });

}  // namespace
