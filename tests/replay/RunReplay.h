#pragma once
// Serial runs replayed from a byte string: the first bytes choose the run and its settings, the
// rest is what the instrument sends and when. Each replay runs the real worker on an in-memory
// port (tests/replay/ReplayPort.h) in virtual time and checks what must hold after any run:
//   downloads: the working text holds every byte received, in order; the end byte, the messages,
//     ENQ and ACK, the flag and the view as the run's outcome says;
//   uploads: exactly the frames, lines or records built from the view's text go out, piece by
//     piece as the senders cut them, and the working text and the view hold what was echoed (or
//     the start text after a failure), also when the main frame copied a lagging view back.
// They return an empty string when all holds, else what failed. The fuzz targets and the
// regression tests share them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace replay {

std::string ReplayDownload(const uint8_t* data, size_t size);
std::string ReplayUpload(const uint8_t* data, size_t size);
// The view's progress steps against the copy-back of the main frame and the run's own changes.
std::string ReplayView(const uint8_t* data, size_t size);

}  // namespace replay
