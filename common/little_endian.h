#pragma once
// The 16-bit little-endian fields of the data files, read and written a byte at a time so the
// layout never depends on the machine.
#include <cstdint>

namespace kestrine {

inline uint16_t ReadUint16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
inline int16_t ReadInt16(const uint8_t* bytes) { return static_cast<int16_t>(ReadUint16(bytes)); }

inline void WriteUint16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value & 0xFF);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void WriteInt16(uint8_t* bytes, int16_t value) { WriteUint16(bytes, static_cast<uint16_t>(value)); }

}  // namespace kestrine
