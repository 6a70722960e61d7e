/*
 * Builds pictures and picture files byte by byte, passes them through CDIB and its helper
 * functions, and compares the resulting pixels, headers, files and messages with exact values. The
 * byte helpers and MakeBmp or MakePcx make the input, TempDir holds it on disk, and Snapshot
 * copies a picture before a call so that a refusal can be shown to have changed nothing. The two
 * doubles in the first anonymous namespace stand in for a drawing surface and for a file that runs
 * out of room. The tool tests run the duvo-image program as a separate process and judge it by
 * exit code, error text and output file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/DIB.h"
#include "image/DrawContext.h"
#include "image/File.h"
#include "image/Palette.h"
#include "image/Resources.h"
#include "support/Process.h"
#include "support/RecordingHooks.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian store of the low 16 bits; higher bits are dropped without complaint, which Put32
// relies on when it passes its whole value for the low half. The vector must already reach at + 1,
// since operator[] does not grow it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// Low half first: 0x12345678 becomes the bytes 78 56 34 12, the order in which BMP fields lie in a
// file.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// The top byte is widened to an unsigned 32-bit value before the shift. As a plain int, a byte of
// 0x80 or more moved up by 24 would reach the sign bit.
std::uint32_t Get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

// Everything a picture holds, to show that a refused operation changed nothing.
struct Snapshot {
    // Both members are copies, not pointers into the picture, so a later change to the picture
    // cannot change the snapshot as well.
    Bytes header;
    Bytes bits;
    explicit Snapshot(const CDIB& d)
        : header(d.GetHeader(), d.GetHeader() + kDibHeaderBlockSize),
          bits(d.GetBits(), d.GetBits() + d.GetBitsSize()) {}
    // Compares header, then bits. Vectors of different length are unequal, so a change of pixel
    // size shows up even where the shared bytes agree.
    bool operator==(const Snapshot&) const = default;
};

// A picture that differs from a fresh one in size, colours and pixels.
CDIB MarkedPicture() {
    // The values run from 1 at the top left to 25 at (4, 2), so no visible pixel is 0, while a
    // fresh picture holds nothing but zeros.
    CDIB d;
    EXPECT_TRUE(d.Create(5, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            *d.GetPixelAddress(x, y) = static_cast<unsigned char>(10 * y + x + 1);
        }
    }
    // Byte 40 is the first one after the 40-byte info header, the blue part of colour 0. The grey
    // ramp has 0 there, so 77 reveals a colour table that was reset.
    d.GetHeader()[40] = 77;
    return d;
}

// Creates its folder on construction and deletes it with everything inside on destruction. The
// name depends on the process id alone, so two objects alive in one process would share a folder,
// and the first to go would empty it for both; the tests keep one each.
class TempDir {
public:
    TempDir()
        : m_path(fs::temp_directory_path() / ("duvo_image_test_" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
    }
    ~TempDir() {
        // The overload that takes an error code reports failure without throwing. An exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // Returns a temporary string. Taking c_str() of it inside a call is fine because the temporary
    // lives until the full expression ends, but the pointer must not be stored for later.
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

void WriteFile(const std::string& path, const Bytes& bytes) {
    // Opening for output truncates an existing file, so tests may reuse a name. The stream closes
    // on return, which puts the bytes in place before the code under test opens the path.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads up to the end of the file without asking for its size first. A path that cannot be
    // opened yields an empty vector, which then fails the size or content comparison.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A BMP file with an info header: bit count, colour table of `colors`
// entries and `dataBytes` of pixel data (pixel byte i = i).
Bytes MakeBmp(int width, int height, int bitCount, int colors, std::size_t dataBytes) {
    // File header, info header, then four bytes per colour. With 256 colours this is 14 + 40 +
    // 1024 = 1078, the pixel offset that many tests below use as a number.
    const std::uint32_t offBits = 14 + 40 + 4 * colors;
    // The zero fill matters for fields that are not set below: compression at byte 30 stays 0, and
    // so does the colours-used count at byte 46, which for 8 bits means a full table of 256.
    Bytes b(offBits + dataBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The total size follows from dataBytes, not from width and height. The caller must pass
    // padded rows times height, such as 4 x 2 = 8 for a 3 x 2 picture with 8 bits.
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, offBits);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(bitCount));
    // Green and the reserved byte stay 0. Entry 1 is therefore blue 1 and red 254, so a reader
    // that swapped red and blue would give a different colour.
    for (int i = 0; i < colors; ++i) {
        b[54 + 4 * i] = static_cast<unsigned char>(i);            // blue
        b[54 + 4 * i + 2] = static_cast<unsigned char>(255 - i);  // red
    }
    for (std::size_t i = 0; i < dataBytes; ++i) {
        b[offBits + i] = static_cast<unsigned char>(i);
    }
    return b;
}

// Lays out a 128-byte header, the encoded data as given, and a 768-byte palette at the very end.
// The first argument becomes the picture's width; xmax is the index of the last column, so 4 bytes
// per line normally go with an xmax of 3. Passing inconsistent values is allowed, and the refusal
// tests do so.
Bytes MakePcx(int bytesPerLine, int xmax, int ymin, int ymax, int planes, const Bytes& data) {
    Bytes b(128, 0);
    // The first four bytes are the PCX signature, the format version, run-length encoding and 8
    // bits per pixel. Xmin at byte 4 keeps its 0.
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    Put16(b, 6, static_cast<std::uint32_t>(ymin));
    Put16(b, 8, static_cast<std::uint32_t>(xmax));
    Put16(b, 10, static_cast<std::uint32_t>(ymax));
    b[65] = static_cast<unsigned char>(planes);
    Put16(b, 66, static_cast<std::uint32_t>(bytesPerLine));
    b.resize(128 + data.size() + 768);
    std::copy(data.begin(), data.end(), b.begin() + 128);
    for (int i = 0; i < 256; ++i) {
        // Palette entries are red, green, blue here, the reverse of the order in a BMP table. Blue
        // is 7 throughout while red rises and green falls, so a mixed-up channel shows at once.
        unsigned char* e = &b[128 + data.size() + 3 * i];
        e[0] = static_cast<unsigned char>(i);
        e[1] = static_cast<unsigned char>(255 - i);
        e[2] = 7;
    }
    return b;
}

// Counts and keeps what Draw hands to the surface.
class CRecordingContext final : public CDrawContext {
public:
    int StretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                      const unsigned char* pBits, const unsigned char* pBMI) override {
        // Keeps the arguments of the latest call in their order: destination position and size,
        // then source position and size.
        args = {dx, dy, dw, dh, sx, sy, sw, sh};
        // Stores the pointers themselves. A test can then see that Draw passes the picture's own
        // buffers and not a copy, as long as that picture is still alive and unchanged.
        bits = pBits;
        bmi = pBMI;
        // Returning the source height lets the caller check that Draw hands this result on.
        return sh;
    }
    // Returns the pen that was selected before, so that a caller can put it back after drawing.
    DrawPen SelectPen(const DrawPen& pen) override { return std::exchange(m_pen, pen); }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}

    std::vector<int> args;
    const unsigned char* bits = nullptr;
    const unsigned char* bmi = nullptr;

private:
    DrawPen m_pen;
};

// A file whose writes fail once `failAfter` writes have succeeded.
class CFailingFile final : public CFile {
public:
    explicit CFailingFile(int failAfter) : m_left(failAfter) {}
    void Write(const void*, unsigned count) override {
        // The test uses the count before lowering it. With failAfter = 1 the first write sees 1
        // and passes, and the second sees 0 and throws.
        if (m_left-- <= 0) {
            throw CFileException(CFileException::diskFull, 28, "failing");
        }
        // Data is dropped and just its length is added up. The throw comes earlier, so a failed
        // write adds nothing to the total.
        written += count;
    }
    unsigned written = 0;

private:
    int m_left;
};

}  // namespace

// ---- The picture object --------------------------------------------------

TEST(DibObject, FreshObjectIsBlankTwentySquareWithGreyRamp) {
    const CDIB d;
    EXPECT_EQ(d.GetWidth(), 20);
    EXPECT_EQ(d.GetHeight(), 20);
    EXPECT_EQ(d.GetBitCount(), 8);
    EXPECT_EQ(d.GetImageRect(), (ImageRect{0, 0, 20, 20}));
    // The assertion stops the test here if the size is wrong; the loop below would otherwise read
    // past the end of a smaller buffer.
    ASSERT_EQ(d.GetBitsSize(), 400u);
    for (std::size_t i = 0; i < 400; ++i) {
        ASSERT_EQ(d.GetBits()[i], 0) << i;
    }
    const unsigned char* h = d.GetHeader();
    // These are info header fields: its own size at byte 0, planes at 12, compression at 16 and
    // colours used at 32. A 0 in the last one stands for the full table of the bit depth.
    EXPECT_EQ(Get32(h), 40u);
    EXPECT_EQ(h[12], 1);
    EXPECT_EQ(Get32(h + 16), 0u);
    EXPECT_EQ(Get32(h + 32), 0u);
    for (int i = 0; i < 256; ++i) {
        const unsigned char* e = h + 40 + 4 * i;
        ASSERT_TRUE(e[0] == i && e[1] == i && e[2] == i && e[3] == 0) << i;
    }
}

TEST(DibObject, PitchRaisesWidthToMultipleOfFour) {
    // Pixel rows are padded to 32-bit boundaries: 367 needs one more byte, 322 needs two and 1
    // needs three, while 20 already fits.
    const struct {
        int width, height, pitch;
    } cases[] = {{367, 368, 368}, {20, 20, 20}, {1, 1, 4}, {3, 2, 4}, {322, 200, 324}};
    for (const auto& c : cases) {
        CDIB d;
        ASSERT_TRUE(d.Create(c.width, c.height));
        EXPECT_EQ(d.GetPitch(), c.pitch) << c.width;
        EXPECT_EQ(d.GetBitsSize(), static_cast<std::size_t>(c.pitch) * c.height) << c.width;
    }
}

TEST(DibObject, CreateRefusesEmptyNegativeAndHugeSizesAndKeepsPicture) {
    CDIB d = MarkedPicture();
    const Snapshot before(d);
    // Besides plain bad sizes, the list holds sizes whose arithmetic overflows. Rounding
    // 0x7FFFFFFF up to a multiple of four exceeds an int, and 65536 x 65536 is 2 to the 32nd,
    // which wraps to 0 in 32 bits and would look like a tiny picture.
    for (auto [w, h] :
         {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -20}, {0x7FFFFFFF, 0x7FFFFFFF}, {65536, 65536}}) {
        EXPECT_EQ(d.Create(w, h), 0) << w << "x" << h;
        EXPECT_TRUE(Snapshot(d) == before);
    }
}

TEST(DibObject, PixelAddressCountsRowsFromTheTop) {
    CDIB d;
    ASSERT_TRUE(d.Create(3, 2));
    // Rows are stored bottom-up, so the lower of the two rows comes first in memory. Pixel (2, 0)
    // lies at (2 - 1 - 0) * 4 + 2 = 6, with 4 as the pitch.
    EXPECT_EQ(d.GetPixelAddress(0, 1), d.GetBits());
    EXPECT_EQ(d.GetPixelAddress(0, 0), d.GetBits() + 4);
    EXPECT_EQ(d.GetPixelAddress(2, 0), d.GetBits() + 6);
    // Column 3 exists in memory as row padding, yet it lies outside the width of 3 and so has no
    // address.
    EXPECT_EQ(d.GetPixelAddress(3, 0), nullptr);
    EXPECT_EQ(d.GetPixelAddress(0, 2), nullptr);
    EXPECT_EQ(d.GetPixelAddress(-1, 0), nullptr);
    EXPECT_EQ(d.GetPixelAddress(0, -1), nullptr);
}

TEST(DibObject, SetPaletteStoresRedGreenBlueAsBlueGreenRed) {
    unsigned char table[768];
    for (int i = 0; i < 256; ++i) {
        table[3 * i] = static_cast<unsigned char>(i);
        table[3 * i + 1] = 3;
        table[3 * i + 2] = static_cast<unsigned char>(255 - i);
    }
    CDIB d;
    d.GetHeader()[43] = 9;  // reserved byte is cleared
    d.SetPalette(table);
    const unsigned char* e0 = d.GetHeader() + 40;
    const unsigned char* e255 = d.GetHeader() + 40 + 4 * 255;
    // Entry 0 went in as red 0, green 3, blue 255 and is stored as 255, 3, 0, with a fourth byte
    // of 0.
    EXPECT_EQ(Bytes(e0, e0 + 4), (Bytes{255, 3, 0, 0}));
    EXPECT_EQ(Bytes(e255, e255 + 4), (Bytes{0, 3, 255, 0}));
    // Setting a palette leaves the colours-used field at 0. MapToPalette behaves differently and
    // writes 256 there.
    EXPECT_EQ(Get32(d.GetHeader() + 32), 0u);
}

TEST(DibObject, CreateReadsColourTableFromPaletteFileAtByte54) {
    TempDir dir;
    Bytes file = MakeBmp(1, 1, 8, 256, 4);
    WriteFile(dir / "pal.bmp", file);
    CDIB d;
    ASSERT_TRUE(d.Create(4, 4, (dir / "pal.bmp").c_str()));
    // The 1024 bytes after the file's two headers must arrive unchanged, because file and picture
    // use the same four-byte entries.
    EXPECT_EQ(Bytes(d.GetHeader() + 40, d.GetHeader() + 1064),
              Bytes(file.begin() + 54, file.begin() + 1078));

    // A short file fills the table as far as it reaches.
    file.resize(54 + 10);
    WriteFile(dir / "short.bmp", file);
    ASSERT_TRUE(d.Create(4, 4, (dir / "short.bmp").c_str()));
    // Blue of entry 2 is the ninth table byte and still comes from the file. Blue of entry 3 lies
    // past its end and must be 0; both the grey ramp and the table loaded before would have left a
    // 3 there.
    EXPECT_EQ(d.GetHeader()[40 + 8], 2);
    EXPECT_EQ(d.GetHeader()[40 + 12], 0);

    // A missing file raises, after the blank picture is in place.
    EXPECT_THROW(d.Create(6, 2, (dir / "missing.bmp").c_str()), CFileException);
    // This failure does not restore the old 4 x 4 picture. Callers who catch the exception find
    // the new size already set.
    EXPECT_EQ(d.GetWidth(), 6);
}

TEST(DibObject, CopyToCutsRowsAtTheBottomAndSkipsTheKey) {
    CDIB src;
    ASSERT_TRUE(src.Create(4, 4));
    // Pixels are numbered so that the value gives the position: (2, 3) holds 33. Column 1 is 0
    // instead, to serve as the transparent value below.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            *src.GetPixelAddress(x, y) = static_cast<unsigned char>(x == 1 ? 0 : 10 * y + x + 1);
        }
    }
    // Filling with 99, a value the source does not contain, lets each untouched destination pixel
    // be recognised. The fill covers the padding bytes too.
    const auto fill = [](CDIB& d) {
        EXPECT_TRUE(d.Create(6, 6));
        std::memset(d.GetBits(), 99, d.GetBitsSize());
    };
    CDIB dst;
    fill(dst);
    // Ten rows asked from row 2: the two rows that exist are copied.
    EXPECT_EQ(src.CopyTo(&dst, 1, 1, 3, 10, 0, 2, -1), 2u);
    EXPECT_EQ(*dst.GetPixelAddress(1, 1), 21);
    EXPECT_EQ(*dst.GetPixelAddress(2, 1), 0);
    EXPECT_EQ(*dst.GetPixelAddress(3, 2), 33);
    EXPECT_EQ(*dst.GetPixelAddress(4, 1), 99);
    EXPECT_EQ(*dst.GetPixelAddress(1, 3), 99);

    fill(dst);
    src.CopyTo(&dst, 0, 0, 4, 4, 0, 0, 0);
    EXPECT_EQ(*dst.GetPixelAddress(1, 0), 99);  // key 0: destination kept
    EXPECT_EQ(*dst.GetPixelAddress(2, 3), 33);

    // Rectangles that leave either picture copy nothing.
    fill(dst);
    const Snapshot before(dst);
    // Only a source height that runs past the bottom is shortened. A start row outside the source,
    // a width beyond it, a negative value or a rectangle that passes the destination's edge, such
    // as 3 + 4 > 6, refuses the whole copy and returns 0.
    EXPECT_EQ(src.CopyTo(&dst, 0, 0, 0, 4, 0, 0, -1), 0u);
    EXPECT_EQ(src.CopyTo(&dst, 0, 0, 4, 4, 0, 4, -1), 0u);
    EXPECT_EQ(src.CopyTo(&dst, 3, 0, 4, 4, 0, 0, -1), 0u);
    EXPECT_EQ(src.CopyTo(&dst, 0, 4, 4, 4, 0, 0, -1), 0u);
    EXPECT_EQ(src.CopyTo(&dst, -1, 0, 4, 4, 0, 0, -1), 0u);
    EXPECT_EQ(src.CopyTo(&dst, 0, 0, 5, 4, 0, 0, -1), 0u);
    EXPECT_EQ(src.CopyTo(&dst, 0, 0, -3, 4, 0, 0, -1), 0u);
    EXPECT_EQ(src.CopyTo(nullptr, 0, 0, 4, 4, 0, 0, -1), 0u);
    EXPECT_TRUE(Snapshot(dst) == before);
}

TEST(DibObject, DrawStretchesWholePictureOnce) {
    CDIB d;
    ASSERT_TRUE(d.Create(7, 5));
    CRecordingContext dc;
    EXPECT_EQ(d.Draw(&dc, 3, 4, 2), 5);
    // At scale 2 the target is 14 x 10, while the source rectangle is still the whole 7 x 5
    // picture.
    EXPECT_EQ(dc.args, (std::vector<int>{3, 4, 14, 10, 0, 0, 7, 5}));
    EXPECT_EQ(dc.bits, d.GetBits());
    EXPECT_EQ(dc.bmi, d.GetHeader());
    EXPECT_EQ(d.Draw(nullptr, 0, 0, 1), 0);
}

TEST(DibObject, DecodesPicturesToTopDownArgb) {
    CDIB d;
    ASSERT_TRUE(d.Create(3, 2));
    unsigned char table[768] = {};
    table[3 * 5] = 200;      // entry 5 red
    table[3 * 6 + 2] = 100;  // entry 6 blue
    d.SetPalette(table);
    *d.GetPixelAddress(0, 0) = 5;
    *d.GetPixelAddress(2, 1) = 6;
    std::vector<std::uint32_t> out;
    int w = 0, h = 0;
    // The output has no row padding and starts at the top, so pixel (x, y) has index y * w + x;
    // (2, 1) is element 5.
    ASSERT_TRUE(DibToArgb32(d.GetHeader(), d.GetBits(), out, w, h));
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    // Alpha is set to 0xFF. Red 200 is 0xC8, blue 100 is 0x64, and a pixel left at index 0 takes
    // the black entry 0.
    EXPECT_EQ(out[0], 0xFFC80000u);
    EXPECT_EQ(out[1], 0xFF000000u);
    EXPECT_EQ(out[5], 0xFF000064u);

    // 24-bit and 1-bit pictures read from files are shown through their header.
    TempDir dir;
    // Two pixels of three bytes make 6, padded to 8. The data bytes count up from 0 in blue,
    // green, red order, so the first pixel has red 2, green 1, blue 0.
    Bytes bmp = MakeBmp(2, 1, 24, 0, 8);
    WriteFile(dir / "rgb.bmp", bmp);
    CDIB rgb;
    ASSERT_TRUE(rgb.LoadImageFile((dir / "rgb.bmp").c_str()));
    ASSERT_TRUE(DibToArgb32(rgb.GetHeader(), rgb.GetBits(), out, w, h));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF020100u, 0xFF050403u}));
    EXPECT_EQ(rgb.GetPixelAddress(0, 0), nullptr);  // pixel operations are 8-bit only

    Bytes mono = MakeBmp(9, 1, 1, 2, 4);
    // One bit per pixel, with the highest bit leftmost: 0x80 in the first byte sets pixel 0, and
    // in the second byte pixel 8. Nine pixels take two bytes, which are padded to four.
    mono[mono.size() - 4] = 0x80;
    mono[mono.size() - 3] = 0x80;
    WriteFile(dir / "mono.bmp", mono);
    ASSERT_TRUE(rgb.LoadImageFile((dir / "mono.bmp").c_str()));
    ASSERT_TRUE(DibToArgb32(rgb.GetHeader(), rgb.GetBits(), out, w, h));
    ASSERT_EQ(w, 9);
    EXPECT_EQ(out[0], 0xFFFE0001u);  // entry 1: red 254, blue 1
    EXPECT_EQ(out[1], 0xFFFF0000u);  // entry 0
    EXPECT_EQ(out[8], 0xFFFE0001u);
}

TEST(DibObject, MapToPaletteTranslatesPixelsAndTakesPaletteColours) {
    CDIB d;
    ASSERT_TRUE(d.Create(3, 1));  // grey ramp
    *d.GetPixelAddress(0, 0) = 10;
    *d.GetPixelAddress(1, 0) = 200;
    d.GetBits()[3] = 250;  // the row-end byte is translated too
    // Index 2 is a dark red that no grey is closest to: grey 10 goes to black and 200 to white,
    // since 55 away in three channels beats 72, 200 and 200.
    const CPalette palette({{0, 0, 0, 0}, {255, 255, 255, 0}, {128, 0, 0, 0}});
    EXPECT_EQ(d.MapToPalette(nullptr), 0);
    const CPalette none;
    EXPECT_EQ(d.MapToPalette(&none), 0);
    ASSERT_EQ(d.MapToPalette(&palette), 1);
    // The third pixel was never set and stays 0. The last value is the padding byte, whose grey
    // 250 also becomes white.
    EXPECT_EQ(Bytes(d.GetBits(), d.GetBits() + 4), (Bytes{0, 1, 0, 1}));
    const unsigned char* t = d.GetHeader() + 40;
    EXPECT_EQ(Bytes(t, t + 12), (Bytes{0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 128, 0}));
    EXPECT_EQ(t[12], 3);  // past the palette's entries the table is kept
    // The colours-used field now holds the full count, although the palette had three entries,
    // because the table still keeps its old colours after them.
    EXPECT_EQ(Get32(d.GetHeader() + 32), 256u);
}

TEST(DibObject, PaletteAnswersNearestEntry) {
    const CPalette p = CPalette::FromRgbTable(g_boardPalette, 256);
    EXPECT_EQ(p.GetEntryCount(), 256);
    // White matches entry 255 and (3, 3, 3) matches entry 0 exactly. An empty palette has no
    // nearest entry and answers CLR_INVALID instead of an index.
    EXPECT_EQ(p.GetNearestPaletteIndex(255, 255, 255), 255u);
    EXPECT_EQ(p.GetNearestPaletteIndex(3, 3, 3), 0u);
    EXPECT_EQ(CPalette().GetNearestPaletteIndex(1, 2, 3), CLR_INVALID);
    PaletteEntry e[4];
    // Four entries are asked for from 254, but the palette ends at 255, so two are filled in and
    // the result says so. Elements e[2] and e[3] must not be read.
    EXPECT_EQ(p.GetPaletteEntries(254, 4, e), 2u);
    EXPECT_EQ(e[1].peRed, 255);
}

TEST(DibObject, CountColorsFollowsBitCountAndColoursUsed) {
    // A non-zero colours-used value counts, up to what the bit depth can address: 300 at 8 bits
    // gives 256, and 99 at 4 bits gives 16. With 24 bits there is no such limit, and 0 means that
    // no table exists.
    const struct {
        std::uint32_t size;
        int bits;
        std::uint32_t used;
        int expected;
    } cases[] = {
        {40, 8, 0, 256}, {40, 8, 300, 256}, {40, 8, 100, 100}, {40, 24, 0, 0},  {40, 24, 7, 7},
        {40, 1, 0, 2},   {40, 4, 99, 16},   {12, 4, 0, 16},    {12, 8, 0, 256}, {12, 1, 0, 2},
    };
    for (const auto& c : cases) {
        Bytes h(40, 0);
        Put32(h, 0, c.size);
        // The 12-byte core header keeps its bit count at byte 10 instead of 14 and has no
        // colours-used field, so its count follows from the bits alone.
        if (c.size == 12) {
            Put16(h, 10, static_cast<std::uint32_t>(c.bits));
        } else {
            Put16(h, 14, static_cast<std::uint32_t>(c.bits));
            Put32(h, 32, c.used);
        }
        EXPECT_EQ(CountColors(h.data()), c.expected) << c.size << " " << c.bits << " " << c.used;
    }
}

// ---- Raw images, sprites and the built-in pictures ----------------------

TEST(RawImage, RunsAreStoredLastRunFirst) {
    {
        // A raw image begins with two little-endian 16-bit words, the number of runs and the
        // length of each. Run i goes to (count - 1 - i) * length, which turns top-down data into
        // bottom-up rows: the first run lands at offset 4 here.
        const Bytes raw = {2, 0, 4, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        Bytes bits(8, 0);
        CopyRawImage(raw.data(), raw.size(), bits.data(), bits.size());
        EXPECT_EQ(bits, (Bytes{5, 6, 7, 8, 1, 2, 3, 4}));  // top row 1 2 3 4
    }
    {
        // Width 3, pitch 4: the runs ignore the pitch and the last bytes stay 0.
        const Bytes raw = {2, 0, 3, 0, 1, 2, 3, 4, 5, 6};
        CDIB d;
        ASSERT_TRUE(d.Create(3, 2));
        CopyRawImage(raw.data(), raw.size(), d.GetBits(), d.GetBitsSize());
        EXPECT_EQ(Bytes(d.GetBits(), d.GetBits() + 8), (Bytes{4, 5, 6, 1, 2, 3, 0, 0}));
        // The pixel pointer uses a pitch of 4, so the top row starts at byte 4, in the middle of
        // the first run, and shows 2, 3, 0. Rows come out straight only if the run length equals
        // the pitch.
        EXPECT_EQ(*d.GetPixelAddress(0, 0), 2);
        EXPECT_EQ(*d.GetPixelAddress(2, 0), 0);
    }
    {
        // A block shorter than its size word, or a destination too small,
        // copies only whole runs that fit.
        const Bytes raw = {3, 0, 2, 0, 1, 2, 3};
        Bytes bits(6, 9);
        CopyRawImage(raw.data(), raw.size(), bits.data(), bits.size());
        // Three runs of two are announced. The first goes to offset 4; the second has a single
        // byte left and is dropped whole. In the two-byte destination that first run does not fit
        // either, so nothing is written.
        EXPECT_EQ(bits, (Bytes{9, 9, 9, 9, 1, 2}));
        Bytes small(2, 9);
        CopyRawImage(raw.data(), raw.size(), small.data(), small.size());
        EXPECT_EQ(small, (Bytes{9, 9}));
    }
}

TEST(BuiltinImages, BoardLoadsAs367By368WithBlackTopRow) {
    CDIB board;
    ASSERT_TRUE(board.LoadBitResource(IDB_BOARD));
    EXPECT_EQ(board.GetWidth(), 367);
    EXPECT_EQ(board.GetHeight(), 368);
    // Loading a built-in picture brings pixels but no colours. Callers have to apply
    // g_boardPalette themselves, as the next line does.
    EXPECT_EQ(board.GetHeader()[40 + 4 * 7], 7);  // still the grey ramp
    board.SetPalette(g_boardPalette);
    for (int x = 0; x < 367; ++x) {
        ASSERT_EQ(*board.GetPixelAddress(x, 0), 0) << x;
    }
    EXPECT_EQ(Bytes(board.GetHeader() + 40, board.GetHeader() + 44), (Bytes{3, 3, 3, 0}));
    // Every other row is wood.
    for (int y = 1; y < 368; ++y) {
        for (int x = 0; x < 367; ++x) {
            const int v = *board.GetPixelAddress(x, y);
            // Wood stays clear of 0, the transparent value, and of the range from 222 upwards that
            // the stones use, so the tests can tell board and stone pixels apart by value.
            ASSERT_TRUE(v >= 1 && v <= 221) << x << "," << y;
        }
    }
}

TEST(BuiltinImages, GridLinesAndStarPointsLieWhereStonesAreDrawn) {
    CDIB board;
    ASSERT_TRUE(board.LoadBitResource(IDB_BOARD));
    // The crossing for column 0, row 0 is pixel (12, 11), and lines are 19 pixels apart. The last
    // ones are at 12 + 18 * 19 = 354 and 11 + 18 * 19 = 353, and the inclusive loops below check
    // the lines up to those ends.
    const int line = *board.GetPixelAddress(12, 11);
    for (int k = 0; k < 19; ++k) {
        for (int t = 11; t <= 11 + 18 * 19; ++t) {
            ASSERT_EQ(*board.GetPixelAddress(12 + 19 * k, t), line) << "column line " << k;
        }
        for (int t = 12; t <= 12 + 18 * 19; ++t) {
            ASSERT_EQ(*board.GetPixelAddress(t, 11 + 19 * k), line) << "row line " << k;
        }
    }
    // Between the lines there is no line colour, except around star points.
    const auto isStar = [](int k) { return k == 3 || k == 9 || k == 15; };
    for (int r = 0; r < 18; ++r) {
        for (int c = 0; c < 18; ++c) {
            EXPECT_NE(*board.GetPixelAddress(12 + 19 * c + 9, 11 + 19 * r + 9), line);
        }
    }
    for (int r = 0; r < 19; ++r) {
        for (int c = 0; c < 19; ++c) {
            // The pixel diagonally next to a crossing belongs to neither line. It has the line
            // colour just where a dot is drawn, which makes one sample enough to find the nine
            // star points.
            const bool dot = *board.GetPixelAddress(12 + 19 * c + 1, 11 + 19 * r + 1) == line;
            EXPECT_EQ(dot, isStar(c) && isStar(r)) << c << "," << r;
        }
    }
}

TEST(BuiltinImages, PaletteKeepsTheGreyEndAndFourKPlusThree) {
    // These are the entries from 226 to 254 in falling order. Several steps are uneven, so the
    // values are listed and not computed.
    const unsigned char greys[] = {247, 239, 231, 223, 215, 207, 199, 191, 183, 175,
                                   167, 159, 151, 143, 135, 123, 115, 107, 99,  91,
                                   83,  75,  67,  59,  43,  35,  27,  19,  11};
    const auto entry = [](int i) {
        return Bytes(g_boardPalette + 3 * i, g_boardPalette + 3 * i + 3);
    };
    EXPECT_EQ(entry(0), (Bytes{3, 3, 3}));
    EXPECT_EQ(entry(222), (Bytes{27, 19, 19}));
    EXPECT_EQ(entry(223), (Bytes{151, 143, 143}));
    EXPECT_EQ(entry(224), (Bytes{183, 175, 175}));
    EXPECT_EQ(entry(225), (Bytes{191, 183, 183}));
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(entry(226 + i), (Bytes{greys[i], greys[i], greys[i]})) << 226 + i;
    }
    EXPECT_EQ(entry(255), (Bytes{255, 255, 255}));
    EXPECT_EQ(entry(1), (Bytes{51, 51, 35}));
    EXPECT_EQ(entry(3), (Bytes{135, 135, 123}));
    EXPECT_EQ(entry(43), (Bytes{239, 223, 199}));
    EXPECT_EQ(entry(102), (Bytes{207, 159, 115}));
    for (int i = 0; i < 768; ++i) {
        // Each component has its two lowest bits set, as in 51 = 4 * 12 + 3.
        ASSERT_EQ(g_boardPalette[i] % 4, 3) << i;
    }
}

TEST(BuiltinImages, StonesAreDiscsCentredOnTheCrossing) {
    const struct {
        int id;
        // The column differs because the stones are drawn at different offsets: black 2 pixels
        // into the cell and white 3. Both 10 + 2 and 9 + 3 give 12, the column of the grid line.
        int centreX;  // sprite column that lands on the grid line
        int lowest, highest;
    } stones[] = {{IDB_BLACK_STONE, 10, 222, 254}, {IDB_WHITE_STONE, 9, 223, 255}};
    for (const auto& s : stones) {
        CDIB d;
        ASSERT_TRUE(d.LoadBitResource(s.id));
        EXPECT_EQ(d.GetWidth(), 20);
        EXPECT_EQ(d.GetHeight(), 20);
        int stray = 0;
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(*d.GetPixelAddress(x, 19), 0);  // bottom row
            stray += *d.GetPixelAddress(x, 0) != 0;
        }
        // These bytes would show as dirt above the stone if they were drawn. DrawSprite has to
        // leave out the top row for that reason.
        EXPECT_GT(stray, 0);  // the undrawn top row holds stray bytes
        // Grey inside, transparent in the corners, symmetric reach about
        // the crossing pixel (centreX, 11).
        for (int dy = -6; dy <= 6; ++dy) {
            const int v = *d.GetPixelAddress(s.centreX, 11 + dy);
            EXPECT_TRUE(v >= s.lowest && v <= s.highest) << dy;
            const int h = *d.GetPixelAddress(s.centreX + dy, 11);
            EXPECT_TRUE(h >= s.lowest && h <= s.highest) << dy;
        }
        // The upper corners are taken from row 1, since row 0 is the one with stray values.
        for (const auto& [x, y] : {std::pair{0, 1}, {19, 1}, {0, 18}, {19, 18}}) {
            EXPECT_EQ(*d.GetPixelAddress(x, y), 0);
        }
        // Solid at a distance of 6 in the four directions and empty 9 above and to the left: this
        // bounds the size of the disc without fixing its exact edge.
        EXPECT_EQ(*d.GetPixelAddress(s.centreX, 2), 0);
        EXPECT_EQ(*d.GetPixelAddress(s.centreX - 9, 11), 0);
    }
}

TEST(BuiltinImages, UnknownIdKeepsPicture) {
    CDIB d = MarkedPicture();
    const Snapshot before(d);
    EXPECT_EQ(d.LoadBitResource(153), 0);
    EXPECT_EQ(d.LoadBitResource(0), 0);
    EXPECT_TRUE(Snapshot(d) == before);
    EXPECT_EQ(d.LoadBitResource(0x10000 | IDB_WHITE_STONE), 1);  // only the low 16 bits count
}

TEST(Sprite, DrawSpriteSkipsTopRowAndTransparentPixels) {
    CDIB board;
    ASSERT_TRUE(board.Create(40, 40));
    std::memset(board.GetBits(), 50, board.GetBitsSize());
    Bytes sprite(400);
    for (int i = 0; i < 400; ++i) {
        // A third of the bytes are 0 and count as transparent; the others lie between 100 and 106
        // and cannot be mistaken for the background of 50.
        sprite[i] = static_cast<unsigned char>(i % 3 == 0 ? 0 : 100 + i % 7);
    }
    board.DrawSprite(7, 9, 20, 20, sprite.data());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int v = *board.GetPixelAddress(x, y);
            // The sprite covers rows 9 to 28, but drawing starts at row 10 because its top row is
            // skipped.
            const bool inside = x >= 7 && x < 27 && y >= 10 && y < 29;
            // Sprite pixel (c, r) from its top-left corner is byte (19 - r) * 20 + c.
            const int s = inside ? sprite[(19 - (y - 9)) * 20 + (x - 7)] : 0;
            ASSERT_EQ(v, inside && s != 0 ? s : 50) << x << "," << y;
        }
    }

    // One row, or a sprite that leaves the picture, draws nothing.
    CDIB other;
    ASSERT_TRUE(other.Create(40, 40));
    const Snapshot blank(other);
    // With a height of 1 the only row is the skipped one. The calls after it pass an edge by one
    // or more pixels, such as 21 + 20 = 41 in a width of 40, and a sprite that does not fit is
    // refused whole, not clipped.
    other.DrawSprite(0, 0, 20, 1, sprite.data());
    other.DrawSprite(21, 0, 20, 20, sprite.data());
    other.DrawSprite(-1, 0, 20, 20, sprite.data());
    other.DrawSprite(0, 21, 20, 20, sprite.data());
    other.DrawSprite(0, -2, 20, 20, sprite.data());
    other.DrawSprite(0, 0, 20, 0x7FFFFFFF, sprite.data());
    other.DrawSprite(0, 0, 20, 20, nullptr);
    EXPECT_TRUE(Snapshot(other) == blank);
}

TEST(Sprite, BuiltinStonesDrawnAtGameSpotsTouchOnlyTheirCell) {
    CDIB board, black, white;
    ASSERT_TRUE(board.LoadBitResource(IDB_BOARD));
    ASSERT_TRUE(black.LoadBitResource(IDB_BLACK_STONE));
    ASSERT_TRUE(white.LoadBitResource(IDB_WHITE_STONE));
    // The copy must own its pixels. If it shared them with board, the comparison below would find
    // no difference and the count would stay 0.
    const CDIB empty = board;
    board.DrawSprite(19 * 18 + 3, 19 * 18, 20, 20, white.GetBits());
    board.DrawSprite(19 * 0 + 2, 19 * 0, 20, 20, black.GetBits());
    EXPECT_GE(*board.GetPixelAddress(12 + 19 * 18, 11 + 19 * 18), 223);
    EXPECT_GE(*board.GetPixelAddress(12, 11), 222);
    EXPECT_EQ(*board.GetPixelAddress(12, 0), 0);  // top row stays 0
    int changed = 0;
    for (int y = 0; y < 368; ++y) {
        for (int x = 0; x < 367; ++x) {
            if (*board.GetPixelAddress(x, y) != *empty.GetPixelAddress(x, y)) {
                ++changed;
                // Black at (2, 0) can touch rows 1 to 19 and white at (345, 342) rows 343 to 361;
                // the first row of each sprite is left out.
                const bool nearBlack = x >= 2 && x < 22 && y >= 1 && y < 20;
                const bool nearWhite = x >= 345 && x < 365 && y >= 343 && y < 362;
                ASSERT_TRUE(nearBlack || nearWhite) << x << "," << y;
            }
        }
    }
    // Each stone is expected to alter more than 150 pixels on average. Without this check, drawing
    // nothing would pass the loop above.
    EXPECT_GT(changed, 2 * 150);
}

// ---- BMP files --------------------------------------------------------------

TEST(BmpFile, WritesHeadersTableAndPixelBlock) {
    TempDir dir;
    // The second size has padded rows: 367 pixels take 368 bytes, so the file must have 1078 + 368
    // * 368 = 136502 bytes.
    for (auto [w, h] : {std::pair{20, 20}, {367, 368}}) {
        CDIB d;
        ASSERT_TRUE(d.Create(w, h));
        const std::string path = dir / "out.bmp";
        ASSERT_TRUE(d.SaveImageFile(path.c_str()));
        const Bytes file = ReadFile(path);
        const std::size_t expected = 1078 + static_cast<std::size_t>(d.GetPitch()) * h;
        ASSERT_EQ(file.size(), expected);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Get32(&file[2]), expected);
        EXPECT_EQ(Get32(&file[6]), 0u);
        EXPECT_EQ(Get32(&file[10]), 1078u);
        // The picture's header block, 40 bytes of header and 1024 of colours, goes into the file
        // as it is in memory.
        EXPECT_EQ(Bytes(file.begin() + 14, file.begin() + 1078),
                  Bytes(d.GetHeader(), d.GetHeader() + 1064));
    }
}

TEST(BmpFile, RoundTripKeepsHeaderColoursAndPixels) {
    TempDir dir;
    CDIB d;
    ASSERT_TRUE(d.LoadBitResource(IDB_BOARD));
    d.SetPalette(g_boardPalette);
    ASSERT_TRUE(d.SaveImageFile((dir / "board.bmp").c_str()));
    CDIB back;
    ASSERT_TRUE(back.LoadImageFile((dir / "board.bmp").c_str()));
    EXPECT_TRUE(Snapshot(back) == Snapshot(d));

    // Through Serialize, at a position inside a larger file.
    CFile file;
    ASSERT_TRUE(file.Open((dir / "archive").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    // The offsets inside a BMP count from its own first byte. Placing it at position 100 shows
    // that neither writing nor reading takes the start of the file as the origin.
    const Bytes lead(100, 'x');
    file.Write(lead.data(), 100);
    CArchive store(&file, CArchive::store);
    d.Serialize(store);
    // Storing moved the position to the end of the picture, so it has to go back to where the
    // picture begins before loading.
    file.Seek(100, CFile::begin);
    CArchive load(&file, CArchive::load);
    // Starting from different contents proves that the equality below comes from loading.
    CDIB fromArchive = MarkedPicture();
    fromArchive.Serialize(load);
    EXPECT_TRUE(Snapshot(fromArchive) == Snapshot(d));
}

TEST(BmpFile, ReadsAtTheFilePositionAndCoreHeaders) {
    TempDir dir;
    // A 1-bit core-header file: 2 colour entries of 3 bytes, 2 x 1 pixels.
    Bytes core(14 + 40, 0);  // padded so that the 40-byte header read succeeds
    core[0] = 'B';
    core[1] = 'M';
    // The real file has 14 + 12 + 6 + 4 = 36 bytes, and its pixels start at 32. The remaining
    // bytes of the vector are the padding mentioned above and belong to no field.
    Put32(core, 2, 14 + 12 + 6 + 4);
    Put32(core, 10, 14 + 12 + 6);
    Put32(core, 14, 12);
    // Core header fields are 16 bits wide: width 2, height 1, one plane, one bit per pixel.
    Put16(core, 18, 2);
    Put16(core, 20, 1);
    Put16(core, 22, 1);
    Put16(core, 24, 1);
    const Bytes triples = {1, 2, 3, 4, 5, 6};
    std::copy(triples.begin(), triples.end(), core.begin() + 26);
    core[32] = 0x40;
    // The bytes in front are 0xEE, so a read from the start of the file would not find the BM
    // signature.
    Bytes shifted(100 + core.size(), 0xEE);
    std::copy(core.begin(), core.end(), shifted.begin() + 100);
    WriteFile(dir / "core.bmp", shifted);

    CFile file;
    ASSERT_TRUE(file.Open((dir / "core.bmp").c_str(), CFile::modeRead));
    file.Seek(100, CFile::begin);
    CDIB d;
    ASSERT_TRUE(d.ReadBMP(file));
    EXPECT_EQ(d.GetWidth(), 2);
    EXPECT_EQ(d.GetHeight(), 1);
    EXPECT_EQ(d.GetBitCount(), 1);
    EXPECT_EQ(Get32(d.GetHeader()), 40u);
    const unsigned char* t = d.GetHeader() + 40;
    // Three-byte entries are widened to four with a 0 added, and the header is stored as a 40-byte
    // one. The rest of the picture then deals with a single layout; the third entry is empty
    // because the file has two.
    EXPECT_EQ(Bytes(t, t + 12), (Bytes{1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}));
    ASSERT_EQ(d.GetBitsSize(), 4u);
    EXPECT_EQ(d.GetBits()[0], 0x40);
}

TEST(BmpFile, RefusesHostileFilesAndKeepsPicture) {
    const auto base = [] { return MakeBmp(3, 2, 8, 256, 8); };
    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    // Each case starts from a new valid file of 1086 bytes and damages it in one respect, so that
    // a failure points to one rule.
    const auto add = [&](const char* name, auto change) {
        Bytes b = base();
        change(b);
        cases.push_back({name, b});
    };
    add("shorter than the file header", [](Bytes& b) { b.resize(10); });
    add("shorter than the info header", [](Bytes& b) { b.resize(40); });
    add("not BM", [](Bytes& b) { b[1] = 'A'; });
    add("108-byte header", [](Bytes& b) { Put32(b, 14, 108); });
    add("124-byte header", [](Bytes& b) { Put32(b, 14, 124); });
    add("zero width", [](Bytes& b) { Put32(b, 18, 0); });
    add("negative width", [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-3)); });
    add("zero height", [](Bytes& b) { Put32(b, 22, 0); });
    add("negative height", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-2)); });
    add("huge size", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF), Put32(b, 22, 0x7FFFFFFF); });
    add("unknown bit count", [](Bytes& b) { Put16(b, 28, 7); });
    add("compressed", [](Bytes& b) { Put32(b, 30, 1); });
    // The bit count becomes 24 because an 8-bit picture caps this number at 256 and would not be
    // refused for it. In the next case, four times 0xFFFFFFFF wraps in 32 bits, so the limit must
    // hold before any multiplication.
    add("more than 256 colours", [](Bytes& b) { Put16(b, 28, 24), Put32(b, 46, 300); });
    add("colour count that wraps", [](Bytes& b) { Put16(b, 28, 24), Put32(b, 46, 0xFFFFFFFF); });
    // A stated size of 1085 leaves 7 bytes after the offset of 1078, one less than the two rows of
    // 4 need.
    add("pixel data shorter than pitch x height", [](Bytes& b) { Put32(b, 2, Get32(&b[2]) - 1); });
    add("bfOffBits past bfSize", [](Bytes& b) { Put32(b, 10, Get32(&b[2]) + 1); });
    add("bfOffBits past the end of the file",
        [](Bytes& b) { Put32(b, 10, 5000), Put32(b, 2, 5008); });
    add("file shorter than bfSize", [](Bytes& b) { Put32(b, 2, 1u << 31); });
    add("colour table cut short", [](Bytes& b) { b.resize(54 + 500); });
    add("pixel data cut short", [](Bytes& b) { b.resize(b.size() - 1); });
    // As a core header the same file is sound: 3 x 2, 8 bits, 768 bytes of table.
    const auto core = [](Bytes& b) {
        Put32(b, 14, 12);
        Put16(b, 18, 3);
        Put16(b, 20, 2);
        Put16(b, 22, 1);
        Put16(b, 24, 8);
    };
    // The colour table of the core header runs from byte 26 to 793, so 100 bytes of it are too
    // few.
    add("core header cut short", [&](Bytes& b) { core(b), b.resize(26 + 100); });
    add("core header zero width", [&](Bytes& b) { core(b), Put16(b, 18, 0); });
    add("core header zero height", [&](Bytes& b) { core(b), Put16(b, 20, 0); });

    TempDir dir;
    CRecordingHooks hooks;
    {
        // The unchanged base is accepted, so each refusal is the change's doing.
        CDIB d;
        WriteFile(dir / "base.bmp", base());
        ASSERT_TRUE(d.LoadImageFile((dir / "base.bmp").c_str()));
        Bytes asCore = base();
        core(asCore);
        WriteFile(dir / "core.bmp", asCore);
        ASSERT_TRUE(d.LoadImageFile((dir / "core.bmp").c_str()));
        EXPECT_EQ(d.GetWidth(), 3);
    }
    for (const Case& c : cases) {
        const std::string path = dir / "hostile.bmp";
        WriteFile(path, c.file);
        // A new marked picture for each file keeps one failure from spoiling the next comparison.
        CDIB d = MarkedPicture();
        const Snapshot before(d);
        EXPECT_EQ(d.LoadImageFile(path.c_str()), 0) << c.name;
        EXPECT_TRUE(Snapshot(d) == before) << c.name;
    }
    // A malformed BMP is refused by the return value alone, without a message box.
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(BmpFile, WriteFailuresEndWithZero) {
    CDIB d;
    // The picture is written in three steps: 14 bytes of file header, 1064 of header and colours,
    // 400 of pixels. Stopping after 0, 1 or 2 steps leaves 0, 14 or 1078 bytes, and the exception
    // must turn into a result of 0.
    for (int failAfter = 0; failAfter < 3; ++failAfter) {
        CFailingFile file(failAfter);
        EXPECT_EQ(d.WriteBMP(file), 0) << failAfter;
        EXPECT_EQ(file.written, failAfter == 0 ? 0u : failAfter == 1 ? 14u : 1078u);
    }
    CFailingFile ok(3);
    EXPECT_EQ(d.WriteBMP(ok), 1);
    EXPECT_EQ(ok.written, 1478u);
}

// ---- File names, dialogs and messages ---------------------------------

TEST(ImageFiles, DialogsAndMessages) {
    TempDir dir;
    CRecordingHooks hooks;
    CDIB d = MarkedPicture();
    const Snapshot before(d);

    // A null name brings up the file dialog. The recording hooks have no answer queued, which
    // counts as cancelling, and the filter lists are kept in the order of the calls.
    EXPECT_EQ(d.LoadImageFile(nullptr), 0);  // cancelled
    EXPECT_EQ(d.SaveImageFile(""), 0);
    EXPECT_EQ(
        hooks.dialogFilters,
        (std::vector<std::string>{"Image files (*.PCX, *.BMP)|*.PCX;*.BMP|All files (*.*)|*.*||",
                                  "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||"}));
    EXPECT_TRUE(hooks.messages.empty());

    const std::string path = dir / "chosen.bmp";
    // Answers are queued before the call that asks for them, since the dialog is answered during
    // the call.
    hooks.saveAnswers.push_back(path);
    ASSERT_EQ(d.SaveImageFile(nullptr), 1);
    hooks.openAnswers.push_back(path);
    CDIB back;
    ASSERT_EQ(back.LoadImageFile(nullptr), 1);
    EXPECT_TRUE(Snapshot(back) == before);

    // A missing input fails silently, while the failed save below must tell the user.
    EXPECT_EQ(d.LoadImageFile((dir / "missing.bmp").c_str()), 0);
    EXPECT_TRUE(hooks.messages.empty());

    EXPECT_EQ(d.SaveImageFile((dir / "no/such/dir.bmp").c_str()), 0);
    EXPECT_EQ(hooks.messages, (std::vector<std::string>{"Failed to open file"}));
    EXPECT_EQ(hooks.captions, (std::vector<std::string>{""}));
    // A device that takes no bytes, where there is one (never create it).
    if (fs::is_character_file("/dev/full")) {
        EXPECT_EQ(d.SaveImageFile("/dev/full"), 0);
        EXPECT_EQ(hooks.messages.back(), "Failed to save file");
    }
    EXPECT_TRUE(Snapshot(d) == before);
}

TEST(ImageFiles, NameDecidesBetweenPcxAndBmp) {
    TempDir dir;
    CRecordingHooks hooks;
    // Both data bytes are below 0xC0 and therefore stand for single pixels, 9 and 8.
    const Bytes pcx = MakePcx(2, 1, 0, 0, 1, {9, 8});
    // Mixed case is not ".pcx": read as BMP, and refused without a message.
    WriteFile(dir / "old.Pcx", pcx);
    CDIB d;
    EXPECT_EQ(d.LoadImageFile((dir / "old.Pcx").c_str()), 0);
    // The name counts as PCX when it contains the extension in all lower or all upper case, even
    // in the middle: old.pcx.bmp goes to the PCX reader despite its ending.
    for (const char* name : {"old.pcx.bmp", "OLD.PCX", "a.pcx"}) {
        WriteFile(dir / name, pcx);
        CDIB p;
        ASSERT_EQ(p.LoadImageFile((dir / name).c_str()), 1) << name;
        EXPECT_EQ(p.GetWidth(), 2);
        EXPECT_EQ(*p.GetPixelAddress(1, 0), 8);
    }
    EXPECT_TRUE(hooks.messages.empty());
}

// ---- PCX files ----------------------------------------------------------

TEST(PcxFile, DecodesRunsAcrossLinesAndPlacesRowsTopDown) {
    TempDir dir;
    // 4 x 3: a run of 5 sevens crosses into the second line; 0xBF is a
    // single pixel; the last run is cut at the last pixel.
    const Bytes data = {0xC5, 7, 0xBF, 1, 2, 3, 0xC9, 4};
    WriteFile(dir / "p.pcx", MakePcx(4, 3, 0, 2, 1, data));
    CDIB d;
    ASSERT_EQ(d.LoadImageFile((dir / "p.pcx").c_str()), 1);
    ASSERT_EQ(d.GetWidth(), 4);
    ASSERT_EQ(d.GetHeight(), 3);
    const Bytes expect = {7, 7, 7, 7, 7, 191, 1, 2, 3, 4, 4, 4};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(*d.GetPixelAddress(x, y), expect[4 * y + x]) << x << "," << y;
        }
    }
    // The palette: entry i is red i, green 255 - i, blue 7.
    const unsigned char* e = d.GetHeader() + 40 + 4 * 10;
    EXPECT_EQ(Bytes(e, e + 4), (Bytes{7, 245, 10, 0}));

    // Decoder result on its own, with 0xC0 after a full picture.
    const Bytes file = MakePcx(4, 3, 0, 2, 1, {0xCC, 5, 0xC0, 0xC5, 1});
    Bytes raw;
    ASSERT_EQ(DecodePcx(file.data(), file.size(), raw), 1);
    EXPECT_EQ(PcxImageSize(file.data()), 12u);
    // The output starts with the same two words that CopyRawImage expects: 3 rows in the low half
    // and 4 bytes per row in the high half.
    EXPECT_EQ(Get32(raw.data()), (4u << 16) | 3u);
    EXPECT_EQ(Bytes(raw.begin() + 4, raw.end()), Bytes(12, 5));
}

TEST(PcxFile, WidthIsBytesPerLineWithZeroRowEnds) {
    TempDir dir;
    Bytes data;
    // A run holds at most 63 pixels because its length has six bits. The 64400 pixels need 1022
    // full runs and a last one of 14.
    for (int i = 0; i < 200 * 322; i += 63) {
        const int n = std::min(63, 200 * 322 - i);
        data.push_back(static_cast<unsigned char>(0xC0 | n));
        data.push_back(0x11);
    }
    // Xmax of 319 would suggest a width of 320; the 322 bytes per line decide instead.
    WriteFile(dir / "wide.pcx", MakePcx(322, 319, 0, 199, 1, data));
    CDIB d;
    ASSERT_EQ(d.LoadImageFile((dir / "wide.pcx").c_str()), 1);
    EXPECT_EQ(d.GetWidth(), 322);
    EXPECT_EQ(d.GetHeight(), 200);
    EXPECT_EQ(d.GetPitch(), 324);
    for (int row = 0; row < 200; ++row) {
        // Walks the rows in memory by pitch. The two padding bytes must be 0, although
        // neighbouring pixels are 0x11, so rows are placed one by one and not copied as a block.
        const unsigned char* r = d.GetBits() + row * 324;
        ASSERT_EQ(r[321], 0x11);
        ASSERT_EQ(r[322], 0);
        ASSERT_EQ(r[323], 0);
    }
}

TEST(PcxFile, RefusesHostileFilesAndKeepsPicture) {
    const Bytes full = {0xCC, 5};  // 12 pixels
    // The file would have 128 + 2 + 768 = 898 bytes. At 895 it is one byte short of a header plus
    // a palette.
    Bytes tooShort = MakePcx(4, 3, 0, 2, 1, full);
    tooShort.resize(895);
    // Twelve pixels are needed. 0xCB supplies eleven; 0xC0 is a run of no pixels and ends decoding
    // even though ten more follow; a final 0xC1 would have to take its value from the palette. The
    // flag marks the one case that shows a message, a picture with several planes.
    const struct {
        const char* name;
        Bytes file;
        bool message;
    } cases[] = {
        {"three planes", MakePcx(4, 3, 0, 2, 3, full), true},
        {"Xmax past BytesPerLine", MakePcx(4, 5, 0, 2, 1, full), false},
        {"Ymin above Ymax", MakePcx(4, 3, 5, 2, 1, full), false},
        {"zero BytesPerLine", MakePcx(0, 0, 0, 2, 1, full), false},
        {"data ends before the picture is full", MakePcx(4, 3, 0, 2, 1, {0xCB, 5}), false},
        {"0xC0 before the picture is full", MakePcx(4, 3, 0, 2, 1, {0xC2, 5, 0xC0, 0xCA, 5}),
         false},
        {"run code without its value", MakePcx(4, 3, 0, 2, 1, {0xCB, 5, 0xC1}), false},
        {"huge size in a small file", MakePcx(65535, 65535, 0, 65535, 1, full), false},
        {"shorter than 896 bytes", tooShort, false},
        {"no data at all", MakePcx(4, 3, 0, 2, 1, {}), false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // New hooks for each case start with an empty message list, so the comparison below covers
        // this file alone.
        CRecordingHooks hooks;
        WriteFile(dir / "bad.pcx", c.file);
        CDIB d = MarkedPicture();
        const Snapshot before(d);
        EXPECT_EQ(d.LoadImageFile((dir / "bad.pcx").c_str()), 0) << c.name;
        EXPECT_TRUE(Snapshot(d) == before) << c.name;
        EXPECT_EQ(hooks.messages, c.message ? std::vector<std::string>{"256 칼라가 아닙니다.!!"}
                                            : std::vector<std::string>{})
            << c.name;
    }
    // Xmax equal to BytesPerLine passes.
    WriteFile(dir / "edge.pcx", MakePcx(4, 4, 0, 2, 1, full));
    CDIB d;
    EXPECT_EQ(d.LoadImageFile((dir / "edge.pcx").c_str()), 1);
}

// ---- duvo-image ---------------------------------------------------------

namespace {

int RunTool(const std::string& args) {
    // The arguments go to the shell as they are, so it splits them at spaces. Error output is
    // thrown away here; the last test examines it separately.
    const std::string command = std::string(DUVO_BIN_DIR) + "/duvo-image " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // If the shell did not exit normally the result is -1, which matches none of the codes the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DuvoImageTool, BoardDrawsStonesAsTheGameDoes) {
    TempDir dir;
    const std::string out = dir / "b.bmp";
    ASSERT_EQ(RunTool("board " + out + " b:9,9 w:10,9 b:3,3 w:15,15 w:18,18 b:0,0"), 0);
    const Bytes file = ReadFile(out);
    ASSERT_EQ(file.size(), 1078u + 368 * 368);

    CDIB expected, black, white;
    ASSERT_TRUE(expected.LoadBitResource(IDB_BOARD));
    expected.SetPalette(g_boardPalette);
    ASSERT_TRUE(black.LoadBitResource(IDB_BLACK_STONE));
    ASSERT_TRUE(white.LoadBitResource(IDB_WHITE_STONE));
    // Black stones are drawn first here, while the command line mixes the colours. The order does
    // not matter even for neighbours: black in column 9 covers x from 173 to 192, and white in
    // column 10 begins at 193.
    for (auto [c, r] : {std::pair{9, 9}, {3, 3}, {0, 0}}) {
        expected.DrawSprite(19 * c + 2, 19 * r, 20, 20, black.GetBits());
    }
    for (auto [c, r] : {std::pair{10, 9}, {15, 15}, {18, 18}}) {
        expected.DrawSprite(19 * c + 3, 19 * r, 20, 20, white.GetBits());
    }
    CDIB written;
    ASSERT_TRUE(written.LoadImageFile(out.c_str()));
    EXPECT_TRUE(Snapshot(written) == Snapshot(expected));
    for (int i = 0; i < 256; ++i) {
        const unsigned char* e = &file[54 + 4 * i];
        ASSERT_TRUE(e[2] == g_boardPalette[3 * i] && e[1] == g_boardPalette[3 * i + 1] &&
                    e[0] == g_boardPalette[3 * i + 2])
            << i;
    }
    for (int x = 0; x < 367; ++x) {
        // Rows are stored from the bottom up, so the 367 rows below come first and the top row
        // begins at 1078 + 367 * 368.
        ASSERT_EQ(file[1078 + 367 * 368 + x], 0);  // top row, last in the file
    }
}

TEST(DuvoImageTool, ConvertsAndRefuses) {
    TempDir dir;
    WriteFile(dir / "in.pcx", MakePcx(4, 3, 0, 2, 1, {0xCC, 5}));
    ASSERT_EQ(RunTool("convert " + (dir / "in.pcx") + " " + (dir / "out.bmp")), 0);
    CDIB d;
    ASSERT_TRUE(d.LoadImageFile((dir / "out.bmp").c_str()));
    EXPECT_EQ(d.GetWidth(), 4);
    EXPECT_EQ(*d.GetPixelAddress(3, 2), 5);

    WriteFile(dir / "bad.pcx", MakePcx(4, 3, 0, 2, 3, {0xCC, 5}));
    // A hundred times the letter B has the right first byte and the wrong second one.
    WriteFile(dir / "bad.bmp", Bytes(100, 'B'));
    for (const char* in : {"bad.pcx", "bad.bmp", "missing.bmp"}) {
        // Exit code 1 means the work failed, and a refused input must not leave an output file
        // behind.
        EXPECT_EQ(RunTool("convert " + (dir / in) + " " + (dir / "refused.bmp")), 1) << in;
        EXPECT_FALSE(fs::exists(dir / "refused.bmp")) << in;
    }
    EXPECT_EQ(RunTool("convert " + (dir / "in.pcx") + " " + (dir / "no/dir/out.bmp")), 1);
    // A failed write removes what it left only when that is an ordinary file.
    if (fs::is_character_file("/dev/full")) {
        EXPECT_EQ(RunTool("board /dev/full"), 1);
        EXPECT_EQ(RunTool("convert " + (dir / "in.pcx") + " /dev/full"), 1);
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }

    // Exit code 2 is for a wrong command line: a column of 19 when 18 is the last, an unknown
    // stone letter, too few or too many numbers, a missing argument, an unknown command.
    for (const char* args :
         {"", "board", "board x.bmp b:19,0", "board x.bmp q:1,1", "board x.bmp b:1",
          "board x.bmp b:1,2,3", "convert only-one", "paint x"}) {
        EXPECT_EQ(RunTool(args), 2) << args;
    }
    // The name is relative to the current folder. Its absence shows that stones are checked before
    // the output file is created.
    EXPECT_FALSE(fs::exists("x.bmp"));
}

// ---- Damaged files of every kind ------------------------------------------

TEST(ImageFiles, MutatedFilesNeverBreakThePicture) {
    TempDir dir;
    CRecordingHooks hooks;
    const Bytes bmp = MakeBmp(5, 3, 8, 256, 24);
    // The data decodes to 7 + 4 + 4 = 15 pixels, exactly 5 x 3, so the undamaged file is valid.
    const Bytes pcx = MakePcx(5, 4, 0, 2, 1, {0xC7, 9, 1, 2, 3, 4, 0xC4, 8});
    // The fixed seed gives the same files on each run, which makes a failing round number
    // reproducible.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after short periods, so the bottom eight are
        // thrown away.
        return seed >> 8;
    };
    for (int round = 0; round < 600; ++round) {
        const bool isPcx = round % 2 == 1;
        Bytes file = isPcx ? pcx : bmp;
        // Overwrite a few bytes, favouring the headers, and sometimes cut the file.
        for (int n = 1 + next() % 4; n > 0; --n) {
            // Two thirds of the changes fall into the first 140 bytes. Spread evenly, most would
            // hit the palette or colour table, where hardly any value can be refused.
            const std::size_t at = next() % 3 ? next() % 140 : next() % file.size();
            file[std::min(at, file.size() - 1)] = static_cast<unsigned char>(next());
        }
        if (next() % 5 == 0) {
            // The new length can be anything from 0 to one byte less than before.
            file.resize(next() % file.size());
        }
        const std::string path = dir / (isPcx ? "m.pcx" : "m.bmp");
        WriteFile(path, file);
        CDIB d = MarkedPicture();
        const Snapshot before(d);
        if (!d.LoadImageFile(path.c_str())) {
            ASSERT_TRUE(Snapshot(d) == before) << round;
            continue;
        }
        // Whatever was accepted can be used by every operation.
        CDIB board;
        // Accepted pictures may be of any supported depth and size, so the results are not
        // compared. The calls have to run to their end without touching memory outside the
        // buffers; the sprite takes 12 bytes from a fresh picture of 400.
        d.DrawSprite(0, 0, 4, 3, board.GetBits());
        const CPalette one({{1, 2, 3, 0}});
        d.MapToPalette(&one);
        std::vector<std::uint32_t> argb;
        int w = 0, h = 0;
        DibToArgb32(d.GetHeader(), d.GetBits(), argb, w, h);
        CFailingFile sink(3);
        d.WriteBMP(sink);
    }
}

// ---- Hostile picture files and special paths ------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The memory-limit
// cases below depend on this constant.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// A file of `size` bytes that begins with `head` and holds no blocks after it.
void WriteSparse(const std::string& path, const Bytes& head, std::uint64_t size,
                 const Bytes& tail = {}) {
    WriteFile(path, head);
    // Growing the file leaves a gap that reads as zeros and takes no disk blocks on file systems
    // that support it. A file of several gigabytes is then quick to make.
    fs::resize_file(path, size);
    // Opening for both input and output keeps the contents; an output stream alone would truncate
    // the file again. The tail is placed so that it ends exactly at size, which must not be
    // smaller than the tail.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(size - tail.size()));
    out.write(reinterpret_cast<const char*>(tail.data()),
              static_cast<std::streamsize>(tail.size()));
}

// The header of an 8-bit BMP whose pixel data would fill the whole file.
Bytes BigBmpHeader(int width, int height) {
    Bytes head = MakeBmp(width, height, 8, 256, 0);
    // The product is formed in 64 bits, since 60000 * 60000 does not fit an int. With the header
    // it is 3600001078, which the unsigned 32-bit field can still hold. Widths must be multiples
    // of four, because no padding is added.
    Put32(head, 2, static_cast<std::uint32_t>(head.size() + std::uint64_t(width) * height));
    return head;
}

}  // namespace

TEST(DuvoImageTool, HostileFilesAndPathsGetTheirReason) {
    TempDir dir;
    const std::string tool = std::string(DUVO_BIN_DIR) + "/duvo-image";
    ASSERT_EQ(RunTool("board " + (dir / "board.bmp")), 0);
    const Bytes board = ReadFile(dir / "board.bmp");
    // Opening a FIFO for reading waits for a writer, and none ever comes here. A reader that did
    // not check the kind of file first would hang.
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.pcx").c_str(), 0600), 0);
    WriteSparse(dir / "huge.bmp", BigBmpHeader(60000, 60000), 54 + 1024 + 3600000000ull);
    WriteSparse(dir / "big.bmp", BigBmpHeader(16000, 16000), 54 + 1024 + 256000000ull);
    const Bytes pcx = MakePcx(4, 3, 0, 2, 1, {0xCC, 5});
    // The palette is cut off and put back at the end of 1 GiB of zeros, where the reader has to
    // look for it.
    WriteSparse(dir / "padded.pcx", Bytes(pcx.begin(), pcx.end() - 768), std::uint64_t{1} << 30,
                Bytes(pcx.end() - 768, pcx.end()));

    struct Case {
        const char* name;
        std::string command;  // for sh, after any limits
        std::string limits;
        int exitCode;
        std::string message;  // the whole standard error, or empty for none
    };
    const std::string in = dir / "board.bmp";
    // The board file of 136502 bytes is far over this limit, so writing breaks off partway.
    const std::string fsize = "ulimit -f 40; ";  // 20 KiB
    // The value is in KiB, about 225 million bytes. The 256 million pixel bytes of big.bmp do not
    // fit, nor would the padded PCX if it were loaded whole, so its success shows that the reader
    // takes just the parts it needs.
    const std::string memory = "ulimit -v 220000; ";
    const Case cases[] = {
        {"FIFO as BMP", "convert " + (dir / "fifo.bmp") + " " + (dir / "o.bmp"), "", 1,
         "duvo-image: '" + (dir / "fifo.bmp") + "': cannot open the file: not a regular file\n"},
        {"FIFO as PCX", "convert " + (dir / "fifo.pcx") + " " + (dir / "o.bmp"), "", 1,
         "duvo-image: '" + (dir / "fifo.pcx") + "': cannot open the file: not a regular file\n"},
        {"missing input", "convert " + (dir / "none.bmp") + " " + (dir / "o.bmp"), "", 1,
         "duvo-image: '" + (dir / "none.bmp") +
             "': cannot open the file: No such file or directory\n"},
        {"empty input path", "convert '' " + (dir / "o.bmp"), "", 1,
         "duvo-image: '': cannot open the file: an empty path names no file\n"},
        {"empty output path", "convert " + in + " ''", "", 1,
         "duvo-image: '': cannot create the file: an empty path names no file\n"},
        {"output in a missing folder", "convert " + in + " " + (dir / "no/o.bmp"), "", 1,
         "duvo-image: '" + (dir / "no/o.bmp") +
             "': cannot create the file: No such file or directory\n"},
        {"output is a folder", "board " + (dir / "."), "", 1,
         "duvo-image: '" + (dir / ".") + "': cannot create the file: Is a directory\n"},
        {"device that takes no bytes", "board /dev/full", "", 1,
         "duvo-image: /dev/full: disk full (No space left on device)\n"},
        {"write fails: the old output stays", "board " + (dir / "board.bmp"), fsize, 1,
         "duvo-image: " + (dir / "board.bmp") + ": file error (File too large)\n"},
        {"convert onto itself fails: the input stays", "convert " + in + " " + in, fsize, 1,
         "duvo-image: " + in + ": file error (File too large)\n"},
        {"60000 x 60000 BMP", "convert " + (dir / "huge.bmp") + " " + (dir / "o.bmp"), memory, 1,
         "duvo-image: " + (dir / "huge.bmp") + ": the picture is larger than this program reads\n"},
        {"BMP over the memory limit", "convert " + (dir / "big.bmp") + " " + (dir / "o.bmp"),
         memory, 1, "duvo-image: " + (dir / "big.bmp") + ": not enough memory for the picture\n"},
        {"small PCX padded to 1 GiB", "convert " + (dir / "padded.pcx") + " " + (dir / "o.bmp"),
         memory, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.limits.find("ulimit -v") != std::string::npos && kSanitized) {
            continue;  // the sanitizers' shadow memory does not fit under the limit
        }
        // Removing the output of the previous case makes the existence check below speak for this
        // run.
        std::remove((dir / "o.bmp").c_str());
        // The shell sets the limits and is then replaced by the tool through exec, so the limits
        // apply to the tool and the exit code and error text are its own.
        const ProcessResult result =
            RunProcess("/bin/sh", {"-c", c.limits + "exec " + tool + " " + c.command});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.err, c.message);
        // Two cases write to this very file and fail. Its old contents must survive, which a
        // program that truncated it before writing could not achieve.
        EXPECT_EQ(ReadFile(dir / "board.bmp"), board);
        EXPECT_EQ(fs::exists(dir / "o.bmp"), c.exitCode == 0);
        for (const auto& entry : fs::directory_iterator(dir / ".")) {
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix. No file with such a name may remain, whether the run succeeded or failed.
            EXPECT_EQ(entry.path().filename().string().rfind(".duvo", 0), std::string::npos)
                << entry.path();
        }
    }
    EXPECT_TRUE(!fs::exists("/dev/full") || fs::is_character_file("/dev/full"));

    // The game's own loading refuses a FIFO at once, too.
    CRecordingHooks hooks;
    CDIB d;
    EXPECT_EQ(d.LoadImageFile((dir / "fifo.bmp").c_str()), 0);
    EXPECT_EQ(d.LoadImageFile((dir / "fifo.pcx").c_str()), 0);
}
