#pragma once
// What a USB run uses besides its run context: the USB link and its settings.
#include <functional>

#include "link/LinkSettings.h"
#include "link/usb/Ostrel_UsbBulk.h"

namespace vlink {

// The USB link settings, read each time a run uses them, so that a change made in the parameter
// dialog during a run applies from then on.
struct UsbRunSettings {
  int USBRevTimeOut = 10000;  // ms a download waits without a successful read
  int USBRevRowDelay = 800;   // ms after each packet that ends a line
};

// g_UsbSetting as it stands: what the application's USB runs read at each use.
inline UsbRunSettings UsbSettingsNow() {
  const USB_SETTING s = SnapshotUsbSetting();
  return UsbRunSettings{s.USBRevTimeOut, s.USBRevRowDelay};
}

struct UsbRunLink {
  CUsbBulk* usb = nullptr;
  std::function<UsbRunSettings()> settings;

  UsbRunSettings Settings() const { return settings ? settings() : UsbRunSettings{}; }
};

}  // namespace vlink
