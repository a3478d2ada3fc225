#pragma once
// The cable from the program's serial port to the simulated instrument: the program finds a port
// named "COMn" as a link in the user's ports folder ($XDG_CONFIG_HOME/vistrel/ports).
#include <string>

namespace sim {

// Makes the port `name` (e.g. "COM5") in the ports folder under configDir a link to device,
// replacing an earlier link. False when it cannot.
bool LinkComPort(const std::string& configDir, const std::string& name, const std::string& device);

// A config folder of its own, $XDG_CONFIG_HOME while the object lives (the old value comes back
// after), in which COM5 is a link to device. Throws std::runtime_error when it cannot be made.
class PortFolder {
 public:
  explicit PortFolder(const std::string& device);
  ~PortFolder();
  PortFolder(const PortFolder&) = delete;
  PortFolder& operator=(const PortFolder&) = delete;

  // Points COM5 at another device: the cable plugged into a new instrument.
  void Relink(const std::string& device);

 private:
  std::string m_dir;
  std::string m_oldConfig;
  bool m_hadOldConfig = false;
};

}  // namespace sim
