#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string InstanceLockPath(const std::string& name) {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && runtimeDir[0] == '/')
    return (std::filesystem::path(runtimeDir) / name).string();
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return (temp / (name + "." + std::to_string(getuid()))).string();
}

bool HoldInstanceLock(const std::string& name) {
  // O_NOFOLLOW: in a shared temp folder a planted symlink must not redirect the file we create.
  int fd = open(InstanceLockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // kept open until exit on purpose
  int err = errno;
  close(fd);
  return err != EWOULDBLOCK;
}

}  // namespace platform
