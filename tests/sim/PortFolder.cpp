/*
 * Builds the ports folder that maps a COMn name to a device path and makes the COM5 link in it.
 * PortFolder makes a fresh folder under /tmp, points XDG_CONFIG_HOME at it and links COM5 there,
 * so it must exist before the program looks its port up. Relink can point the link elsewhere at
 * any time, and the destructor restores the old variable and deletes the folder.
 */
#include "tests/sim/PortFolder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sim {

bool LinkComPort(const std::string& configDir, const std::string& name, const std::string& device) {
  const std::string ports = configDir + "/vistrel/ports";
  // mkdir results are ignored: a folder that already exists fails with EEXIST, which is fine, and
  // any real failure shows up when symlink fails.
  for (const std::string& folder : {configDir, configDir + "/vistrel", ports}) ::mkdir(folder.c_str(), 0700);
  const std::string link = ports + "/" + name;
  ::unlink(link.c_str());
  return ::symlink(device.c_str(), link.c_str()) == 0;
}

PortFolder::PortFolder(const std::string& device) {
  char tmpl[] = "/tmp/serialruns.XXXXXX";
  // mkdtemp replaces the XXXXXX in tmpl in place, so tmpl then holds the folder's real name.
  if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
  m_dir = tmpl;
  const char* old = ::getenv("XDG_CONFIG_HOME");
  m_hadOldConfig = old != nullptr;
  if (old) m_oldConfig = old;
  ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
  Relink(device);
}

PortFolder::~PortFolder() {
  if (m_hadOldConfig) {
    ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code ec;
  // The error_code overload is used so that a failed removal cannot throw out of the destructor.
  std::filesystem::remove_all(m_dir, ec);
}

void PortFolder::Relink(const std::string& device) {
  if (!LinkComPort(m_dir, "COM5", device)) throw std::runtime_error("symlink");
}

}  // namespace sim
