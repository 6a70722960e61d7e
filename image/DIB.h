#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/DrawContext.h"
#include "image/File.h"
#include "image/Palette.h"

struct ImageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

inline constexpr int kDibHeaderSize = 40;
inline constexpr int kDibHeaderBlockSize = 1064;  // header + 256 colour entries

// One picture in device-independent form: a 1064-byte header block (a
// BITMAPINFOHEADER and a colour table with room for 256 entries of blue,
// green, red, reserved) and a pixel block of bottom-up rows. The object
// always holds a picture whose pixel block has at least DibRowBytes(width,
// bitCount) x height bytes, so every operation stays inside its blocks; an
// operation that fails leaves the picture it held. Both blocks start
// zero-filled. Copies are deep.
//
// Pixel coordinates count from the top-left corner: y = 0 is the top row,
// the last row of the pixel block. The pixel operations (GetPixelAddress,
// CopyTo, DrawSprite, MapToPalette) work on 8-bit pictures only; on a
// picture of another depth read from a BMP file they do nothing.
class CDIB {
public:
    CDIB();
    virtual ~CDIB();
    // Deep copies; there is no move, so no object is ever left without a
    // picture.
    CDIB(const CDIB&) = default;
    CDIB& operator=(const CDIB&) = default;

    // Reads the picture (loading) or writes it (storing) as a plain BMP file
    // at the archive's position; the result is dropped.
    virtual void Serialize(CArchive& ar);

    // Fills the picture from a built-in raw image (grey-ramp colours).
    virtual int LoadBitResource(int id);
    // A PCX file when the path contains ".pcx" or ".PCX", a BMP file
    // otherwise; null or "" asks with the open dialog.
    virtual int LoadImageFile(const char* fileName);
    // Reads a BMP file from the file's current position.
    virtual int ReadBMP(CFile& file);
    // Writes a BMP file at the file's current position. Raises nothing.
    virtual int WriteBMP(CFile& file);
    // Null or "" asks with the save dialog.
    virtual int SaveImageFile(const char* fileName);
    // One StretchDIBits of the whole picture at (x, y), each pixel scale x
    // scale; 0 without a device context.
    virtual int Draw(CDrawContext* dc, int x, int y, int scale);

    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int MapToPalette(const CPalette* palette);
    virtual ImageRect GetImageRect() const;
    // Copies the cx x cy rectangle at (sx, sy) to (dx, dy) of dest; source
    // bytes equal to the low 8 bits of key are skipped unless key is -1.
    // Rows that run past the bottom of this picture are cut; a rectangle
    // that leaves either picture otherwise copies nothing. Returns the
    // number of rows copied.
    virtual std::uint32_t CopyTo(CDIB* dest, int dx, int dy, int cx, int cy, int sx, int sy,
                                 int key);

    // A blank picture of pixel value 0: the grey ramp, or the 256 colour
    // entries at byte 54 of paletteFile (raises CFileException when that
    // file cannot be read). Sizes below 1, or blocks that cannot be had,
    // give 0 and keep the old picture.
    int Create(int width, int height, const char* paletteFile = nullptr);
    // 256 triples of red, green, blue into the colour table.
    void SetPalette(const unsigned char* table768);
    // Null outside the picture.
    unsigned char* GetPixelAddress(int x, int y);
    const unsigned char* GetPixelAddress(int x, int y) const;
    // Composites a cx x cy sprite (bottom-up rows of cx bytes) with its
    // top-left corner at (x, y); sprite bytes 0 are transparent and the
    // sprite's top row is never drawn. A sprite that does not fit inside
    // the picture draws nothing.
    void DrawSprite(int x, int y, int cx, int cy, const unsigned char* sprite);

    int GetBitCount() const;
    // (width + 3) & ~3 at 8 bits; the row length of the pixel block.
    int GetPitch() const;
    unsigned char* GetBits() { return m_pBits.data(); }
    const unsigned char* GetBits() const { return m_pBits.data(); }
    std::size_t GetBitsSize() const { return m_pBits.size(); }
    unsigned char* GetHeader() { return m_pBMI.data(); }
    const unsigned char* GetHeader() const { return m_pBMI.data(); }

private:
    int ReadPcx(const char* fileName);
    void Adopt(std::vector<unsigned char>&& header, std::vector<unsigned char>&& bits);

    std::vector<unsigned char> m_pBMI;   // kDibHeaderBlockSize bytes
    std::vector<unsigned char> m_pBits;  // the pixel block
};

// Colour-table entries of a header (BITMAPINFOHEADER, or BITMAPCOREHEADER
// when its first field is 12).
int CountColors(const unsigned char* header);

// Places the h runs of w bytes of a raw image block into a pixel block: the
// first run at (h - 1) x w, the last at 0. bitsSize guards the destination.
void CopyRawImage(const unsigned char* raw, std::size_t rawSize, unsigned char* bits,
                  std::size_t bitsSize);

// Copies count bytes, skipping source bytes of 0.
void CopyRowTransparent(unsigned char* dest, const unsigned char* src, int count);

// Largest pixel block a picture may have (256 MiB).
inline constexpr std::int64_t kMaxPixelBlock = std::int64_t{1} << 28;

// BytesPerLine x (Ymax - Ymin + 1) of a PCX header (at least 128 bytes);
// 0 when Ymin > Ymax.
std::uint32_t PcxImageSize(const unsigned char* file);
// Decodes a whole PCX file of length bytes into raw, a raw image block of
// 4 + PcxImageSize bytes: 1 on success, 0 (with a message) when it is not one
// plane, -1 when its width fields disagree, its size is empty, too large or
// inverted, or its data ends before the picture is full.
int DecodePcx(const unsigned char* file, std::size_t length, std::vector<unsigned char>& raw);
