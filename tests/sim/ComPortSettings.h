#pragma once
// The program's serial runs pointed at the simulated instrument, for tests that run the whole
// application: the link settings are the defaults but for the port, COM5, which the user's ports
// folder ($XDG_CONFIG_HOME/vistrel/ports) links to the instrument's pseudo-terminal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/LinkSettings.h"
#include "tests/sim/PortFolder.h"

namespace sim {

// Protol 1 makes the instrument start at the run's ENQ, after the run has purged the port.
inline bool UseSimulatedComPort(const std::string& device, int protol = 1, int receiveTimeOut = 5000) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (!config || !LinkComPort(config, "COM5", device)) return false;
  g_ComSetting = kDefaultComSetting;
  std::snprintf(g_ComSetting.COMPort, sizeof g_ComSetting.COMPort, "COM5");
  g_ComSetting.Protol = static_cast<int8_t>(protol);
  g_ComSetting.ReceiveTimeOut = receiveTimeOut;
  return true;
}

}  // namespace sim
