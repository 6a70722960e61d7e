/*
 * Keeps a picture as two byte blocks and carries out the work done on it in memory: creating,
 * drawing, copying, recolouring and filling it from a built-in image. Width, height and depth are
 * read from the header bytes at each use, so the header must always match the pixel block. New
 * blocks are therefore prepared aside and put in place together by Adopt. Operations that touch
 * pixels find their first row through GetPixelAddress, which turns top-down coordinates into the
 * bottom-up layout, and then step by the pitch.
 */
#include "image/DIB.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "image/ByteOrder.h"
#include "image/Resources.h"

namespace {

constexpr int kColorTableOffset = kDibHeaderSize;

}  // namespace

CDIB::CDIB() {
    // Create reports a lack of memory as 0; a constructor has to throw instead, or the object
    // would exist without a picture.
    if (!Create(20, 20)) {
        throw std::bad_alloc();
    }
}

CDIB::~CDIB() = default;

// Moving the vectors allocates nothing, so the switch cannot stop halfway with a new header over
// old pixels. The caller must pass blocks that belong together.
void CDIB::Adopt(std::vector<unsigned char>&& header, std::vector<unsigned char>&& bits) {
    m_pBMI = std::move(header);
    m_pBits = std::move(bits);
}

int CDIB::Create(int width, int height, const char* paletteFile) {
    if (width < 1 || height < 1) {
        return 0;
    }
    // 64-bit arithmetic, so that pitch x height cannot wrap before it is compared with the limit.
    // A width of 21 gives a pitch of 24.
    const std::int64_t pitch = DibRowBytes(width, 8);
    if (pitch * height > kMaxPixelBlock) {
        return 0;
    }
    std::vector<unsigned char> header;
    std::vector<unsigned char> bits;
    try {
        header.resize(kDibHeaderBlockSize);
        bits.resize(static_cast<std::size_t>(pitch * height));
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    // Size, width, height, planes and depth. The fields left at zero count too: no compression,
    // and a colours-used value of 0, which CountColors takes as all 256.
    PutLe32(&header[0], kDibHeaderSize);
    PutLe32(&header[4], static_cast<std::uint32_t>(width));
    PutLe32(&header[8], static_cast<std::uint32_t>(height));
    PutLe16(&header[12], 1);
    PutLe16(&header[14], 8);
    if (paletteFile == nullptr) {
        for (int i = 0; i < 256; ++i) {
            unsigned char* e = &header[kColorTableOffset + 4 * i];
            e[0] = e[1] = e[2] = static_cast<unsigned char>(i);
        }
    }
    Adopt(std::move(header), std::move(bits));
    if (paletteFile != nullptr) {
        // The new picture is in place first, so a file error leaves a blank
        // picture with a black colour table.
        CFile file;
        if (!file.Open(paletteFile, CFile::modeRead | CFile::shareDenyWrite)) {
            throw CFileException(CFileException::fileNotFound, 0, paletteFile);
        }
        // The colour table of a BMP file with a 40-byte info header starts at 14 + 40 = 54. Its
        // entries are already in blue, green, red, reserved order, so 4 x 256 = 1024 bytes go in
        // unconverted.
        file.Seek(54, CFile::begin);
        file.Read(&m_pBMI[kColorTableOffset],
                  4 * static_cast<unsigned>(CountColors(m_pBMI.data())));
    }
    return 1;
}

void CDIB::SetPalette(const unsigned char* table768) {
    if (table768 == nullptr) {
        return;
    }
    for (int i = 0; i < 256; ++i) {
        unsigned char* e = &m_pBMI[kColorTableOffset + 4 * i];
        // The source triples run red, green, blue, the table blue, green, red, so the ends change
        // places: entry 1 takes bytes 5, 4, 3.
        e[0] = table768[3 * i + 2];
        e[1] = table768[3 * i + 1];
        e[2] = table768[3 * i];
        e[3] = 0;
    }
}

int CDIB::GetWidth() const {
    return static_cast<std::int32_t>(GetLe32(&m_pBMI[4]));
}

int CDIB::GetHeight() const {
    return static_cast<std::int32_t>(GetLe32(&m_pBMI[8]));
}

int CDIB::GetBitCount() const {
    return GetLe16(&m_pBMI[14]);
}

int CDIB::GetPitch() const {
    return static_cast<int>(DibRowBytes(GetWidth(), GetBitCount()));
}

ImageRect CDIB::GetImageRect() const {
    return {0, 0, GetWidth(), GetHeight()};
}

unsigned char* CDIB::GetPixelAddress(int x, int y) {
    // Casting const away is legal here, because this overload is chosen only for a picture that is
    // not const.
    return const_cast<unsigned char*>(std::as_const(*this).GetPixelAddress(x, y));
}

const unsigned char* CDIB::GetPixelAddress(int x, int y) const {
    const int width = GetWidth();
    const int height = GetHeight();
    if (GetBitCount() != 8 || x < 0 || y < 0 || x >= width || y >= height) {
        return nullptr;
    }
    // The top row is stored last: in a 20 x 20 picture (3, 0) lies at 19 x 20 + 3 = 383.
    return m_pBits.data() + static_cast<std::size_t>(height - 1 - y) * GetPitch() + x;
}

int CDIB::Draw(CDrawContext* dc, int x, int y, int scale) {
    if (dc == nullptr) {
        return 0;
    }
    const int width = GetWidth();
    const int height = GetHeight();
    return dc->StretchDIBits(x, y, width * scale, height * scale, 0, 0, width, height,
                             m_pBits.data(), m_pBMI.data());
}

int CDIB::MapToPalette(const CPalette* palette) {
    if (palette == nullptr || palette->GetEntryCount() == 0 || GetBitCount() != 8) {
        return 0;
    }
    unsigned char translate[256];
    // Built from the old colours, so this has to come before the loop below that overwrites the
    // table.
    for (int i = 0; i < 256; ++i) {
        const unsigned char* e = &m_pBMI[kColorTableOffset + 4 * i];
        translate[i] =
            static_cast<unsigned char>(palette->GetNearestPaletteIndex(e[2], e[1], e[0]));
    }
    // Runs over whole rows with their padding; the padding bytes are translated as well, which
    // changes nothing visible.
    const std::size_t count = static_cast<std::size_t>(GetPitch()) * GetHeight();
    for (std::size_t i = 0; i < count; ++i) {
        m_pBits[i] = translate[m_pBits[i]];
    }
    PaletteEntry entries[256];
    const unsigned n = palette->GetPaletteEntries(0, 256, entries);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char* e = &m_pBMI[kColorTableOffset + 4 * i];
        e[0] = entries[i].peBlue;
        e[1] = entries[i].peGreen;
        e[2] = entries[i].peRed;
    }
    // The colours-used field. A picture read from a file may have counted fewer colours, while its
    // pixels can now refer to higher entries.
    PutLe32(&m_pBMI[32], 256);
    return 1;
}

std::uint32_t CDIB::CopyTo(CDIB* dest, int dx, int dy, int cx, int cy, int sx, int sy, int key) {
    if (dest == nullptr || cx == 0 || cy == 0) {
        return 0;
    }
    const int height = GetHeight();
    if (sy >= height) {
        return 0;
    }
    // With a height of 20, sy = 15 and cy = 10, five rows are left. Only the bottom of the source
    // is cut this way; the other edges are tested below and refuse the copy.
    if (cy >= height - sy) {
        cy = height - sy;
    }
    if (cx < 0 || cy <= 0 || sx < 0 || sy < 0 || dx < 0 || dy < 0 || sx > GetWidth() - cx ||
        dx > dest->GetWidth() - cx || dy > dest->GetHeight() - cy) {
        return 0;
    }
    // Starts at the rectangle's bottom row, the lowest in memory, so adding the pitch moves one
    // row up in the picture. Each picture steps by its own pitch, as their widths may differ.
    const unsigned char* src = GetPixelAddress(sx, sy + cy - 1);
    unsigned char* dst = dest->GetPixelAddress(dx, dy + cy - 1);
    if (src == nullptr || dst == nullptr) {
        return 0;
    }
    const int srcPitch = GetPitch();
    const int dstPitch = dest->GetPitch();
    // Through a row buffer, so a copy within one picture reads each row
    // before it writes.
    std::vector<unsigned char> row(static_cast<std::size_t>(cx));
    for (int r = 0; r < cy; ++r) {
        std::memcpy(row.data(), src, row.size());
        if (key == -1) {
            std::memcpy(dst, row.data(), row.size());
        } else {
            const auto skip = static_cast<unsigned char>(key);
            for (int i = 0; i < cx; ++i) {
                if (row[i] != skip) {
                    dst[i] = row[i];
                }
            }
        }
        src += srcPitch;
        dst += dstPitch;
    }
    return static_cast<std::uint32_t>(cy);
}

void CDIB::DrawSprite(int x, int y, int cx, int cy, const unsigned char* sprite) {
    // The limits allow for the top row that is left out: a sprite with cy = 21 at y = -1 fits a
    // picture 20 high, its 20 drawn rows covering rows 19 to 0. One that reaches below the bottom
    // is caught by the null address that follows.
    if (sprite == nullptr || cx < 1 || cy <= 1 || cy > GetHeight() + 1 || x < 0 || y < -1 ||
        x > GetWidth() - cx) {
        return;
    }
    unsigned char* dst = GetPixelAddress(x, y + cy - 1);
    if (dst == nullptr) {
        return;
    }
    const int pitch = GetPitch();
    for (int r = 0; r < cy - 1; ++r) {
        CopyRowTransparent(dst, sprite, cx);
        dst += pitch;
        // Sprite rows are packed without padding, unlike the picture's.
        sprite += cx;
    }
}

void CopyRowTransparent(unsigned char* dest, const unsigned char* src, int count) {
    for (int i = 0; i < count; ++i) {
        if (src[i] != 0) {
            dest[i] = src[i];
        }
    }
}

void CopyRawImage(const unsigned char* raw, std::size_t rawSize, unsigned char* bits,
                  std::size_t bitsSize) {
    if (raw == nullptr || bits == nullptr || rawSize < 4) {
        return;
    }
    const std::uint32_t size = GetLe32(raw);
    // The first four bytes hold the width in the upper 16 bits and the height in the lower 16.
    // Rows are placed w bytes apart, which matches a picture's pitch where w is a multiple of 4,
    // as 368 and 20 are.
    const std::size_t w = size >> 16;
    const std::size_t h = size & 0xFFFF;
    for (std::size_t i = 0; i < h; ++i) {
        const std::size_t from = 4 + i * w;
        const std::size_t to = (h - 1 - i) * w;
        if (from + w > rawSize || to + w > bitsSize) {
            // Goes on instead of stopping: the target offset falls with each run, so a later run
            // can fit where this one did not.
            continue;
        }
        std::memcpy(bits + to, raw + from, w);
    }
}

int CDIB::LoadBitResource(int id) {
    const BitResource resource = FindBitResource(id);
    if (resource.data == nullptr || resource.size < 4) {
        return 0;
    }
    const std::uint32_t size = GetLe32(resource.data);
    const int width = static_cast<int>(size >> 16);
    const int height = static_cast<int>(size & 0xFFFF);
    // Filled aside, so a failed Create leaves the present picture untouched.
    CDIB picture;
    if (!picture.Create(width, height)) {
        return 0;
    }
    CopyRawImage(resource.data, resource.size, picture.m_pBits.data(), picture.m_pBits.size());
    Adopt(std::move(picture.m_pBMI), std::move(picture.m_pBits));
    return 1;
}

void CDIB::Serialize(CArchive& ar) {
    // The picture passes directly through the file beneath the archive, so the archive's own
    // buffer has to be settled first for the file position to be right.
    ar.Flush();
    if (ar.GetFile() == nullptr) {
        return;
    }
    if (ar.IsLoading()) {
        ReadBMP(*ar.GetFile());
    } else {
        WriteBMP(*ar.GetFile());
    }
}

int CountColors(const unsigned char* header) {
    const bool core = GetLe32(header) == 12;
    const int bitCount = core ? GetLe16(header + 10) : GetLe16(header + 14);
    int count = 0;
    switch (bitCount) {
        case 1:
            count = 2;
            break;
        case 4:
            count = 16;
            break;
        case 8:
            count = 256;
            break;
        default:
            break;
    }
    // The 12-byte header ends before offset 32 and has no colours-used field.
    if (!core) {
        const std::uint32_t used = GetLe32(header + 32);
        if (used != 0) {
            if (count == 0) {
                // Depths without a table of their own pass the field on unchecked, and a huge
                // value turns negative; ReadBMP refuses results outside 0 to 256.
                return static_cast<int>(used);
            }
            // At 8 bits, a field of 16 gives 16 and one of 300 gives 256, so the table's room is
            // not exceeded.
            return static_cast<int>(
                std::min<std::uint32_t>(used, static_cast<std::uint32_t>(count)));
        }
    }
    return count;
}
