#pragma once

#include <cstdint>
#include <vector>

// A solid pen; the only kind the board view draws with.
struct DrawPen {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    int width = 1;
};

// The surface a picture is drawn on. The core stays free of any toolkit: the
// window layer implements this on its painter, tests implement it in memory.
//
// Pictures reach StretchDIBits as two blocks:
//  - pBMI, the 1064-byte header block: a 40-byte BITMAPINFOHEADER (little-
//    endian; biWidth at byte 4 and biHeight at byte 8 as signed 32-bit, both
//    positive; biBitCount at byte 14) followed by 256 colour entries of four
//    bytes each: blue, green, red, reserved.
//  - pBits, the pixel block: biHeight rows, the first row in memory being the
//    bottom row of the picture. Each row is DibRowBytes(width, bitCount)
//    bytes long (8-bit pictures: the width raised to a multiple of 4); at 8
//    bits a pixel is one byte, an index into the colour table.
// DibToArgb32 below turns the two blocks into plain top-down pixels, so an
// implementation need not know the layout.
class CDrawContext {
public:
    virtual ~CDrawContext() = default;

    // Draws the source rectangle (sx, sy, sw, sh) of the picture, counted
    // from its top-left pixel (sy = 0 is the top row), stretched onto the
    // destination rectangle (dx, dy, dw, dh). Returns the number of source
    // rows drawn, or 0 when nothing could be drawn.
    virtual int StretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                              const unsigned char* pBits, const unsigned char* pBMI) = 0;

    // Selects a pen for the following LineTo calls and returns the pen that
    // was selected before, so the caller can put it back.
    virtual DrawPen SelectPen(const DrawPen& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position up to, not including, (x, y) with the
    // selected pen; (x, y) becomes the current position.
    virtual void LineTo(int x, int y) = 0;
};

// Bytes of one pixel-block row of a picture of this width and bit count:
// whole 32-bit words. 0 for a width below 1 or an unknown bit count.
std::int64_t DibRowBytes(std::int64_t width, int bitCount);

// Decodes the picture of a header block and its pixel block into top-down
// rows of width pixels, each 0xFFRRGGBB (the layout of an ARGB32 image).
// Handles uncompressed pictures of 1, 4, 8, 16 (5-5-5), 24 and 32 bits.
// Returns false, and leaves out empty, for anything else.
bool DibToArgb32(const unsigned char* pBMI, const unsigned char* pBits,
                 std::vector<std::uint32_t>& out, int& width, int& height);
