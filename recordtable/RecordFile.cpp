/*
 * Keeps a table of fixed-length records in a binary file and moves the current record between the
 * file and one text buffer per field. Open lays out the buffers and builds a list of record
 * offsets from the header's count; the cursor picks an entry of that list, and a field's place is
 * the entry's offset plus the lengths of the fields before it. Callers fill the buffers and then
 * call Update or Append, while Read goes the other way. Sort rearranges only the offset list,
 * whereas Delete moves bytes so that the slots stay without gaps.
 */
#include "recordtable/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>

#include "platform/Platform.h"

namespace {

// The fields start at bytes 0, 4 and 6 of an 8-byte record. The zero length is where LayOut stops
// counting, so it must stay last.
constexpr FieldSpec kDolFields[] = {
    {4, FIELD_NUMBER},
    {2, FIELD_NUMBER},
    {2, FIELD_NUMBER},
    {0, 0},
};

constexpr const char* kDataDir = "../data/";
constexpr const char* kExtension = "dat";

int64_t FileLength(int hFile) {
    struct stat st;
    if (fstat(hFile, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

// A short read leaves the rest of pDest as it was.
void ReadAt(int hFile, int64_t nOffset, char* pDest, int nCount) {
    if (lseek(hFile, nOffset, SEEK_SET) < 0) {
        return;
    }
    // One read may deliver less than was asked for, so the loop goes on until the count is met or
    // the file ends or fails.
    while (nCount > 0) {
        const ssize_t got = read(hFile, pDest, static_cast<size_t>(nCount));
        if (got <= 0) {
            return;
        }
        pDest += got;
        nCount -= static_cast<int>(got);
    }
}

void WriteAt(int hFile, int64_t nOffset, const char* pSrc, int nCount) {
    if (lseek(hFile, nOffset, SEEK_SET) < 0) {
        return;
    }
    // A write may take only part of the bytes; the rest follows at the file position where it
    // stopped.
    while (nCount > 0) {
        const ssize_t put = write(hFile, pSrc, static_cast<size_t>(nCount));
        if (put <= 0) {
            return;
        }
        pSrc += put;
        nCount -= static_cast<int>(put);
    }
}

// atoi/atol without their undefined overflow: the value modulo 2^64, whose
// low bytes are what a narrower field keeps.
uint64_t ParseLowBits(const char* pText) {
    while (*pText == ' ' || (*pText >= '\t' && *pText <= '\r')) {
        ++pText;
    }
    bool bNegative = false;
    if (*pText == '+' || *pText == '-') {
        bNegative = *pText == '-';
        ++pText;
    }
    uint64_t value = 0;
    while (*pText >= '0' && *pText <= '9') {
        value = value * 10 + static_cast<uint64_t>(*pText - '0');
        ++pText;
    }
    // Inverting and adding 1 negates in two's complement, so "-1" gives 64 one bits and fills a
    // field of any length with FF bytes.
    return bNegative ? ~value + 1 : value;
}

// Gathers the bytes from the highest down, then shifts the stored sign bit up to bit 63 and back
// so that it fills the upper bits. The two bytes FE FF give 0xFFFE, a shift of 48 and the result
// -2. nLength must be 1 to 8, or the shift leaves its valid range.
int64_t LoadSigned(const char* pStored, int nLength) {
    uint64_t value = 0;
    for (int i = nLength - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(pStored[i]);
    }
    const int shift = 64 - 8 * nLength;
    return static_cast<int64_t>(value << shift) >> shift;
}

// Three 8-byte records promise 4 + 24 = 28 bytes, so a store of 27 is short, while surplus bytes
// at the end are accepted. The second test keeps each offset within the 32 bits of a RecordNode.
bool ShortStore(uint32_t nCount, int nRecordLen, int64_t nStoreLen) {
    const int64_t promised = 4 + static_cast<int64_t>(nCount) * nRecordLen;
    return promised > nStoreLen || promised > INT32_MAX;
}

}  // namespace

const TableSchema g_dolSchema = {"Dol", kDolFields};

void ReportError(int nCode) {
    if (nCode == ERR_NO_MEMORY) {
        ShowMessage("Out off Memorry!!");
    } else if (nCode == ERR_FILE_OPEN) {
        ShowMessage("FILE open Error!!");
    } else {
        // An unknown code shows nothing and leaves the window open.
        return;
    }
    PlatformHooks().CloseMainWindow();
}

void FillBlanks(char* pDest, int nCount) {
    for (int i = 0; i < nCount; ++i) {
        pDest[i] = ' ';
    }
    // pDest needs nCount + 1 bytes; a negative count writes just this zero at the start.
    pDest[std::max(nCount, 0)] = '\0';
}

void CopyPadded(char* pDest, const char* pSrc, int nLength) {
    int i = 0;
    for (; i < nLength && pSrc[i] != '\0'; ++i) {
        pDest[i] = pSrc[i];
    }
    for (; i < nLength; ++i) {
        pDest[i] = ' ';
    }
    // The zero replaces the last of the nLength characters: "ab" with length 5 becomes "ab" and
    // two blanks. Even with length 0 one byte is written.
    pDest[std::max(nLength - 1, 0)] = '\0';
}

void FieldToText(const FieldSpec& field, const char* pStored, char* pText) {
    const int len = field.nLength;
    const size_t size = static_cast<size_t>(len) + 10;
    if (field.nType == FIELD_TEXT) {
        CopyPadded(pText, pStored, len);
        return;
    }
    if (field.nType == FIELD_NUMBER) {
        // The widths are minimums and must agree with GetTextWidth. A longer number such as -32768
        // in a 2-byte field takes six characters, which the 10 spare bytes of pText have room for.
        const char* format = len == 1 ? "%3d" : len == 2 ? "%5d" : len == 4 ? "%8d" : nullptr;
        if (format) {
            std::snprintf(pText, size, format, static_cast<int>(LoadSigned(pStored, len)));
            return;
        }
    }
    // Raw fields and numbers of other lengths are passed on as plain bytes with a zero behind
    // them.
    std::memcpy(pText, pStored, static_cast<size_t>(std::max(len, 0)));
    pText[std::max(len, 0)] = '\0';
}

void TextToField(const FieldSpec& field, const char* pText, char* pStored) {
    const int len = field.nLength;
    if (field.nType == FIELD_NUMBER) {
        // Two's complement, little-endian, sign-extended past 8 bytes.
        const uint64_t value = ParseLowBits(pText);
        const char fill = static_cast<int64_t>(value) < 0 ? '\xff' : '\0';
        for (int i = 0; i < len; ++i) {
            // The lowest byte comes first and bits beyond the field are dropped: in two bytes 300
            // becomes 2C 01, and 65537 becomes 01 00.
            pStored[i] = i < 8 ? static_cast<char>(value >> (8 * i)) : fill;
        }
    } else if (field.nType == FIELD_TEXT) {
        // The search for the end stays within the field's length. A text that fills the field is
        // stored without a zero byte, a shorter one is filled up with zeros.
        const size_t text = strnlen(pText, static_cast<size_t>(std::max(len, 0)));
        for (int i = 0; i < len; ++i) {
            pStored[i] = static_cast<size_t>(i) < text ? pText[i] : '\0';
        }
    } else {
        std::memcpy(pStored, pText, static_cast<size_t>(std::max(len, 0)));
    }
}

std::string MakeFileName(const char* pszName) {
    std::string name = pszName ? pszName : "";
    // Without a point find returns npos and the whole name stays; a null name ends up as ".dat".
    name = name.substr(0, name.find('.'));
    return name + "." + std::string(kExtension).substr(0, 3);
}

std::string MakeFilePath(const char* pszName) {
    return kDataDir + MakeFileName(pszName);
}

CRecordFile::~CRecordFile() {
    CloseFile();
}

void CRecordFile::CloseFile() {
    if (m_hFile >= 0) {
        close(m_hFile);
        // The -1 makes a second call, such as the destructor's, harmless and turns this class's
        // later transfers into no-ops.
        m_hFile = -1;
    }
}

bool CRecordFile::LayOut(const TableSchema* pSchema) {
    // Set before anything can fail, so a table whose layout failed is not laid out again by
    // another Open.
    m_bOpen = 1;
    m_pSchema = pSchema;
    m_nRecordLen = 0;
    int nFields = 0;
    // A null schema or field array counts as a table without fields.
    while (pSchema && pSchema->pFields && pSchema->pFields[nFields].nLength != 0) {
        ++nFields;
    }
    try {
        m_fieldStore.resize(static_cast<size_t>(nFields));
        m_fieldBuf.assign(static_cast<size_t>(nFields), nullptr);
        for (int i = 0; i < nFields; ++i) {
            const int len = pSchema->pFields[i].nLength;
            m_nRecordLen += len;
            // The spare bytes are for numbers whose text is longer than their stored form: a
            // 4-byte field can need 11 characters and the zero. m_fieldBuf only points into these
            // blocks, which m_fieldStore owns, so the two must be cleared together.
            m_fieldStore[i] = std::make_unique<char[]>(static_cast<size_t>(len) + 10);
            m_fieldBuf[i] = m_fieldStore[i].get();
        }
    } catch (const std::bad_alloc&) {
        // m_nFields is still 0 here, so ValidField refuses every index and the loops over the
        // fields do nothing.
        m_fieldStore.clear();
        m_fieldBuf.clear();
        m_nRecordLen = 0;
        ReportError(ERR_NO_MEMORY);
        return false;
    }
    m_nFields = nFields;
    return true;
}

bool CRecordFile::BuildNodes(uint32_t nCount) {
    try {
        // Reserving first means that a failure comes before any node is linked, and that the
        // pushes below need no memory.
        m_nodes.reserve(nCount);
    } catch (const std::exception&) {
        ReportError(ERR_NO_MEMORY);
        return false;
    }
    for (uint32_t i = 0; i < nCount; ++i) {
        // With 8-byte records node 2 starts at 4 + 16 = 20. The callers have checked the whole
        // size, so the cast loses nothing.
        LinkNode({static_cast<int32_t>(4 + static_cast<int64_t>(i) * m_nRecordLen)});
    }
    m_nRecords = nCount;
    // LinkNode left the cursor on the last node; an opened table starts at its first.
    m_nCur = nCount ? 0 : -1;
    return true;
}

void CRecordFile::DropRecords() {
    m_nodes.clear();
    m_nRecords = 0;
    m_nCur = -1;
}

// Leaves the cursor on the new node, which Append relies on when it writes the fields. Raising
// m_nRecords is left to the caller.
void CRecordFile::LinkNode(RecordNode node) {
    m_nodes.push_back(node);
    m_nCur = static_cast<int>(m_nodes.size()) - 1;
}

void CRecordFile::Open(const TableSchema* pSchema) {
    if (m_bOpen) {
        return;
    }
    if (!LayOut(pSchema)) {
        return;
    }
    const std::string path = MakeFilePath(pSchema ? pSchema->pszName : nullptr);
    // A symlink planted under the name is refused, not written through.
    m_hFile = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_hFile < 0) {
        ReportError(ERR_FILE_OPEN);
    } else {
        const int64_t len = FileLength(m_hFile);
        // A file just created is empty and holds no header yet; the table then starts without
        // records and the first Append writes the count.
        if (len >= 4) {
            char header[4] = {};
            ReadAt(m_hFile, 0, header, 4);
            const auto count = static_cast<uint32_t>(LoadSigned(header, 4));
            if (ShortStore(count, m_nRecordLen, len)) {
                // Writing to it could only lose more of what it holds.
                CloseFile();
                ShowMessage(kMsgShortFile);
            } else if (!BuildNodes(count)) {
                // With the file still open and no nodes, an Append would start at offset 4 and
                // overwrite the stored records.
                CloseFile();
            }
        }
    }
    // The cursor may already stand on record 0, but its fields reach the buffers only through a
    // Read or a move that reads.
    ClearBuffers();
}

void CRecordFile::WriteCount() {
    if (m_hFile < 0) {
        return;
    }
    char header[4];
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<char>(m_nRecords >> (8 * i));
    }
    WriteAt(m_hFile, 0, header, 4);
}

void CRecordFile::Append() {
    if (m_hFile < 0) {
        return;
    }
    const int64_t offset = 4 + static_cast<int64_t>(m_nRecords) * m_nRecordLen;
    // Refuses a record whose end would pass INT32_MAX, before anything has changed.
    if (offset > INT32_MAX - m_nRecordLen) {
        ReportError(ERR_NO_MEMORY);
        return;
    }
    try {
        // Makes room first, so that LinkNode cannot fail between the steps that keep list, count
        // and header equal.
        m_nodes.reserve(m_nodes.size() + 1);
    } catch (const std::exception&) {
        ReportError(ERR_NO_MEMORY);
        return;
    }
    // Must come before WriteFields, which writes at the cursor. With two 8-byte records present
    // the new one goes to offset 20.
    LinkNode({static_cast<int32_t>(offset)});
    ++m_nRecords;
    WriteCount();
    WriteFields();
}

int CRecordFile::FieldOffset(int nField) const {
    int offset = 0;
    for (int i = 0; i < nField; ++i) {
        offset += m_pSchema->pFields[i].nLength;
    }
    return offset;
}

// The place follows from the cursor, so callers select a record by setting m_nCur. If there is no
// file, no record or no such field, pDest stays as it was.
void CRecordFile::GetFieldData(int nField, char* pDest) {
    if (m_hFile < 0 || m_nCur < 0 || !ValidField(nField)) {
        return;
    }
    const int len = m_pSchema->pFields[nField].nLength;
    ReadAt(m_hFile, m_nodes[m_nCur].nOffset + FieldOffset(nField), pDest, len);
    pDest[len] = '\0';
}

// Takes the field's full length from pSrc, whatever zero bytes are in it, so pSrc must hold that
// many.
void CRecordFile::SetFieldData(int nField, const char* pSrc) {
    if (m_hFile < 0 || m_nCur < 0 || !ValidField(nField)) {
        return;
    }
    WriteAt(m_hFile, m_nodes[m_nCur].nOffset + FieldOffset(nField), pSrc,
            m_pSchema->pFields[nField].nLength);
}

void CRecordFile::WriteFields() {
    if (m_nCur < 0) {
        return;
    }
    for (int i = 0; i < m_nFields; ++i) {
        const FieldSpec& field = m_pSchema->pFields[i];
        // Raw bytes bypass the text path, which would cut them at their first zero byte.
        if (field.nType == FIELD_RAW) {
            SetFieldData(i, m_fieldBuf[i]);
            continue;
        }
        const size_t size = static_cast<size_t>(field.nLength) + 10;
        std::vector<char> text(size, '\0');
        std::vector<char> stored(size, '\0');
        // Copying at most size - 1 characters leaves a zero at the end, so the parser stops even
        // if a caller filled the whole buffer.
        std::memcpy(text.data(), m_fieldBuf[i], strnlen(m_fieldBuf[i], size - 1));
        TextToField(field, text.data(), stored.data());
        SetFieldData(i, stored.data());
    }
}

void CRecordFile::Update() {
    WriteFields();
}

int CRecordFile::Read(int nField) {
    if (m_nCur < 0 || (nField != -1 && !ValidField(nField))) {
        return 0;
    }
    // An nField of -1 stands for all fields of the record.
    const int first = nField == -1 ? 0 : nField;
    const int last = nField == -1 ? m_nFields - 1 : nField;
    for (int i = first; i <= last; ++i) {
        const FieldSpec& field = m_pSchema->pFields[i];
        if (field.nType == FIELD_RAW) {
            GetFieldData(i, m_fieldBuf[i]);
            continue;
        }
        // Starts as zeros, so bytes that a transfer does not deliver are converted as zeros.
        std::vector<char> stored(static_cast<size_t>(field.nLength) + 10, '\0');
        GetFieldData(i, stored.data());
        FieldToText(field, stored.data(), m_fieldBuf[i]);
    }
    return 1;
}

int CRecordFile::MoveFirst(int bRead) {
    m_nCur = m_nodes.empty() ? -1 : 0;
    if (bRead && m_nCur >= 0) {
        Read(-1);
    }
    return m_nCur >= 0;
}

int CRecordFile::MoveLast(int bRead) {
    m_nCur = static_cast<int>(m_nodes.size()) - 1;
    if (bRead && m_nCur >= 0) {
        Read(-1);
    }
    return m_nCur >= 0;
}

int CRecordFile::MoveNext() {
    if (m_nCur < 0) {
        return 0;
    }
    int found = 1;
    if (m_nCur + 1 < static_cast<int>(m_nodes.size())) {
        ++m_nCur;
    } else {
        // On the last record the cursor stays and that record is read again; the 0 ends a caller's
        // loop.
        found = 0;
    }
    Read(-1);
    return found;
}

int CRecordFile::GetTextWidth(int nField) const {
    if (!ValidField(nField)) {
        return 0;
    }
    const FieldSpec& field = m_pSchema->pFields[nField];
    if (field.nType == FIELD_NUMBER) {
        switch (field.nLength) {
            case 1:
                return 3;
            case 2:
                return 5;
            case 4:
                return 8;
            default:
                break;
        }
    }
    return field.nLength;
}

void CRecordFile::ClearBuffers() {
    for (int i = 0; i < m_nFields; ++i) {
        const FieldSpec& field = m_pSchema->pFields[i];
        if (field.nType == FIELD_TEXT) {
            // Gives the same nLength - 1 visible characters as CopyPadded does for a stored text.
            FillBlanks(m_fieldBuf[i], field.nLength - 1);
        } else {
            std::memset(m_fieldBuf[i], 0, static_cast<size_t>(field.nLength) + 1);
        }
    }
}

namespace {

// strncmp over the key width, as unsigned bytes.
int CompareKeys(const char* pA, const char* pB, int nWidth) {
    for (int i = 0; i < nWidth; ++i) {
        const auto a = static_cast<unsigned char>(pA[i]);
        const auto b = static_cast<unsigned char>(pB[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
        // Both keys end here, so the bytes behind the zero do not count.
        if (a == 0) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

void CRecordFile::Sort(int nField) {
    if (m_nodes.empty() || !ValidField(nField)) {
        return;
    }
    const FieldSpec& field = m_pSchema->pFields[nField];
    const int width = GetTextWidth(nField);
    const size_t count = m_nodes.size();
    std::vector<char> keys;
    std::vector<int32_t> offsets;
    std::vector<size_t> order;
    try {
        keys.assign(count * static_cast<size_t>(width), '\0');
        offsets.resize(count);
        order.resize(count);
    } catch (const std::exception&) {
        ReportError(ERR_NO_MEMORY);
        return;
    }
    // GetFieldData reads the record under the cursor, so the loop has to move the cursor and the
    // old index is kept for later.
    const int cursor = m_nCur;
    const size_t size = static_cast<size_t>(field.nLength) + 10;
    std::vector<char> stored(size);
    std::vector<char> text(size);
    for (size_t i = 0; i < count; ++i) {
        m_nCur = static_cast<int>(i);
        std::fill(stored.begin(), stored.end(), '\0');
        GetFieldData(nField, stored.data());
        const char* key = stored.data();
        // Numbers are compared by their right-aligned text: in a 2-byte field 9 is four blanks and
        // "9", 10 is three blanks and "10", and a blank ranks below a digit, so 9 comes first.
        if (field.nType == FIELD_NUMBER) {
            std::fill(text.begin(), text.end(), '\0');
            FieldToText(field, stored.data(), text.data());
            key = text.data();
        }
        std::memcpy(&keys[i * static_cast<size_t>(width)], key, static_cast<size_t>(width));
        offsets[i] = m_nodes[i].nOffset;
    }
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable: equal keys keep the order in which the table visited them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareKeys(&keys[a * static_cast<size_t>(width)],
                           &keys[b * static_cast<size_t>(width)], width) < 0;
    });
    for (size_t i = 0; i < count; ++i) {
        // Reads from the copy, because an offset already overwritten here may be needed by a later
        // node. An order of 2, 0, 1 gives node 0 the third offset; the stored records do not move.
        m_nodes[i].nOffset = offsets[order[i]];
    }
    m_nCur = cursor;
    // The cursor keeps its index, not its record, so the buffers are filled from whichever record
    // is there now.
    Read(-1);
}

namespace {

// The stored bytes of one record, field after field, each followed by the
// zero byte that GetFieldData adds.
class CRecordBytes {
public:
    CRecordBytes(const TableSchema* pSchema, int nFields) : m_pSchema(pSchema), m_nFields(nFields) {
        size_t size = 0;
        for (int i = 0; i < nFields; ++i) {
            // Fields of 4, 2 and 2 bytes take 5 + 3 + 3 = 11 bytes here.
            size += static_cast<size_t>(pSchema->pFields[i].nLength) + 1;
        }
        m_bytes.assign(size, '\0');
    }

    // Gives a field the same place on each pass, so a pass that gets followed by one that sets
    // copies a whole record.
    template <typename Each>
    void ForFields(Each each) {
        size_t place = 0;
        for (int i = 0; i < m_nFields; ++i) {
            each(i, &m_bytes[place]);
            place += static_cast<size_t>(m_pSchema->pFields[i].nLength) + 1;
        }
    }

private:
    const TableSchema* m_pSchema;
    int m_nFields;
    std::vector<char> m_bytes;
};

}  // namespace

int CRecordFile::Delete() {
    // The last remaining record cannot be deleted; the result 0 says that nothing was changed.
    if (m_nRecords < 2 || m_nCur < 0) {
        return 0;
    }
    const int start = m_nCur;
    const int last = static_cast<int>(m_nodes.size()) - 1;
    CRecordBytes record(m_pSchema, m_nFields);
    // Bytes move as they are, so no field loses what its text form cannot
    // show.
    for (int p = start; p < last; ++p) {
        // Each record after the deleted one moves one node forward in visit order. Deleting node 1
        // of 4 copies node 2 into 1 and 3 into 2, which leaves node 3 to be dropped.
        m_nCur = p + 1;
        record.ForFields([this](int i, char* pBytes) { GetFieldData(i, pBytes); });
        m_nCur = p;
        record.ForFields([this](int i, char* pBytes) { SetFieldData(i, pBytes); });
    }
    if (start < last) {
        m_nCur = last;
        Read(-1);
    }
    const int32_t freed = m_nodes[last].nOffset;
    m_nodes.pop_back();
    --m_nRecords;
    // After a Sort the freed slot need not be the store's last one, which the
    // header no longer counts: its record moves into the freed slot.
    const auto endSlot = static_cast<int32_t>(4 + static_cast<int64_t>(m_nRecords) * m_nRecordLen);
    // Say three 8-byte records are sorted to offsets 20, 4, 12. Dropping the last node frees 12,
    // but a count of 2 covers only 4 and 12, so the record at 20 moves to 12.
    if (freed != endSlot) {
        for (size_t k = 0; k < m_nodes.size(); ++k) {
            if (m_nodes[k].nOffset == endSlot) {
                m_nCur = static_cast<int>(k);
                record.ForFields([this](int i, char* pBytes) { GetFieldData(i, pBytes); });
                // Changed between the two passes, so that the same cursor reads from the old slot
                // and writes to the freed one.
                m_nodes[k].nOffset = freed;
                record.ForFields([this](int i, char* pBytes) { SetFieldData(i, pBytes); });
                break;
            }
        }
    }
    if (start == last) {
        m_nCur = last - 1;
        Read(-1);
    } else {
        // The index stays and now stands for the record that followed the deleted one.
        m_nCur = start;
    }
    // The store keeps its length; the next Append reuses the slot behind the counted records.
    WriteCount();
    return 1;
}
