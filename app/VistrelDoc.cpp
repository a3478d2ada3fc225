#include "app/VistrelDoc.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/MainFrm.h"
#include "app/VistrelView.h"
#include "platform/MsgBox.h"

namespace {

wxString DefaultPromptFileName(bool forSave, const wxString& proposedName) {
  wxWindow* parent = wxTheApp->GetTopWindow();
  if (forSave) {
    wxFileDialog dlg(parent, wxString::FromUTF8("保存为"), wxEmptyString, proposedName,
                     wxString::FromUTF8("所有文件 (*.*)|*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dlg.ShowModal() == wxID_OK ? dlg.GetPath() : wxString();
  }
  wxFileDialog dlg(parent, wxString::FromUTF8("打开"), wxEmptyString, wxEmptyString,
                   wxString::FromUTF8("所有文件 (*.*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dlg.ShowModal() == wxID_OK ? dlg.GetPath() : wxString();
}

}  // namespace

std::function<wxString(bool, const wxString&)> CVistrelDoc::s_promptFileName = DefaultPromptFileName;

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
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return LoadResult::Failed;
  data.resize(got);
  // The text ends at the first NUL.
  size_t nul = data.find('\0');
  if (nul != std::string::npos) data.resize(nul);
  bytes.swap(data);
  return LoadResult::Ok;
}

bool CVistrelDoc::SaveFileBytes(const wxString& path, const std::string& bytes) {
  // Write a sibling file and move it over the old one, so that a full disk or a failing write
  // never leaves the user with half a file instead of the old one.
  wxFileName target(path);
  wxString dir = target.GetPath().IsEmpty() ? wxString(".") : target.GetPath();
  std::string tmpl = (dir + "/." + target.GetFullName() + ".XXXXXX").ToStdString(wxConvFile);
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  struct stat st;
  mode_t mode = 0644;
  if (stat(path.fn_str(), &st) == 0) mode = st.st_mode & 07777;
  if (ok) ok = fchmod(fd, mode) == 0 && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok) ok = std::rename(name.data(), path.fn_str()) == 0;
  if (!ok) unlink(name.data());
  return ok;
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
      platform::MsgBox(std::string("该文件太大，无法打开。"));
      return false;
    case LoadResult::Failed:
      platform::MsgBox(std::string("打开文档失败。"));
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
    platform::MsgBox(std::string("保存文档失败。"));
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
