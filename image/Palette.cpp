/*
 * Builds palettes from packed colour triples and answers lookups with linear scans over the
 * entries in their stored order.
 */
#include "image/Palette.h"

CPalette CPalette::FromRgbTable(const unsigned char* rgb, int count) {
    std::vector<PaletteEntry> entries;
    // A null table or a count below 1 gives an empty palette.
    for (int i = 0; rgb != nullptr && i < count; ++i) {
        entries.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0});
    }
    return CPalette(std::move(entries));
}

unsigned CPalette::GetNearestPaletteIndex(unsigned char r, unsigned char g, unsigned char b) const {
    unsigned best = CLR_INVALID;
    int bestDistance = 0;
    for (unsigned i = 0; i < m_entries.size(); ++i) {
        const int dr = m_entries[i].peRed - r;
        const int dg = m_entries[i].peGreen - g;
        const int db = m_entries[i].peBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        // The first entry is taken whatever its distance; after that only a strictly smaller one
        // wins, so equals keep the lowest index.
        if (best == CLR_INVALID || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

unsigned CPalette::GetPaletteEntries(unsigned start, unsigned count, PaletteEntry* out) const {
    unsigned copied = 0;
    for (unsigned i = start; i < m_entries.size() && copied < count; ++i) {
        out[copied++] = m_entries[i];
    }
    return copied;
}
