// The file forms of a picture: BMP read and written, 256-colour PCX read.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "image/ByteOrder.h"
#include "image/DIB.h"
#include "platform/Platform.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
// WriteBMP stores all 256 colour entries whatever the depth, so the pixels start at 14 + 1064.
constexpr std::uint32_t kBmpOffBits = kFileHeaderSize + kDibHeaderBlockSize;  // 1078
constexpr std::size_t kPcxHeaderSize = 128;
constexpr std::size_t kPcxPaletteSize = 768;
constexpr std::size_t kPcxMinimumSize = kPcxHeaderSize + kPcxPaletteSize;  // 896
// Messages of a picture refused for its size.
constexpr const char* kTooLarge = "the picture is larger than this program reads";
constexpr const char* kNoMemory = "not enough memory for the picture";

// Pairs of label and patterns separated by bars, with a double bar as the end.
constexpr const char* kOpenFilter = "Image files (*.PCX, *.BMP)|*.PCX;*.BMP|All files (*.*)|*.*||";
constexpr const char* kSaveFilter = "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";

// Turns both ways a vector can refuse a size into false, since the sizes asked for come from file
// headers. The block is zero-filled, which the unused part of a colour table relies on.
bool TryAllocate(std::vector<unsigned char>& block, std::uint64_t size) {
    try {
        block.assign(static_cast<std::size_t>(size), 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// The dialog's answer, with the working directory as it was before.
std::string AskOpenPath() {
    // The error_code forms report a failure without throwing. If the directory cannot be read,
    // saved stays empty and nothing is restored.
    std::error_code ec;
    const std::filesystem::path saved = std::filesystem::current_path(ec);
    std::string path = PlatformHooks().OpenFileDialog(kOpenFilter);
    if (!saved.empty()) {
        std::filesystem::current_path(saved, ec);
    }
    return path;
}

}  // namespace

std::uint32_t PcxImageSize(const unsigned char* file) {
    const std::uint32_t ymin = GetLe16(file + 6);
    const std::uint32_t ymax = GetLe16(file + 10);
    if (ymin > ymax) {
        return 0;
    }
    // Rows 0 to 479 of 640 bytes give 307200. The largest case, 65535 x 65536, still fits 32 bits.
    return GetLe16(file + 66) * (ymax - ymin + 1);
}

int DecodePcx(const unsigned char* file, std::size_t length, std::vector<unsigned char>& raw) {
    // This minimum makes the fixed header offsets readable and keeps the subtractions for dataEnd
    // and dataBytes from wrapping.
    if (file == nullptr || length < kPcxMinimumSize) {
        return -1;
    }
    if (file[65] != 1) {
        ShowMessage("256 칼라가 아닙니다.!!");
        return 0;
    }
    const std::uint32_t bytesPerLine = GetLe16(file + 66);
    // Offset 8 holds Xmax, the last column, which must not lie beyond the bytes of a row.
    if (GetLe16(file + 8) > bytesPerLine) {
        return -1;
    }
    const std::uint32_t ymin = GetLe16(file + 6);
    const std::uint32_t ymax = GetLe16(file + 10);
    const std::uint64_t total = PcxImageSize(file);
    if (bytesPerLine == 0 || ymin > ymax || total == 0) {
        return -1;
    }
    // A run of two bytes gives at most 63 pixels: a header that announces
    // more than the data can hold is refused before anything is allocated.
    const std::size_t dataEnd = length - kPcxPaletteSize;
    const std::uint64_t dataBytes = dataEnd - kPcxHeaderSize;
    // 1001 data bytes hold at most 500 x 63 + 1 = 31501 pixels, the odd byte counting as one plain
    // pixel. The second test uses the padded row length, as the finished picture will need it.
    if (total > dataBytes / 2 * 63 + dataBytes % 2 ||
        DibRowBytes(bytesPerLine, 8) * (ymax - ymin + 1) > kMaxPixelBlock) {
        return -1;
    }
    if (!TryAllocate(raw, 4 + total)) {
        return -1;
    }
    // The same size word CopyRawImage reads: width above, height below. The width is the full
    // bytes per line, so fill bytes to the right of Xmax stay part of the picture.
    PutLe32(raw.data(), bytesPerLine << 16 | ((ymax - ymin + 1) & 0xFFFF));
    unsigned char* out = raw.data() + 4;
    std::uint64_t written = 0;
    std::size_t in = kPcxHeaderSize;
    while (in < dataEnd && written < total) {
        const unsigned char code = file[in++];
        // A run of length zero is taken as the end of the data; the count check at the bottom then
        // decides whether the picture is complete.
        if (code == 0xC0) {
            break;
        }
        // Two set top bits mark a run whose length is in the low six: 0xC5 0x07 gives five pixels
        // of 7. Smaller codes are pixels themselves, so a pixel of 0xC0 or more has to come as a
        // run, such as 0xC1 0xF0.
        if ((code & 0xC0) == 0xC0) {
            if (in >= dataEnd) {
                break;
            }
            const unsigned char value = file[in++];
            // The last run may be longer than the room left, so total bounds it too. Runs may
            // cross from one row into the next.
            for (int n = code & 0x3F; n > 0 && written < total; --n) {
                out[written++] = value;
            }
        } else {
            out[written++] = code;
        }
    }
    // Data that ends before the picture is full is a damaged file.
    return written == total ? 1 : -1;
}

int CDIB::ReadPcx(const char* fileName) {
    CFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite)) {
        return 0;
    }
    const std::uint64_t fileLength = file.GetLength();
    if (fileLength < kPcxMinimumSize) {
        return 0;
    }
    // The header, as much data as the picture can use (a run of two bytes
    // per pixel at most) and the palette at the end: never the padding of a
    // file larger than its picture.
    unsigned char header[kPcxHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header) {
        return 0;
    }
    const std::uint32_t ymin = GetLe16(header + 6);
    const std::uint32_t ymax = GetLe16(header + 10);
    const std::uint64_t total = PcxImageSize(header);
    // What lies between the header and the palette; the length check above keeps this from going
    // below zero.
    const std::uint64_t fileData = fileLength - kPcxMinimumSize;
    if (ymin > ymax || total > fileData / 2 * 63 + fileData % 2) {
        return 0;  // a damaged file, as DecodePcx would find
    }
    if (DibRowBytes(GetLe16(header + 66), 8) * (ymax - ymin + 1) > kMaxPixelBlock) {
        ShowMessage(kTooLarge);
        return 0;
    }
    // In the costliest coding each pixel is a run of its own, so a 640 x 480 picture needs at most
    // 614400 bytes.
    const std::uint64_t dataLength = std::min(fileData, 2 * total);
    std::vector<unsigned char> bytes;
    if (!TryAllocate(bytes, kPcxMinimumSize + dataLength)) {
        ShowMessage(kNoMemory);
        return 0;
    }
    // The buffer becomes a shortened PCX file of header, data and palette, because DecodePcx
    // expects the palette in the last 768 bytes.
    std::memcpy(bytes.data(), header, sizeof header);
    unsigned char* palette = &bytes[kPcxHeaderSize + dataLength];
    if (file.Read(&bytes[kPcxHeaderSize], static_cast<unsigned>(dataLength)) != dataLength) {
        return 0;
    }
    // The data may have been cut short above, so the palette is fetched from the end of the file
    // and not from the current position.
    file.Seek(-static_cast<std::int64_t>(kPcxPaletteSize), CFile::end);
    if (file.Read(palette, kPcxPaletteSize) != kPcxPaletteSize) {
        return 0;
    }
    const std::uint64_t length = bytes.size();
    std::vector<unsigned char> raw;
    if (DecodePcx(bytes.data(), bytes.size(), raw) != 1) {
        return 0;
    }
    // DecodePcx has accepted these fields by now, so the width is not zero and Ymax is not below
    // Ymin.
    const int width = GetLe16(&bytes[66]);
    const int height = GetLe16(&bytes[10]) - GetLe16(&bytes[6]) + 1;
    CDIB picture;
    if (!picture.Create(width, height)) {
        return 0;
    }
    // Copied row by row, since raw rows are width bytes apart and picture rows a padded pitch: 322
    // against 324. Row 0 is the top one, and GetPixelAddress does the flip.
    for (int k = 0; k < height; ++k) {
        std::memcpy(picture.GetPixelAddress(0, k), &raw[4 + static_cast<std::size_t>(k) * width],
                    static_cast<std::size_t>(width));
    }
    picture.SetPalette(&bytes[length - kPcxPaletteSize]);
    Adopt(std::move(picture.m_pBMI), std::move(picture.m_pBits));
    return 1;
}

int CDIB::LoadImageFile(const char* fileName) {
    std::string path = fileName != nullptr ? fileName : "";
    if (path.empty()) {
        path = AskOpenPath();
        if (path.empty()) {
            return 0;
        }
    }
    if (path.find(".pcx") != std::string::npos || path.find(".PCX") != std::string::npos) {
        return ReadPcx(path.c_str());
    }
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
        return 0;
    }
    const int result = ReadBMP(file);
    file.Close();
    return result;
}

int CDIB::ReadBMP(CFile& file) {
    // The picture need not begin the file, as Serialize reads from wherever the archive stands.
    // Offsets in the BMP header therefore count from start.
    const std::uint64_t start = file.GetPosition();
    const std::uint64_t fileLength = file.GetLength();
    unsigned char fileHeader[kFileHeaderSize];
    if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader || fileHeader[0] != 'B' ||
        fileHeader[1] != 'M') {
        return 0;
    }
    const std::uint32_t bfSize = GetLe32(fileHeader + 2);
    const std::uint32_t bfOffBits = GetLe32(fileHeader + 10);

    unsigned char info[kDibHeaderSize];
    if (file.Read(info, sizeof info) != sizeof info) {
        return 0;
    }
    const std::uint32_t headerSize = GetLe32(info);
    const bool core = headerSize == kCoreHeaderSize;
    if (core) {
        unsigned char coreHeader[kCoreHeaderSize];
        // The 40 bytes read above went past a 12-byte header. Going back and reading just those 12
        // leaves the file at the first colour triple, where the table loop needs it.
        file.Seek(static_cast<std::int64_t>(start) + kFileHeaderSize, CFile::begin);
        if (file.Read(coreHeader, sizeof coreHeader) != sizeof coreHeader) {
            return 0;
        }
        // Rewrites the short header in the 40-byte form, widening its 16-bit width and height, so
        // the checks below and the stored picture deal with one layout only.
        std::memset(info, 0, sizeof info);
        PutLe32(info, kDibHeaderSize);
        PutLe32(info + 4, GetLe16(coreHeader + 4));
        PutLe32(info + 8, GetLe16(coreHeader + 6));
        PutLe16(info + 12, GetLe16(coreHeader + 8));
        PutLe16(info + 14, GetLe16(coreHeader + 10));
    } else if (headerSize != kDibHeaderSize) {
        return 0;
    }

    // Everything the other operations rely on is checked before a block is
    // allocated: a positive size, a known depth without compression, at
    // most 256 colours, and pixel data inside the file that fills every row.
    const auto width = static_cast<std::int32_t>(GetLe32(info + 4));
    const auto height = static_cast<std::int32_t>(GetLe32(info + 8));
    const int bitCount = GetLe16(info + 14);
    const std::int64_t rowBytes = DibRowBytes(width, bitCount);
    const int colors = CountColors(info);
    // The height test also turns away negative heights, which mark top-down files; rows are held
    // bottom-up here. The last test keeps the subtraction that follows from wrapping.
    if (height < 1 || rowBytes == 0 || GetLe32(info + 16) != 0 || colors < 0 || colors > 256 ||
        bfOffBits > bfSize) {
        return 0;
    }
    const std::uint64_t dataLength = bfSize - bfOffBits;
    // The order matters: the first test ensures that the subtraction in the second does not wrap.
    // Dividing by the row length avoids a product that could overflow.
    if (start + bfOffBits > fileLength || dataLength > fileLength - start - bfOffBits ||
        dataLength / static_cast<std::uint64_t>(rowBytes) < static_cast<std::uint64_t>(height)) {
        return 0;
    }
    // The rows the picture needs, and not the rest of the file.
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height);
    if (pixelBytes > static_cast<std::uint64_t>(kMaxPixelBlock)) {
        ShowMessage(kTooLarge);
        return 0;
    }

    std::vector<unsigned char> header;
    // Full size even for fewer colours: a 16-colour file leaves the other 240 entries black, and
    // later code can index all 256.
    if (!TryAllocate(header, kDibHeaderBlockSize)) {
        return 0;
    }
    std::memcpy(header.data(), info, sizeof info);
    unsigned char* table = &header[kDibHeaderSize];
    if (core) {
        for (int i = 0; i < colors; ++i) {
            unsigned char triple[3];
            if (file.Read(triple, 3) != 3) {
                return 0;
            }
            // The file has three bytes per colour, the table four; the reserved byte keeps its
            // zero.
            std::memcpy(table + 4 * i, triple, 3);
        }
    } else {
        // The file stands right behind the 40-byte header, where the table begins. The limit of
        // 256 colours keeps this within 1024 bytes, the room behind the header.
        const unsigned bytes = 4 * static_cast<unsigned>(colors);
        if (file.Read(table, bytes) != bytes) {
            return 0;
        }
    }

    std::vector<unsigned char> bits;
    if (!TryAllocate(bits, pixelBytes)) {
        ShowMessage(kNoMemory);
        return 0;
    }
    // The pixels need not follow the table directly, so their offset from the file header decides.
    file.Seek(static_cast<std::int64_t>(start + bfOffBits), CFile::begin);
    if (file.Read(bits.data(), static_cast<unsigned>(pixelBytes)) != pixelBytes) {
        return 0;
    }
    // Reached once every read has succeeded; each earlier return leaves the old picture in place.
    Adopt(std::move(header), std::move(bits));
    return 1;
}

int CDIB::WriteBMP(CFile& file) {
    const std::uint64_t imageBytes =
        static_cast<std::uint64_t>(GetPitch()) * static_cast<std::uint64_t>(GetHeight());
    unsigned char fileHeader[kFileHeaderSize] = {'B', 'M'};
    // The total size: a 20 x 20 picture gives 1078 + 400 = 1478. The reserved bytes between the
    // two fields stay zero from the initialiser.
    PutLe32(fileHeader + 2, static_cast<std::uint32_t>(kBmpOffBits + imageBytes));
    PutLe32(fileHeader + 10, kBmpOffBits);
    try {
        file.Write(fileHeader, sizeof fileHeader);
    } catch (const CFileException&) {
        return 0;
    }
    try {
        // The block in memory already has the file's layout, info header and then table, so it is
        // written as it is.
        file.Write(m_pBMI.data(), kDibHeaderBlockSize);
    } catch (const CFileException&) {
        return 0;
    }
    try {
        file.Write(m_pBits.data(), static_cast<unsigned>(imageBytes));
    } catch (const CFileException&) {
        return 0;
    }
    return 1;
}

int CDIB::SaveImageFile(const char* fileName) {
    std::string path = fileName != nullptr ? fileName : "";
    if (path.empty()) {
        path = PlatformHooks().SaveFileDialog(kSaveFilter);
        if (path.empty()) {
            return 0;
        }
    }
    CSaveFile file;
    if (!file.Open(path.c_str())) {
        ShowMessage("Failed to open file");
        return 0;
    }
    // Commit runs only after WriteBMP has returned 1, so a partly written picture is not
    // committed.
    const int result = WriteBMP(file) && file.Commit();
    if (!result) {
        ShowMessage("Failed to save file");
    }
    return result;
}
