// Counting the spaces at the start of a text a word at a time: the line
// filters and the unit scanner skip indentation and alignment on every line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

/// The number of spaces (character 32) that the eight bytes at p begin with.
inline size_t SpacesInWord(const char* p) {
  uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  uint64_t other = w ^ 0x2020202020202020u;
  if (other == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) return static_cast<size_t>(std::countr_zero(other)) >> 3;
  return static_cast<size_t>(std::countl_zero(other)) >> 3;
}

/// The number of spaces that the n bytes at p begin with.
inline size_t SpaceRun(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (size_t k = SpacesInWord(p + i); k < 8) return i + k;
  while (i < n && p[i] == ' ') ++i;
  return i;
}
