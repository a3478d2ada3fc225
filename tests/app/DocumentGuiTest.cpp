// The document through the real application under Xvfb: text the program puts into the view
// counts as a change, files are read and saved whole, a save writes the file its path names, the
// file dialogs start in the folder the user expects, and a download asks before it replaces a
// modified document.
// The serial download runs against the simulated instrument on a pseudo-terminal, the USB runs
// against the simulated device linked in place of the USB library.
#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "app/CoordCorrectDlg.h"
#include "editing/dialogs/PcodeEdit.h"
#include "formats/Vxr100.h"
#include "ids/Resource.h"
#include "link/ComDownload.h"
#include "link/LinkSettings.h"
#include "link/TransferRuns.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "link/usb/UsbDownload.h"
#include "link/usb/UsbUpload.h"
#include "tests/app/GuiTest.h"
#include "tests/sim/ComPortSettings.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/UsbSim.h"

namespace {

std::string Cwd() { return wxFileName::GetCwd().utf8_string(); }

CVistrelDoc* Doc() { return gui::Frame()->GetActiveDocument(); }

// Answers the file dialogs of open and save as with a fixed path.
struct FilePrompt {
  explicit FilePrompt(std::string path) {
    CVistrelDoc::s_promptFileName = [path](bool, const wxString&) { return wxString::FromUTF8(path); };
  }
  ~FilePrompt() { CVistrelDoc::s_promptFileName = [](bool, const wxString&) { return wxString(); }; }
};

void RunCommand(int id) {
  gui::PostCommand(id);
  gui::Pump(100);
}

// A new, unmodified document.
void Reset() {
  Doc()->SetModifiedFlag(false);
  RunCommand(ID_FILE_NEW);
  ASSERT_FALSE(Doc()->IsModified());
}

void OpenFile(const std::string& path) {
  FilePrompt prompt(path);
  RunCommand(ID_FILE_OPEN);
}

void SaveAs(const std::string& path) {
  FilePrompt prompt(path);
  RunCommand(ID_FILE_SAVE_AS);
}

// Types text at the end of the view as the user does: the document becomes modified.
void Type(const std::string& text) {
  gui::View()->AddText(wxString::FromUTF8(text));
  ASSERT_TRUE(gui::PumpUntil([] { return Doc()->IsModified(); }, 5000));
}

// A message box and the button the user answers it with, and what the user looks at meanwhile.
struct Answer {
  std::string text;
  int button;
  std::function<void()> whileShown = {};
};

// The user at the screen while commands run: answers the message boxes as they come, in the
// order given, and lets the program's file dialog show (wxGTK keeps it out of the top-level
// window list, so it is noted here). A box that says something else or comes unasked fails the
// test and is cancelled, so that nothing waits for a user who is not there.
class AnsweringUser : public wxModalDialogHook {
 public:
  explicit AnsweringUser(std::vector<Answer> answers) : m_answers(std::move(answers)) { Register(); }
  ~AnsweringUser() override {
    for (size_t i = m_next; i < m_answers.size(); ++i)
      ADD_FAILURE() << "message box \"" << m_answers[i].text << "\" was not shown";
  }
  bool AllAnswered() const { return m_next == m_answers.size(); }
  wxFileDialog* FileDialog() const { return m_fileDialog; }

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      const std::string text = box->GetMessage().utf8_string();
      if (AllAnswered()) {
        ADD_FAILURE() << "message box \"" << text << "\" shown unexpectedly";
        return wxID_CANCEL;
      }
      EXPECT_EQ(text, m_answers[m_next].text);
      if (m_answers[m_next].whileShown) m_answers[m_next].whileShown();
      return m_answers[m_next++].button;
    }
    if (auto* dlg = dynamic_cast<wxFileDialog*>(dialog)) m_fileDialog = dlg;
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == m_fileDialog) m_fileDialog = nullptr;
  }

 private:
  std::vector<Answer> m_answers;
  size_t m_next = 0;
  wxFileDialog* m_fileDialog = nullptr;
};

// Runs the command while the user answers its message boxes; returns once each has been
// answered and no run is active.
void RunAnswering(int command, std::vector<Answer> answers) {
  AnsweringUser user(std::move(answers));
  gui::PostCommand(command);
  EXPECT_TRUE(gui::PumpUntil([&] { return user.AllAnswered() && !vlink::TheTransferRuns().Active(); }, 20000))
      << "command " << command;
  gui::Pump(100);  // a box that comes after all
}

// New, open, exit and the downloads each ask before a modified document is lost; Cancel keeps
// it and starts nothing.
void ExpectEachCommandAsksToSave(const std::string& title, const std::string& text) {
  ASSERT_TRUE(Doc()->IsModified());
  const std::string other = gui::WriteFile(Cwd() + "/other.txt", "other\r\n");
  FilePrompt openAnswer(other);
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT, ID_COM_DOWNLOAD_VXR100, ID_COM_DOWNLOAD_VXR200,
                 ID_USB_DOWNLOAD_VXR200}) {
    RunAnswering(id, {{"将改动保存到 " + title + "？", wxID_CANCEL}});
    EXPECT_EQ(gui::View()->GetText(), text) << "command " << id;
    EXPECT_TRUE(Doc()->IsModified()) << "command " << id;
    EXPECT_TRUE(gui::Frame()->IsShown());
    EXPECT_TRUE(gui::View()->IsEnabled()) << "command " << id;
  }
}

std::string CodeFrames(const std::string& codeList) {
  std::string frames;
  EXPECT_TRUE(formats::BuildPcodeFrames(codeList, frames).ok);
  return frames;
}

// --- program text that counts as a change ---

TEST(ProgramText, ConversionResultIsAChangeAndAFailedConversionIsNot) {
  Reset();
  gui::View()->SetText("001,TREE\r\n");  // not raw code frames: nothing converted
  wxTEST_DIALOG(RunCommand(ID_CONVERT_PCODE), gui::ExpectMsgBox("无效原始编码格式!"));
  EXPECT_FALSE(Doc()->IsModified());

  gui::View()->SetText(CodeFrames("7,TREE\r\n"));
  GUI_EXPECT_NO_DIALOG(RunCommand(ID_CONVERT_PCODE));
  const std::string list = "007,TREE      \r\n";
  ASSERT_EQ(gui::View()->GetText(), list);
  EXPECT_TRUE(Doc()->IsModified());
  ExpectEachCommandAsksToSave("无标题", list);
}

using gui::Act;
using gui::Press;

TEST(ProgramText, ListWrittenBackIsAChangeAndACancelledListIsNot) {
  Reset();
  theApp.m_bNoUpdatePrompt = 1;  // OK writes back at once
  gui::View()->SetText("1,TREE\r\n");
  wxTEST_DIALOG(RunCommand(IDC_BTN_EDITPCODE),
                Act<CPcodeEdit>([](CPcodeEdit*) { return wxID_CANCEL; }));
  EXPECT_EQ(gui::View()->GetText(), "1,TREE\r\n");
  EXPECT_FALSE(Doc()->IsModified());

  wxTEST_DIALOG(RunCommand(IDC_BTN_EDITPCODE),
                Act<CPcodeEdit>([](CPcodeEdit* dlg) { return Press(dlg, wxID_OK); }));
  theApp.m_bNoUpdatePrompt = 0;
  EXPECT_EQ(gui::View()->GetText(), "1,TREE\r\n");
  EXPECT_TRUE(Doc()->IsModified());
  ExpectEachCommandAsksToSave("无标题", "1,TREE\r\n");
}

TEST(ProgramText, SerialDownloadIsAChange) {
  Reset();
  sim::SimInstrument instrument;
  ASSERT_TRUE(sim::UseSimulatedComPort(instrument.PortPath()));

  const std::string received = "08KI,1,2,3\r\n02TP,4,5\r\n\x03";
  instrument.Play([&](sim::SimInstrument& s) {
    if (s.Receive(1, 20000) == "\x05") s.Send(received);
  });
  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_COM_DOWNLOAD_VXR200);
        gui::Pump(50);
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptPcFirst), gui::ExpectMsgBox(vlink::kMsgReceived));
  instrument.Join();
  ASSERT_EQ(gui::View()->GetText(), received);
  EXPECT_TRUE(Doc()->IsModified());
  ExpectEachCommandAsksToSave("无标题", received);
}

class UsbRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(usbsim::InitCount(), 0) << "the simulated USB library was never called";
    g_UsbSetting = kDefaultUsbSetting;
    g_UsbSetting.USBRevRowDelay = 5;
    m_dev = usbsim::AddDevice({});
    Reset();
  }
  void TearDown() override {
    g_UsbBulk.Close();
    EXPECT_EQ(usbsim::Faults(), std::vector<std::string>{});
    usbsim::Unplug(m_dev);
  }
  // Runs the command and pumps until its run has ended. The run is seen to have started by what
  // it did to the device, which stays visible after a short run has already ended.
  void RunToEnd(int id) {
    gui::PostCommand(id);
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return usbsim::ReadCount(m_dev) > 0 || !usbsim::Written(m_dev).empty(); }, 20000));
    ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
  }
  int m_dev = 0;
};

TEST_F(UsbRuns, DownloadIsAChange) {
  const std::string received = "08KI,1,2,3\r\n02TP,4,5\r\n\x03";
  usbsim::QueueRead(m_dev, received);
  wxTEST_DIALOG(RunToEnd(ID_USB_DOWNLOAD_VXR200), gui::ExpectMsgBox(vlink::kPromptUsbDownload),
                gui::ExpectMsgBox(vlink::kMsgReceived));
  ASSERT_EQ(gui::View()->GetText(), received);
  EXPECT_TRUE(Doc()->IsModified());
  ExpectEachCommandAsksToSave("无标题", received);
}

TEST_F(UsbRuns, DownloadThatReceivedNothingIsNoChange) {
  g_UsbSetting.USBRevTimeOut = 300;
  usbsim::SetReadWaitMs(20);
  wxTEST_DIALOG(RunToEnd(ID_USB_DOWNLOAD_VXR200), gui::ExpectMsgBox(vlink::kPromptUsbDownload),
                gui::ExpectMsgBox(vlink::kMsgTimeOut));
  usbsim::SetReadWaitMs(5000);
  EXPECT_EQ(gui::View()->GetText(), "");
  EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(UsbRuns, UploadIsNoChange) {
  gui::View()->SetText("P1,TREE,1,2,3\r\n");
  wxTEST_DIALOG(RunToEnd(ID_USB_UPLOAD_COORD), gui::ExpectMsgBox(vlink::kPromptUsbUpload),
                gui::ExpectMsgBox(vlink::kMsgDone));
  EXPECT_EQ(gui::View()->GetText(), "/Dg 2,1,3,P1,TREE\r\n");
  EXPECT_FALSE(Doc()->IsModified());
}

TEST(ProgramText, OpenAndSaveLeaveTheDocumentUnmodified) {
  Reset();
  gui::View()->SetText(CodeFrames("7,TREE\r\n"));
  RunCommand(ID_CONVERT_PCODE);
  ASSERT_TRUE(Doc()->IsModified());
  const std::string saved = Cwd() + "/converted.txt";
  SaveAs(saved);
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(gui::ReadFile(saved), "007,TREE      \r\n");

  gui::View()->SetText(CodeFrames("8,BUSH\r\n"));
  RunCommand(ID_CONVERT_PCODE);
  ASSERT_TRUE(Doc()->IsModified());
  const std::string other = gui::WriteFile(Cwd() + "/opened.txt", "opened\r\n");
  {
    FilePrompt prompt(other);
    wxTEST_DIALOG(RunCommand(ID_FILE_OPEN), gui::ExpectMsgBox("将改动保存到 converted.txt？", wxID_NO));
  }
  EXPECT_EQ(gui::View()->GetText(), "opened\r\n");
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(gui::ReadFile(saved), "007,TREE      \r\n") << "No saves nothing";
}

// --- whole files ---

TEST(WholeFiles, EveryByteValueOpensAndSavesBackUnchanged) {
  std::string ascending, descending, eachAlone;
  for (int b = 0; b < 256; ++b) {
    ascending += char(b);
    descending += char(255 - b);
    eachAlone += std::string("a") + char(b) + "b\r\n";
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string random(20000, '\0');
  for (char& c : random) c = char(byte(rng));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ascending", ascending},
      {"descending", descending},
      {"each-alone", eachAlone},
      {"random", random},
      {"nul-first-and-last", std::string("\0middle\0", 8)},
      {"only-nuls", std::string(5, '\0')},
      {"lone-cr-lf-and-cut-gbk", "a\rb\nc\r\n\xB5\xE3\x80\xFF\x81\n\xFE"},
  };
  for (const auto& c : cases) {
    Reset();
    const std::string in = gui::WriteFile(Cwd() + "/bytes-" + c.name + ".in", c.bytes);
    OpenFile(in);
    EXPECT_EQ(gui::View()->GetText(), c.bytes) << c.name;
    EXPECT_FALSE(Doc()->IsModified()) << c.name;
    // The working text follows the view, as before any command.
    gui::Frame()->CopyViewToData();
    EXPECT_EQ(gui::Data(), c.bytes) << c.name;
    const std::string out = Cwd() + "/bytes-" + c.name + ".out";
    SaveAs(out);
    EXPECT_EQ(gui::ReadFile(out), c.bytes) << c.name;
  }
}

TEST(WholeFiles, ViewTextDoesNotEndAtAZeroCharacter) {
  // Whatever puts a zero character into the control itself, the text goes on after it.
  Reset();
  gui::View()->SetText("ab");
  gui::View()->AppendTextRaw("\0cd", 3);
  EXPECT_EQ(gui::View()->GetText(), std::string("ab\0cd", 5));
  const std::string out = Cwd() + "/zero-char.out";
  SaveAs(out);
  EXPECT_EQ(gui::ReadFile(out), std::string("ab\0cd", 5));
}

// --- saving writes the file its path names ---

struct stat StatOf(const std::string& path, bool followLink = true) {
  struct stat st {};
  EXPECT_EQ(followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Opens path as the document, puts text into the view as a change, and saves.
void OpenChangeAndSave(const std::string& path, const std::string& text) {
  Reset();
  OpenFile(path);
  gui::View()->SetText(text);
  Doc()->SetModifiedFlag(true);
  GUI_EXPECT_NO_DIALOG(RunCommand(ID_FILE_SAVE));
  EXPECT_FALSE(Doc()->IsModified());
}

TEST(SaveInPlace, ThroughASymbolicLinkTheTargetGetsTheTextAndTheLinkStays) {
  const std::string target = gui::WriteFile(Cwd() + "/link-target.txt", "old text\r\n");
  const std::string link = Cwd() + "/link.txt";
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink("link-target.txt", link.c_str()), 0);
  OpenChangeAndSave(link, "new text\r\n");
  EXPECT_TRUE(S_ISLNK(StatOf(link, false).st_mode));
  EXPECT_EQ(gui::ReadFile(target), "new text\r\n");
  EXPECT_EQ(Doc()->GetPathName().utf8_string(), link);
}

TEST(SaveInPlace, HardLinksStayOneFile) {
  const std::string first = gui::WriteFile(Cwd() + "/hard-1.txt", "old text\r\n");
  const std::string second = Cwd() + "/hard-2.txt";
  ::unlink(second.c_str());
  ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
  OpenChangeAndSave(first, "new text\r\n");
  EXPECT_EQ(gui::ReadFile(second), "new text\r\n");
  EXPECT_EQ(StatOf(first).st_ino, StatOf(second).st_ino);
  EXPECT_EQ(StatOf(first).st_nlink, 2u);
}

TEST(SaveInPlace, FileInAReadOnlyFolderSavesItselfAndNothingBesideIt) {
  const std::string dir = Cwd() + "/read-only";
  ::mkdir(dir.c_str(), 0755);
  const std::string path = gui::WriteFile(dir + "/data.txt", "old text that is longer than the new\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const ino_t inode = StatOf(path).st_ino;
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  // Every name made in the folder during the save (as root a read-only folder stops nobody, so
  // the folder is watched instead).
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE), 0);
  OpenChangeAndSave(path, "new\r\n");
  char events[4096];
  EXPECT_LT(::read(watch, events, sizeof events), 1) << "a file was made, moved or removed in the folder";
  ::close(watch);
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(gui::ReadFile(path), "new\r\n");
  EXPECT_EQ(StatOf(path).st_ino, inode);
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
}

TEST(SaveInPlace, SaveThatCannotGetItsSpaceKeepsTheOldFileAndSaysSo) {
  const std::string old = "old text\r\n" + std::string(100, 'o');
  const std::string path = gui::WriteFile(Cwd() + "/no-room.txt", old);
  Reset();
  OpenFile(path);
  const std::string text = std::string(20000, 'n');
  gui::View()->SetText(text);
  Doc()->SetModifiedFlag(true);
  // No file of this process may grow past 4096 bytes while it saves: the new text cannot have
  // its space. The program ignores the signal the limit sends from its start, so the write calls
  // fail instead.
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limit = before;
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  wxTEST_DIALOG(RunCommand(ID_FILE_SAVE), gui::ExpectMsgBox("保存文档失败。"));
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(gui::ReadFile(path), old);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(gui::View()->GetText(), text);
}

// --- the file dialogs ---

// The GTK file chooser behind wxFileDialog, asked directly: wx answers the folder from what it was
// given, not from what the chooser shows. The toolkit is in the process already; only its
// headers are not in the build.
template <class F>
F Gtk(const char* name) {
  auto f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  EXPECT_NE(f, nullptr) << name;
  return f;
}

std::string TakeGtkString(char* s) {
  std::string out = s ? s : "";
  Gtk<void (*)(void*)>("g_free")(s);
  return out;
}

constexpr int kGtkResponseAccept = -3;
constexpr int kGtkResponseCancel = -6;

// What a file dialog showed once it was up on the screen.
struct ShownDialog {
  std::string title, folder, name;  // name: the save dialog's name field
};

// Runs the command with the program's own file dialog. Once the dialog is up, reads what it
// shows, then answers it as its Cancel button does, or, given a file, chooses that file and
// answers as its Open or Save button does. The user answers the command's message boxes, before
// and after the dialog, as given. Returns once the dialog has closed, each box has been answered
// and no run is active.
ShownDialog RunWithRealDialog(int command, const std::string& choose = "", std::vector<Answer> answers = {}) {
  CVistrelDoc::s_promptFileName = CVistrelDoc::ShowFileDialog;
  ShownDialog shown;
  AnsweringUser user(std::move(answers));
  bool seen = false;
  int ticks = 0;
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ++ticks;
    wxFileDialog* dlg = user.FileDialog();
    if (!dlg || !dlg->IsShown()) return;
    void* chooser = dlg->GetHandle();
    auto respond = Gtk<void (*)(void*, int)>("gtk_dialog_response");
    if (ticks > 200) {  // ten seconds: the dialog never showed a folder, or never the file
      ADD_FAILURE() << "the dialog did not come up or did not take \"" << choose << "\"";
      respond(chooser, kGtkResponseCancel);
      return;
    }
    if (!seen) {
      if (!Gtk<int (*)(void*)>("gtk_widget_get_mapped")(chooser)) return;
      // The first chooser of the process takes a moment before it has a folder.
      shown.folder = TakeGtkString(Gtk<char* (*)(void*)>("gtk_file_chooser_get_current_folder")(chooser));
      if (shown.folder.empty()) return;
      seen = true;
      shown.title = Gtk<const char* (*)(void*)>("gtk_window_get_title")(chooser);
      if (dlg->HasFlag(wxFD_SAVE))
        shown.name = TakeGtkString(Gtk<char* (*)(void*)>("gtk_file_chooser_get_current_name")(chooser));
      if (choose.empty()) {
        respond(chooser, kGtkResponseCancel);
        return;
      }
      const wxFileName file(wxString::FromUTF8(choose));
      if (dlg->HasFlag(wxFD_SAVE)) {  // a new file: its folder, and its name in the name field
        Gtk<int (*)(void*, const char*)>("gtk_file_chooser_set_current_folder")(chooser,
                                                                                file.GetPath().utf8_str());
        Gtk<void (*)(void*, const char*)>("gtk_file_chooser_set_current_name")(chooser,
                                                                               file.GetFullName().utf8_str());
      } else {
        Gtk<int (*)(void*, const char*)>("gtk_file_chooser_set_filename")(chooser, choose.c_str());
      }
    }
    // The chooser reads the folder before it selects the file.
    if (TakeGtkString(Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename")(chooser)) == choose)
      respond(chooser, kGtkResponseAccept);
  });
  look.Start(50);
  gui::PostCommand(command);
  EXPECT_TRUE(gui::PumpUntil(
      [&] { return seen && !user.FileDialog() && user.AllAnswered() && !vlink::TheTransferRuns().Active(); },
      20000))
      << "command " << command;
  look.Stop();
  gui::Pump(50);
  CVistrelDoc::s_promptFileName = [](bool, const wxString&) { return wxString(); };
  return shown;
}

TEST(FileDialogs, SaveAsStartsBesideTheDocumentAndOpenWhereTheUserLastWent) {
  const std::string cwd = Cwd();
  const std::string a = cwd + "/dialogs-a", b = cwd + "/dialogs-b";
  ::mkdir(a.c_str(), 0755);
  ::mkdir(b.c_str(), 0755);
  const std::string fileA = gui::WriteFile(a + "/in-a.txt", "a\r\n");
  const std::string fileB = gui::WriteFile(b + "/in-b.txt", "b\r\n");
  struct Expected {
    std::string saveAsFolder, saveAsName, openFolder;
  };
  auto expectDialogs = [](const char* step, const Expected& e) {
    SCOPED_TRACE(step);
    ShownDialog saveAs = RunWithRealDialog(ID_FILE_SAVE_AS);
    EXPECT_EQ(saveAs.title, "保存为");
    EXPECT_EQ(saveAs.folder, e.saveAsFolder);
    EXPECT_EQ(saveAs.name, e.saveAsName);
    ShownDialog open = RunWithRealDialog(ID_FILE_OPEN);
    EXPECT_EQ(open.title, "打开");
    EXPECT_EQ(open.folder, e.openFolder);
  };

  // No file chosen in a dialog yet (no other test shows the program's own dialog), a new
  // document: the working folder, as ever.
  Reset();
  expectDialogs("new document", {cwd, "无标题", cwd});

  // A document opened without the dialog (as from the recent-file list) in another folder.
  OpenFile(fileB);
  expectDialogs("document in B", {b, "in-b.txt", b});

  // A file opened through the dialog from folder A; then the document is in B again.
  RunWithRealDialog(ID_FILE_OPEN, fileA);
  ASSERT_EQ(Doc()->GetPathName().utf8_string(), fileA);
  EXPECT_EQ(gui::View()->GetText(), "a\r\n");
  OpenFile(fileB);
  expectDialogs("opened from A through the dialog, document in B", {b, "in-b.txt", a});

  // A new document after that.
  Reset();
  expectDialogs("new document after A", {a, "无标题", a});

  // That new document saved through the dialog into folder C; then the document is in B again.
  const std::string c = cwd + "/dialogs-c", fileC = c + "/saved-in-c.txt";
  ::mkdir(c.c_str(), 0755);
  ::unlink(fileC.c_str());
  gui::View()->SetText("c\r\n");
  RunWithRealDialog(ID_FILE_SAVE_AS, fileC);
  ASSERT_EQ(Doc()->GetPathName().utf8_string(), fileC);
  EXPECT_EQ(gui::ReadFile(fileC), "c\r\n");
  OpenFile(fileB);
  expectDialogs("saved into C through the dialog, document in B", {b, "in-b.txt", c});
}

// --- a download asks before it replaces a modified document ---

// A download over the serial port (the simulated instrument) or over USB (the simulated device)
// into a new document.
class DownloadAsks : public UsbRuns {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::UseSimulatedComPort(m_instrument.PortPath()));
    UsbRuns::SetUp();
  }
  void TearDown() override {
    m_instrument.Join();
    UsbRuns::TearDown();
  }
  // What the instrument sends when the command's run asks for it.
  void InstrumentSends(int command, const std::string& text) {
    if (command == ID_USB_DOWNLOAD_VXR200) {
      usbsim::QueueRead(m_dev, text);
      return;
    }
    m_instrument.Play([text](sim::SimInstrument& s) {
      if (s.Receive(1, 20000) == "\x05") s.Send(text);
    });
  }

  const std::string m_typed = "P9,NEW,1,2,3\r\n";
  const std::string m_received = "08KI,1,2,3\r\n02TP,4,5\r\n\x03";
  sim::SimInstrument m_instrument;
};

// Text typed into a document from a file: Cancel keeps it and starts nothing, No drops it for
// the download, Yes saves it into the file first, and a save that fails stops there.
TEST_F(DownloadAsks, TypedTextIsKeptDroppedOrSavedAsTheUserAnswers) {
  const std::string fileText = "P1,TREE,1,2,3\r\n";
  const std::string question = "将改动保存到 survey.txt？";
  const std::vector<Answer> serialRun = {{vlink::kPromptPcFirst, wxID_OK}, {vlink::kMsgReceived, wxID_OK}};
  const std::vector<Answer> usbRun = {{vlink::kPromptUsbDownload, wxID_OK}, {vlink::kMsgReceived, wxID_OK}};
  const struct {
    const char* name;
    int command;
    int answer;
    bool folderGone;            // the document's folder has been removed: its save fails
    std::vector<Answer> after;  // the boxes after the question
    bool downloads;
    bool saved;                 // the file holds the typed text
  } cases[] = {
      {"cancel, serial", ID_COM_DOWNLOAD_VXR100, wxID_CANCEL, false, {}, false, false},
      {"cancel, USB", ID_USB_DOWNLOAD_VXR200, wxID_CANCEL, false, {}, false, false},
      {"no, serial", ID_COM_DOWNLOAD_VXR200, wxID_NO, false, serialRun, true, false},
      {"yes, USB", ID_USB_DOWNLOAD_VXR200, wxID_YES, false, usbRun, true, true},
      {"yes, the save fails", ID_COM_DOWNLOAD_VXR200, wxID_YES, true, {{"保存文档失败。", wxID_OK}}, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = Cwd() + "/asks-" + std::to_string(++n);
    ::mkdir(dir.c_str(), 0755);
    const std::string path = gui::WriteFile(dir + "/survey.txt", fileText);
    Reset();
    OpenFile(path);
    Type(m_typed);
    const std::string typed = gui::View()->GetText();
    if (c.folderGone) {
      ASSERT_EQ(::unlink(path.c_str()), 0);
      ASSERT_EQ(::rmdir(dir.c_str()), 0);
    }
    const int opened = usbsim::OpenCount(m_dev);
    if (c.downloads) InstrumentSends(c.command, m_received);

    std::vector<Answer> answers = {{question, c.answer}};
    answers.insert(answers.end(), c.after.begin(), c.after.end());
    RunAnswering(c.command, answers);
    m_instrument.Join();

    EXPECT_EQ(gui::View()->GetText(), c.downloads ? m_received : typed);
    EXPECT_TRUE(Doc()->IsModified());  // the typed text, or the download
    EXPECT_EQ(Doc()->GetPathName().utf8_string(), path);
    if (!c.folderGone) {
      EXPECT_EQ(gui::ReadFile(path), c.saved ? typed : fileText);
    }
    if (!c.downloads) {
      EXPECT_EQ(usbsim::OpenCount(m_dev), opened) << "the USB device was opened";
    }
  }
}

// An untitled document: Yes saves it through the program's own save dialog. Cancelled there,
// nothing is saved and nothing starts; with a file chosen, the text is saved there, the document
// takes the file's name, and the download goes on.
TEST_F(DownloadAsks, YesOnAnUntitledDocumentSavesItAsAFileFirst) {
  Type(m_typed);
  const Answer question = {"将改动保存到 无标题？", wxID_YES};

  ShownDialog shown = RunWithRealDialog(ID_COM_DOWNLOAD_VXR200, "", {question});
  EXPECT_EQ(shown.title, "保存为");
  EXPECT_EQ(shown.name, "无标题");
  EXPECT_EQ(gui::View()->GetText(), m_typed);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(Doc()->GetTitle().utf8_string(), "无标题");

  const std::string dir = Cwd() + "/asks-untitled", file = dir + "/typed.txt";
  ::mkdir(dir.c_str(), 0755);
  ::unlink(file.c_str());
  InstrumentSends(ID_COM_DOWNLOAD_VXR200, m_received);
  RunWithRealDialog(ID_COM_DOWNLOAD_VXR200, file,
                    {question, {vlink::kPromptPcFirst, wxID_OK}, {vlink::kMsgReceived, wxID_OK}});
  EXPECT_EQ(gui::ReadFile(file), m_typed);
  EXPECT_EQ(Doc()->GetPathName().utf8_string(), file);
  EXPECT_EQ(gui::View()->GetText(), m_received);
}

// Only the downloads ask: an upload starts from the text as it stands, modified or not.
TEST_F(DownloadAsks, AnUploadAsksNothing) {
  Type("P1,TREE,1,2,3\r\n");
  RunAnswering(ID_USB_UPLOAD_COORD, {{vlink::kPromptUsbUpload, wxID_OK}, {vlink::kMsgDone, wxID_OK}});
  EXPECT_TRUE(Doc()->IsModified());
}

// --- undo after the program's changes ---

// The commands whose result replaces the user's text in the view: one undo brings the text back
// as it was before the command, caret included, and a save then writes it back. A download's
// received text stays.
class UndoAfterCommands : public DownloadAsks {
 protected:
  // The instrument answers every frame of a VXR100 upload with ACK CR LF.
  void InstrumentAcksEveryFrame() {
    m_instrument.Play([](sim::SimInstrument& s) {
      for (;;) {
        const std::string frame = s.ReceiveUntil("\x03\r\n", 20000);
        if (frame.empty() || frame == "\x02\x04\x03\r\n") return;
        s.Send("\x06\r\n");
      }
    });
  }
  // The prism correction with the constants the user types.
  static void CorrectPrism(const char* oldConst, const char* newConst) {
    wxTEST_DIALOG(RunCommand(ID_COORD_CORRECT), Act<CCoordCorrectDlg>([=](CCoordCorrectDlg* dlg) {
                    wxDynamicCast(dlg->FindWindow(IDC_OLD_PRISM_CONST), wxTextCtrl)->SetValue(oldConst);
                    wxDynamicCast(dlg->FindWindow(IDC_NEW_PRISM_CONST), wxTextCtrl)->SetValue(newConst);
                    return Press(dlg, wxID_OK);
                  }));
  }
  // Nothing can be undone while a run shows its pieces in the view.
  static std::function<void()> NoUndoMeanwhile() {
    return [] { EXPECT_FALSE(gui::View()->CanDoUndo()) << "undo offered before the run has ended"; };
  }
};

TEST_F(UndoAfterCommands, OneUndoBringsBackTheTextAndTheCaretAndASaveKeepsTheFile) {
  const std::string coords = "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3\r\n";
  const struct {
    const char* name;
    std::string list;
    std::function<void()> command;
    std::string changed;  // empty: anything but the list
  } cases[] = {
      {"VXR100 upload over the serial port", coords,
       [this] {
         g_ComSetting.RowDelay = 5;
         InstrumentAcksEveryFrame();
         RunAnswering(ID_COM_UPLOAD_VXR100,
                      {{vlink::kPromptUpload, wxID_OK}, {vlink::kMsgDone, wxID_OK, NoUndoMeanwhile()}});
       },
       ""},
      {"coordinate upload over USB", coords,
       [] {
         RunAnswering(ID_USB_UPLOAD_COORD,
                      {{vlink::kPromptUsbUpload, wxID_OK}, {vlink::kMsgDone, wxID_OK, NoUndoMeanwhile()}});
       },
       "/Dg 200.000,100.000,10.000,P1,TREE\r\n/Dg 2,1,3,P2,WALL\r\n"},
      {"code conversion", CodeFrames("7,TREE\r\n"), [] { RunCommand(ID_CONVERT_PCODE); }, "007,TREE      \r\n"},
      {"prism correction", "P1,C1,30,40,0\r\n", [] { CorrectPrism("0", "30"); },
       "P1,C1,48.000000,64.000000,0.000000\r\n"},
      {"code list written back", "1,TREE\r\n2,WALL",
       [] {
         theApp.m_bNoUpdatePrompt = 1;  // OK writes back at once
         wxTEST_DIALOG(RunCommand(IDC_BTN_EDITPCODE), Act<CPcodeEdit>([](CPcodeEdit* dlg) { return Press(dlg, wxID_OK); }));
         theApp.m_bNoUpdatePrompt = 0;
       },
       "1,TREE\r\n2,WALL\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = gui::WriteFile(Cwd() + "/undo-" + std::to_string(++n) + ".txt", c.list);
    Reset();
    OpenFile(path);
    ASSERT_EQ(gui::View()->GetText(), c.list);
    gui::View()->SetAnchor(9);  // a selection made backwards, within the first line
    gui::View()->SetCurrentPos(4);

    c.command();
    m_instrument.Join();
    if (c.changed.empty()) {
      EXPECT_NE(gui::View()->GetText(), c.list);
    } else {
      EXPECT_EQ(gui::View()->GetText(), c.changed);
    }

    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(gui::View()->GetText(), c.list);
    EXPECT_EQ(gui::View()->GetAnchor(), 9);
    EXPECT_EQ(gui::View()->GetCurrentPos(), 4);
    EXPECT_EQ(gui::Data(), c.list) << "the working text follows the view";
    EXPECT_TRUE(Doc()->IsModified()) << "undoing leaves the document modified";
    EXPECT_FALSE(gui::View()->CanDoUndo()) << "one step, nothing more to undo";

    RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(gui::ReadFile(path), c.list);
  }
}

// What the user typed before a command is still there to undo after the command's step.
TEST_F(UndoAfterCommands, TheUsersTypingBeforeACommandStaysUndoable) {
  const std::string list = "P1,C1,30,40,0\r\n";
  gui::View()->SetText(list);
  gui::View()->GotoPos(static_cast<int>(list.size()));
  Type("P2,C2,3,4,0\r\n");
  CorrectPrism("0", "5");
  ASSERT_EQ(gui::View()->GetText(), "P1,C1,33.000000,44.000000,0.000000\r\nP2,C2,6.000000,8.000000,0.000000\r\n");
  RunCommand(ID_EDIT_UNDO);
  EXPECT_EQ(gui::View()->GetText(), list + "P2,C2,3,4,0\r\n");
  RunCommand(ID_EDIT_UNDO);
  EXPECT_EQ(gui::View()->GetText(), list);
}

// The received text is not one key away from lost: after a download there is nothing to undo.
TEST_F(UndoAfterCommands, ADownloadCannotBeUndoneAway) {
  gui::View()->SetText("P1,C1,30,40,0\r\n");
  CorrectPrism("0", "30");  // a step that could be undone before the download
  ASSERT_TRUE(gui::View()->CanDoUndo());
  InstrumentSends(ID_USB_DOWNLOAD_VXR200, m_received);
  RunAnswering(ID_USB_DOWNLOAD_VXR200, {{"将改动保存到 无标题？", wxID_NO},
                                        {vlink::kPromptUsbDownload, wxID_OK},
                                        {vlink::kMsgReceived, wxID_OK}});
  ASSERT_EQ(gui::View()->GetText(), m_received);
  EXPECT_FALSE(gui::View()->CanDoUndo());
  RunCommand(ID_EDIT_UNDO);
  EXPECT_EQ(gui::View()->GetText(), m_received);
}

}  // namespace
