#include "app/VistrelDoc.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "platform/ui/MsgBox.h"

namespace {

// The folder of the last file chosen in a file dialog, in this session.
wxString g_lastDialogFolder;

}  // namespace

wxString CVistrelDoc::ShowFileDialog(bool forSave, const wxString& proposedName) {
  wxWindow* parent = wxTheApp->GetTopWindow();
  CMainFrame* frame = theApp.GetMainFrame();
  const CVistrelDoc* doc = frame ? frame->GetActiveDocument() : nullptr;
  const wxString docFolder =
      doc && !doc->GetPathName().empty() ? wxFileName(doc->GetPathName()).GetPath() : wxString();
  // Save as beside the document, so that its name there is the file itself; open where the user
  // last went. Empty: the working folder.
  const wxString& folder = forSave ? (docFolder.empty() ? g_lastDialogFolder : docFolder)
                                   : (g_lastDialogFolder.empty() ? docFolder : g_lastDialogFolder);
  const wxString wildcard = wxString::FromUTF8("所有文件 (*.*)|*");
  wxFileDialog dlg(parent, wxString::FromUTF8(forSave ? "保存为" : "打开"), folder,
                   forSave ? proposedName : wxString(), wildcard,
                   forSave ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return wxString();
  const wxString path = dlg.GetPath();
  if (!path.empty()) g_lastDialogFolder = wxFileName(path).GetPath();
  return path;
}

std::function<wxString(bool, const wxString&)> CVistrelDoc::s_promptFileName = CVistrelDoc::ShowFileDialog;

CVistrelDoc::LoadResult CVistrelDoc::LoadFileBytes(const wxString& path, std::string& bytes) {
  FILE* f = std::fopen(path.fn_str(), "rb");
  if (!f) return LoadResult::Failed;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return LoadResult::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
    std::fclose(f);
    return LoadResult::TooBig;
  }
  // Every byte, zero bytes included: the view shows a zero byte as a mark of its own and gives
  // it back, so what is saved again is the file as it was.
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return LoadResult::Failed;
  data.resize(got);
  bytes.swap(data);
  return LoadResult::Ok;
}

namespace {

// Writes size bytes from data at the file offset at.
bool WriteAll(int fd, const char* data, size_t size, off_t at) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool CVistrelDoc::SaveFileBytes(const wxString& path, const std::string& bytes) {
  // The file the path names is written in place: a symbolic link stays a link and its target
  // gets the text, hard links stay one file, mode and owner stay, and nothing else is made in
  // the folder (a writable file in a read-only folder saves). So that a full disk, a quota or a
  // file-size limit never leaves half a file, the new length is had before the first old byte
  // changes: a file that cannot have it keeps its old bytes and its old length.
  const wxCharBuffer name = path.fn_str();
  bool created = false;
  int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  if (fd < 0) return false;
  // Gives up: the file keeps its old length (the old bytes are untouched unless writing had
  // begun), a file made here is removed again.
  auto fail = [&](off_t restoreSize) {
    struct stat now;
    bool resized = restoreSize >= 0 && fstat(fd, &now) == 0 && now.st_size != restoreSize;
    if (resized && ftruncate(fd, restoreSize) != 0) {
      // Nothing more can be done; the old bytes themselves were not touched.
    }
    close(fd);
    if (created) unlink(name);
    return false;
  };

  // 1. Only a plain file is a document (no device, no pipe).
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(-1);
  const off_t oldSize = st.st_size;
  const off_t newSize = static_cast<off_t>(bytes.size());

  // 2. Reserve the space. A longer text makes the file longer here (zeros after the old end),
  //    which is undone if the reservation fails; the old bytes are not touched. The system call
  //    itself: glibc's posix_fallocate imitates it where the file system has none by reading the
  //    file, which fails on this write-only descriptor.
  bool reserved = false;
  if (newSize > 0) {
    int rc;
    do {
      rc = fallocate(fd, 0, 0, newSize);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
      reserved = true;
    } else if (errno != EOPNOTSUPP && errno != ENOSYS) {
      return fail(oldSize);
    }
  }

  // 3. Where the file system cannot reserve (NFSv3, sshfs and other FUSE mounts, exFAT), the part
  //    beyond the old end is written first and put on disk, where such file systems report a full
  //    disk at the latest; if it cannot be had, the file is cut back to its old length.
  size_t overwrite = bytes.size();
  if (!reserved && newSize > oldSize) {
    overwrite = static_cast<size_t>(oldSize);
    if (!WriteAll(fd, bytes.data() + overwrite, bytes.size() - overwrite, oldSize) || fsync(fd) != 0)
      return fail(oldSize);
  }

  // 4. Write the new text over the old, cut off what is left of the old, and put it on disk.
  if (!WriteAll(fd, bytes.data(), overwrite, 0) || ftruncate(fd, newSize) != 0 || fsync(fd) != 0)
    return fail(-1);
  return close(fd) == 0;
}

CVistrelDoc::CVistrelDoc(CMainFrame* frame, CVistrelView* view) : m_pFrame(frame), m_pView(view) {}

void CVistrelDoc::SetTitle(const wxString& title) {
  m_strTitle = title;
  if (m_pFrame) m_pFrame->OnUpdateFrameTitle();
}

void CVistrelDoc::SetPathName(const wxString& path) {
  m_strPathName = path;
  SetTitle(wxFileName(path).GetFullName());
}

bool CVistrelDoc::OnNewDocument() {
  m_strPathName.clear();
  m_bModified = false;
  m_pView->SetText(std::string());
  SetTitle(wxString::FromUTF8("无标题"));
  return true;
}

bool CVistrelDoc::OnOpenDocument(const wxString& path) {
  std::string bytes;
  switch (LoadFileBytes(path, bytes)) {
    case LoadResult::TooBig:
      platform::MsgBox("该文件太大，无法打开。");
      return false;
    case LoadResult::Failed:
      platform::MsgBox("打开文档失败。");
      return false;
    case LoadResult::Ok:
      break;
  }
  m_pView->SetText(bytes);
  m_pView->GotoPos(0);
  m_bModified = false;
  return true;
}

bool CVistrelDoc::OnSaveDocument(const wxString& path) {
  if (!SaveFileBytes(path, m_pView->GetText())) {
    platform::MsgBox("保存文档失败。");
    return false;
  }
  m_bModified = false;
  return true;
}

bool CVistrelDoc::SaveModified() {
  if (!m_bModified) return true;
  wxString prompt = wxString::FromUTF8("将改动保存到 ") + m_strTitle + wxString::FromUTF8("？");
  switch (platform::MsgBox(prompt, wxYES_NO | wxCANCEL)) {
    case wxID_YES:
      return DoFileSave();
    case wxID_NO:
      return true;
    default:
      return false;
  }
}

bool CVistrelDoc::DoFileSave() { return DoSave(m_strPathName); }

bool CVistrelDoc::DoSave(const wxString& pathOrEmpty) {
  wxString path = pathOrEmpty;
  bool rename = path.empty();
  if (rename) {
    path = s_promptFileName(true, m_strTitle);
    if (path.empty()) return false;
  }
  if (!OnSaveDocument(path)) return false;
  if (rename || path != m_strPathName) {
    SetPathName(path);
    if (m_pFrame) m_pFrame->AddToRecentFileList(path);
  }
  return true;
}
