// PCX files: the decoder over the bytes, then the whole reader over a file.
#include <cstring>
#include <vector>

#include "image/ByteOrder.h"
#include "image/DIB.h"
#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/PictureChecks.h"

// Decodes the input in memory, then loads the same bytes from a scratch file and compares the
// outcomes: a load that succeeds requires a decode that returned 1, though a refused load may
// follow either.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSilentHooks hooks;
    static const std::string path = ScratchDir() + "/input.pcx";

    std::vector<unsigned char> raw;
    const int decoded = DecodePcx(data, size, raw);
    FUZZ_CHECK(decoded >= -1 && decoded <= 1);
    if (decoded == 1) {
        FUZZ_CHECK(raw.size() == 4 + static_cast<std::size_t>(PcxImageSize(data)));
    }

    WriteWholeFile(path, data, size);
    CDIB dib;
    // Copied before the load, so that a refused file can be compared with the picture as it stood.
    const std::vector<unsigned char> header(dib.GetHeader(), dib.GetHeader() + kDibHeaderBlockSize);
    const std::vector<unsigned char> bits(dib.GetBits(), dib.GetBits() + dib.GetBitsSize());
    const int loaded = dib.LoadImageFile(path.c_str());
    FUZZ_CHECK(loaded == 0 || loaded == 1);
    if (!loaded) {
        // A refused file leaves the picture that was there.
        FUZZ_CHECK(std::memcmp(dib.GetHeader(), header.data(), header.size()) == 0);
        FUZZ_CHECK(dib.GetBitsSize() == bits.size() &&
                   std::memcmp(dib.GetBits(), bits.data(), bits.size()) == 0);
        return 0;
    }
    FUZZ_CHECK(decoded == 1);
    // Offset 66 of a PCX header holds the bytes per line, low byte first, so 64 then 1 means a
    // width of 320.
    FUZZ_CHECK(dib.GetWidth() == GetLe16(data + 66));
    ExercisePicture(dib);
    return 0;
}
