#pragma once
// The control bytes of the instrument protocols, for the frame texts of formats/ and the transfer
// runs of link/ alike.

namespace formats {

inline constexpr char kStx = 0x02;  // starts a frame
inline constexpr char kEtx = 0x03;  // ends a frame; ends a VXR200/250 download
inline constexpr char kEot = 0x04;  // ends a frame stream; ends a VXR100 download
inline constexpr char kEnq = 0x05;  // the PC's handshake request
inline constexpr char kAck = 0x06;  // the handshake reply

}  // namespace formats
