// BMP files read over the core's file class, and written back. The files are
// in memory: the class is the same, the disk is left out.
#include <cstring>
#include <vector>

#include "image/DIB.h"
#include "image/File.h"
#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/PictureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSilentHooks hooks;
    static CMemoryFile input;
    static CMemoryFile copy;
    static CMemoryFile inner;

    input.Fill(data, size);
    CDIB dib;
    const std::vector<unsigned char> header(dib.GetHeader(), dib.GetHeader() + kDibHeaderBlockSize);
    const std::vector<unsigned char> bits(dib.GetBits(), dib.GetBits() + dib.GetBitsSize());
    int loaded = 0;
    {
        CFile file;
        FUZZ_CHECK(file.Open(input.Path(), CFile::modeRead | CFile::shareDenyWrite));
        loaded = dib.ReadBMP(file);
    }
    FUZZ_CHECK(loaded == 0 || loaded == 1);

    // The same bytes after a prefix, read from there, give the same answer:
    // a picture inside a larger file (an archive) is read alike.
    {
        inner.Fill(data, size, "xxx");
        CFile file;
        FUZZ_CHECK(file.Open(inner.Path(), CFile::modeRead));
        file.Seek(3, CFile::begin);
        CDIB other;
        FUZZ_CHECK(other.ReadBMP(file) == loaded);
        if (loaded) {
            FUZZ_CHECK(std::memcmp(other.GetHeader(), dib.GetHeader(), kDibHeaderBlockSize) == 0);
            FUZZ_CHECK(other.GetBitsSize() == dib.GetBitsSize() &&
                       std::memcmp(other.GetBits(), dib.GetBits(), dib.GetBitsSize()) == 0);
        }
    }

    if (!loaded) {
        // A refused file leaves the picture that was there.
        FUZZ_CHECK(std::memcmp(dib.GetHeader(), header.data(), header.size()) == 0);
        FUZZ_CHECK(dib.GetBitsSize() == bits.size() &&
                   std::memcmp(dib.GetBits(), bits.data(), bits.size()) == 0);
        return 0;
    }

    // What was read is written as a plain BMP that reads back the same.
    const int bitCount = dib.GetBitCount();
    {
        CFile out;
        FUZZ_CHECK(out.Open(copy.Path(), CFile::modeCreate | CFile::modeReadWrite));
        FUZZ_CHECK(dib.WriteBMP(out) == 1);
        out.Seek(0, CFile::begin);
        CDIB back;
        FUZZ_CHECK(back.ReadBMP(out) == 1);
        FUZZ_CHECK(back.GetWidth() == dib.GetWidth() && back.GetHeight() == dib.GetHeight() &&
                   back.GetBitCount() == bitCount);
        const std::size_t used = static_cast<std::size_t>(dib.GetPitch()) * dib.GetHeight();
        FUZZ_CHECK(back.GetBitsSize() >= used &&
                   std::memcmp(back.GetBits(), dib.GetBits(), used) == 0);
    }
    ExercisePicture(dib);
    return 0;
}
