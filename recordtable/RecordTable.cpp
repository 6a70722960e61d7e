/*
 * Runs the record table on a block of memory, replacing how it opens, grows and transfers bytes;
 * cursor moves, sorting, deletion and text conversion stay in the base class and reach these
 * overrides through virtual calls. The constructor chooses where the image comes from and opens
 * the table. When loading, the base class first checks the file and builds the nodes, then the
 * bytes are copied and the file is closed, so later changes stay in memory.
 */
#include "recordtable/RecordTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "platform/Platform.h"

namespace {

uint32_t LoadCount(const unsigned char* pHeader) {
    // Each byte is widened before its shift, as one of 128 or more shifted by 24 would not fit an
    // int.
    return static_cast<uint32_t>(pHeader[0]) | static_cast<uint32_t>(pHeader[1]) << 8 |
           static_cast<uint32_t>(pHeader[2]) << 16 | static_cast<uint32_t>(pHeader[3]) << 24;
}

void StoreCount(unsigned char* pHeader, uint32_t nCount) {
    for (int i = 0; i < 4; ++i) {
        pHeader[i] = static_cast<unsigned char>(nCount >> (8 * i));
    }
}

}  // namespace

CRecordTable::CRecordTable(const TableSchema* pSchema, unsigned char* pImage, int nImageSize,
                           int bLoad) {
    // A caller's image takes precedence over bLoad. A negative size counts as 0, and an image
    // under 4 bytes gives a table without records.
    if (pImage) {
        m_pImage = pImage;
        m_nImageSize = std::max(nImageSize, 0);
        m_bOwnImage = 0;
        CRecordTable::Open(pSchema);
    } else if (bLoad) {
        // The nodes built here from the file stay valid for the image, which repeats the file byte
        // for byte.
        CRecordFile::Open(pSchema);
        LoadImageFromFile();
    } else {
        // The image must exist before Open, which takes the count from it; its four zero bytes
        // mean no records.
        NewEmptyImage();
        CRecordTable::Open(pSchema);
    }
}

void CRecordTable::NewEmptyImage() {
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[4]());
    if (!block) {
        ReportError(ERR_NO_MEMORY);
        return;
    }
    m_ownedImage = std::move(block);
    m_pImage = m_ownedImage.get();
    m_nImageSize = 4;
    m_bOwnImage = 1;
}

// After a failed or refused open the file is gone and the table starts
// empty in memory, as a new table would.
void CRecordTable::LoadImageFromFile() {
    if (m_hFile < 0) {
        DropRecords();
        NewEmptyImage();
        return;
    }
    struct stat st;
    const int64_t length = fstat(m_hFile, &st) == 0 ? st.st_size : 0;
    std::unique_ptr<unsigned char[]> block;
    // A longer file would not fit m_nImageSize; the block then stays null and ends in the memory
    // error below.
    if (length <= INT_MAX) {
        // At least four bytes, so that even an empty file yields a header, and zeroed, so that a
        // read that stops early leaves zeros.
        block.reset(new (std::nothrow) unsigned char[std::max<int64_t>(length, 4)]());
    }
    if (!block) {
        ReportError(ERR_NO_MEMORY);
        DropRecords();
        CloseFile();
        return;
    }
    int64_t done = 0;
    if (lseek(m_hFile, 0, SEEK_SET) == 0) {
        while (done < length) {
            const ssize_t got =
                read(m_hFile, block.get() + done, static_cast<size_t>(length - done));
            if (got <= 0) {
                break;
            }
            done += got;
        }
    }
    CloseFile();
    if (length < 4) {
        // A file of 1 to 3 bytes has no full header, so the count is set to match the empty node
        // list.
        StoreCount(block.get(), 0);
    }
    m_ownedImage = std::move(block);
    m_pImage = m_ownedImage.get();
    m_nImageSize = static_cast<int>(std::max<int64_t>(length, 4));
    m_bOwnImage = 1;
}

void CRecordTable::Open(const TableSchema* pSchema) {
    // The constructor has opened the table in every mode, so a later call ends here.
    if (m_bOpen) {
        return;
    }
    if (!LayOut(pSchema)) {
        return;
    }
    if (m_pImage && m_nImageSize >= 4) {
        const uint32_t count = LoadCount(m_pImage);
        const int64_t promised = 4 + static_cast<int64_t>(count) * m_nRecordLen;
        if (promised > m_nImageSize) {
            ShowMessage(kMsgShortImage);
        } else {
            BuildNodes(count);
        }
    }
    ClearBuffers();
}

// This also writes to a caller's image, so a Delete changes the count found there.
void CRecordTable::WriteCount() {
    if (m_pImage && m_nImageSize >= 4) {
        StoreCount(m_pImage, m_nRecords);
    }
}

void CRecordTable::Append() {
    if (!m_bOwnImage) {
        return;
    }
    // Taken from the count, not from the image's size, since Delete leaves the image at its old
    // length.
    const int64_t offset = 4 + static_cast<int64_t>(m_nRecords) * m_nRecordLen;
    const int64_t size = static_cast<int64_t>(m_nImageSize) + m_nRecordLen;
    if (size > INT_MAX) {
        ReportError(ERR_NO_MEMORY);
        return;
    }
    std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[size]());
    bool bNode = static_cast<bool>(grown);
    if (bNode) {
        try {
            m_nodes.reserve(m_nodes.size() + 1);
        } catch (const std::exception&) {
            bNode = false;
        }
    }
    if (!bNode) {
        ReportError(ERR_NO_MEMORY);
        return;
    }
    // Must come before the assignment, which frees the old owned block that m_pImage still points
    // to.
    std::memcpy(grown.get(), m_pImage, static_cast<size_t>(m_nImageSize));
    m_ownedImage = std::move(grown);
    m_pImage = m_ownedImage.get();
    m_nImageSize = static_cast<int>(size);

    LinkNode({static_cast<int32_t>(offset)});
    ++m_nRecords;
    WriteCount();
    WriteFields();
}

long CRecordTable::FieldPlace(int nField) const {
    if (!m_pImage || m_nCur < 0 || !ValidField(nField)) {
        return -1;
    }
    const long place = static_cast<long>(m_nodes[m_nCur].nOffset) + FieldOffset(nField);
    // In a 12-byte image a 2-byte field at place 10 ends exactly at 12 and is accepted.
    if (place + m_pSchema->pFields[nField].nLength > m_nImageSize) {
        return -1;
    }
    return place;
}

void CRecordTable::GetFieldData(int nField, char* pDest) {
    const long place = FieldPlace(nField);
    if (place < 0) {
        return;
    }
    const int len = m_pSchema->pFields[nField].nLength;
    std::memcpy(pDest, m_pImage + place, static_cast<size_t>(len));
    pDest[len] = '\0';
}

void CRecordTable::SetFieldData(int nField, const char* pSrc) {
    const long place = FieldPlace(nField);
    if (place < 0) {
        return;
    }
    std::memcpy(m_pImage + place, pSrc, static_cast<size_t>(m_pSchema->pFields[nField].nLength));
}
