#pragma once
// USB runs replayed from a byte string on the simulated device (tests/sim/UsbSim.h) in virtual
// time: the first bytes choose the run and its settings, the rest what the device does. Each
// replay checks what must hold after any run:
//   download: the working text holds every packet received (each up to its first zero byte, the
//     packets' padding), the ETX ends it, the messages, the flag and the view as the outcome says;
//   uploads: the packets hold exactly the upload text, cut after each CR LF, zero-padded to 64
//     bytes; the working text and the view hold the echo, or the start text after a failed
//     write, also when the main frame copied the lagging view back meanwhile.
// They return an empty string when all holds, else what failed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace replay {

std::string ReplayUsbDownload(const uint8_t* data, size_t size);
std::string ReplayUsbUpload(const uint8_t* data, size_t size);

}  // namespace replay
