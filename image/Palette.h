#pragma once

#include <vector>

struct PaletteEntry {
    unsigned char peRed = 0;
    unsigned char peGreen = 0;
    unsigned char peBlue = 0;
    unsigned char peFlags = 0;
};

inline constexpr unsigned CLR_INVALID = 0xFFFFFFFFu;

// A logical palette: an ordered list of colours that pictures can be mapped to.
class CPalette {
public:
    CPalette() = default;
    explicit CPalette(std::vector<PaletteEntry> entries) : m_entries(std::move(entries)) {}
    // From count triples of red, green, blue.
    static CPalette FromRgbTable(const unsigned char* rgb, int count);

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

    // Index of the entry closest to the colour (smallest squared distance,
    // the lowest index among equals); CLR_INVALID for an empty palette.
    unsigned GetNearestPaletteIndex(unsigned char r, unsigned char g, unsigned char b) const;

    // Copies entries start .. start + count - 1, as far as the palette
    // reaches, and returns how many were copied.
    unsigned GetPaletteEntries(unsigned start, unsigned count, PaletteEntry* out) const;

private:
    std::vector<PaletteEntry> m_entries;
};
