/*
 * Reads and writes integers one byte at a time, lowest byte first, so neither the machine's byte
 * order nor the pointer's alignment matters.
 */
#pragma once

#include <cstdint>

// Little-endian fields of the file and header layouts.
inline std::uint16_t GetLe16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetLe32(const unsigned char* p) {
    // Widened first, as p[3] << 24 could run into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutLe16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void PutLe32(unsigned char* p, std::uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}
