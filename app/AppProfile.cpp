// The per-user profile: the recent-file list and the print preview's page count, kept under the
// key "Local AppWizard-Generated Applications" and the application's name in
// $XDG_CONFIG_HOME/vistrel/profile.ini.
#include "app/VistrelApp.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "ids/Resource.h"

namespace {

const char* const kProfileKey = "Local AppWizard-Generated Applications";

wxString ProfilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
  wxString base = xdg && *xdg ? wxString::FromUTF8(xdg) : wxGetHomeDir() + "/.config";
  return base + "/vistrel/profile.ini";
}

// Gives an absolute group path, "/<key>/<app name>/<section>", so SetPath lands in the same group
// whatever the current path is.
wxString ProfileGroup(const char* section) {
  return "/" + wxString::FromUTF8(kProfileKey) + "/" + wxString::FromUTF8(kAppName) + "/" +
         wxString::FromUTF8(section);
}

}  // namespace

void CVistrelApp::LoadStdProfileSettings(size_t maxRecent) {
  wxFileConfig config(wxEmptyString, wxEmptyString, ProfilePath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  m_recentFiles.clear();
  config.SetPath(ProfileGroup("Recent File List"));
  // Entries are read as File1 up to File<maxRecent>, and a missing or empty one is skipped. For
  // example, with File1 and File3 present and File2 absent, the list holds two paths.
  for (size_t i = 1; i <= maxRecent; ++i) {
    wxString path;
    if (config.Read(wxString::Format("File%zu", i), &path) && !path.empty()) m_recentFiles.push_back(path);
  }
  config.SetPath(ProfileGroup("Settings"));
  // A missing key reads as 0. The preview shows one page for anything but 2.
  m_nPreviewPages = static_cast<int>(config.ReadLong("PreviewPages", 0));
}

void CVistrelApp::SaveStdProfileSettings() {
  wxString path = ProfilePath();
  // The directory has to exist before Flush can write the file. It is created for the owner only.
  wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
  wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  // Deleting the group first drops numbered entries past the current list, such as a File4 left
  // from a longer list.
  config.DeleteGroup(ProfileGroup("Recent File List"));
  config.SetPath(ProfileGroup("Recent File List"));
  for (size_t i = 0; i < m_recentFiles.size(); ++i) config.Write(wxString::Format("File%zu", i + 1), m_recentFiles[i]);
  // A zero count is not written, so a value saved earlier stays in the file.
  if (m_nPreviewPages != 0) {
    config.SetPath(ProfileGroup("Settings"));
    config.Write("PreviewPages", static_cast<long>(m_nPreviewPages));
  }
  config.Flush();
}

void CVistrelApp::AddToRecentFileList(const wxString& path) {
  // Removing the path first moves a reopened file to the front instead of listing it twice. The
  // list then keeps the newest four.
  RemoveFromRecentFileList(path);
  m_recentFiles.insert(m_recentFiles.begin(), path);
  if (m_recentFiles.size() > 4) m_recentFiles.resize(4);
}

void CVistrelApp::RemoveFromRecentFileList(const wxString& path) {
  // Every equal entry is removed. The comparison is exact, so spellings of the same file that
  // differ are all kept.
  std::erase(m_recentFiles, path);
}
