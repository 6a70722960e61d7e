// The record table over a hostile store: the file store (CRecordFile) and the
// in-memory table loaded from that file or attached to the bytes. The input is
// the store; its last bytes also pick the operations run on it, so the fuzzer
// steers both at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "recordtable/RecordFile.h"
#include "recordtable/RecordTable.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

constexpr int kRecordLen = 8;  // "Dol": 4 + 2 + 2 bytes
constexpr int kMaxOps = 32;
constexpr int kMaxWalk = 64;

// The file store with its descriptor in view, to compare its header with the
// record count.
class CCheckedFile final : public CRecordFile {
public:
    int Handle() const { return m_hFile; }
    std::size_t NodeCount() const { return m_nodes.size(); }
};

const std::string& StorePath() {
    static const std::string path = [] {
        mkdir((ScratchDir() + "/data").c_str(), 0700);
        mkdir((ScratchDir() + "/work").c_str(), 0700);
        return ScratchDir() + "/data/Dol.dat";
    }();
    return path;
}

// Works in <scratch>/work so that ../data/Dol.dat is the scratch store, and
// goes back afterwards so that libFuzzer's own files land where it expects.
class CInWorkDir {
public:
    CInWorkDir() {
        FUZZ_CHECK(getcwd(m_saved, sizeof m_saved) != nullptr);
        FUZZ_CHECK(chdir(WorkDir().c_str()) == 0);
    }
    ~CInWorkDir() { FUZZ_CHECK(chdir(m_saved) == 0); }
    CInWorkDir(const CInWorkDir&) = delete;
    CInWorkDir& operator=(const CInWorkDir&) = delete;

private:
    static const std::string& WorkDir() {
        static const std::string dir = [] {
            StorePath();  // which makes the folders
            return ScratchDir() + "/work";
        }();
        return dir;
    }
    char m_saved[PATH_MAX];
};

// Bytes taken from the end of the input, then zeros.
class COpStream {
public:
    COpStream(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    unsigned Next() { return m_left ? m_data[--m_left] : 0; }
    bool Empty() const { return m_left == 0; }

private:
    const uint8_t* m_data;
    size_t m_left;
};

void FillField(CRecordFile& table, int nField, COpStream& ops) {
    if (nField < 0 || nField >= static_cast<int>(table.m_fieldBuf.size())) {
        return;
    }
    const int len = g_dolSchema.pFields[nField].nLength;
    char* buf = table.m_fieldBuf[nField];
    const unsigned kind = ops.Next() % 3;
    if (kind == 0) {
        std::snprintf(
            buf, static_cast<size_t>(len) + 10, "%d",
            static_cast<int>(ops.Next() << 24 | ops.Next() << 16 | ops.Next() << 8 | ops.Next()));
    } else {
        // Any bytes, as long as the buffer keeps its terminator.
        const int n = static_cast<int>(ops.Next() % static_cast<unsigned>(len + 10));
        for (int i = 0; i < n; ++i) {
            buf[i] = static_cast<char>(ops.Next());
        }
        buf[n] = '\0';
    }
}

// What a caller sees of the table: the record count and the field texts.
void Note(std::string& trace, CRecordFile& table, int result) {
    char numbers[32];
    const int n = std::snprintf(numbers, sizeof numbers, "%d/%u:", result, table.GetRecordCount());
    trace.append(numbers, static_cast<size_t>(n));
    for (const char* text : table.m_fieldBuf) {
        trace += text;
        trace += '|';
    }
    trace += '\n';
}

void Walk(CRecordFile& table, std::string& trace) {
    if (!table.MoveFirst(1)) {
        return;
    }
    Note(trace, table, 1);
    for (int i = 0; i < kMaxWalk && table.MoveNext(); ++i) {
        Note(trace, table, 1);
    }
}

// Runs the operations the stream picks and returns what the caller saw.
std::string RunOps(CRecordFile& table, COpStream ops) {
    std::string trace;
    trace.reserve(4096);
    char raw[64];
    for (int n = 0; n < kMaxOps && !ops.Empty(); ++n) {
        const unsigned op = ops.Next();
        const int field = static_cast<int>(ops.Next() % 5) - 1;  // -1 .. 3: one past the end too
        int result = 0;
        switch (op % 11) {
            case 0:
                result = table.MoveFirst(op & 0x10);
                break;
            case 1:
                result = table.MoveLast(op & 0x10);
                break;
            case 2:
                result = table.MoveNext();
                break;
            case 3:
                result = table.Read(field);
                break;
            case 4:
                table.Sort(field);
                break;
            case 5:
                for (int i = 0; i < 3; ++i) {
                    FillField(table, i, ops);
                }
                table.Append();
                break;
            case 6:
                result = table.Delete();
                break;
            case 7:
                FillField(table, field, ops);
                table.Update();
                break;
            case 8:
                std::memset(raw, 'x', sizeof raw);
                table.GetFieldData(field, raw);
                table.SetFieldData(field, raw);
                break;
            case 9:
                table.ClearBuffers();
                break;
            default:
                Walk(table, trace);
                break;
        }
        FUZZ_CHECK(table.GetTextWidth(field) >= 0);
        Note(trace, table, result);
    }
    Walk(table, trace);
    table.Sort(0);
    Walk(table, trace);
    return trace;
}

uint32_t Header(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The trace of the file store, or "" when it refused the store.
std::string CheckFileStore(const uint8_t* data, size_t size) {
    WriteWholeFile(StorePath(), data, size);
    CCheckedFile table;
    table.Open(&g_dolSchema);
    const bool bOpen = table.Handle() >= 0;
    std::string trace = RunOps(table, COpStream(data, size));
    FUZZ_CHECK(table.NodeCount() == table.GetRecordCount());
    if (!bOpen) {
        return {};
    }
    // The header counts the records and the file holds them all; a file
    // too short for a header has had none written yet.
    struct stat st {};
    FUZZ_CHECK(fstat(table.Handle(), &st) == 0);
    if (st.st_size < 4) {
        FUZZ_CHECK(table.GetRecordCount() == 0);
        return trace;
    }
    unsigned char header[4] = {};
    FUZZ_CHECK(pread(table.Handle(), header, 4, 0) == 4);
    FUZZ_CHECK(Header(header) == table.GetRecordCount());
    FUZZ_CHECK(4 + static_cast<int64_t>(table.GetRecordCount()) * kRecordLen <= st.st_size);
    return trace;
}

std::string CheckImage(CRecordTable& table, const uint8_t* data, size_t size) {
    std::string trace = RunOps(table, COpStream(data, size));
    if (table.m_pImage != nullptr && table.m_nImageSize >= 4) {
        if (table.m_bOwnImage || table.GetRecordCount() > 0 || Header(table.m_pImage) == 0) {
            FUZZ_CHECK(Header(table.m_pImage) == table.GetRecordCount());
        }
        FUZZ_CHECK(4 + static_cast<int64_t>(table.GetRecordCount()) * kRecordLen <=
                   table.m_nImageSize);
    }
    return trace;
}

std::string CheckLoadedTable(const uint8_t* data, size_t size) {
    WriteWholeFile(StorePath(), data, size);
    CRecordTable table(&g_dolSchema, nullptr, 0, 1);
    FUZZ_CHECK(table.m_bOwnImage == 1 && table.m_pImage != nullptr);
    return CheckImage(table, data, size);
}

void CheckAttachedTable(const uint8_t* data, size_t size) {
    // Exactly the input's bytes, so that any read past them is seen.
    std::vector<unsigned char> image(data, data + size);
    CRecordTable table(&g_dolSchema, image.empty() ? nullptr : image.data(),
                       static_cast<int>(image.size()), 0);
    CheckImage(table, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSilentHooks hooks;
    if (size > (1u << 20)) {
        return 0;
    }
    {
        CInWorkDir inWork;
        const std::string fileTrace = CheckFileStore(data, size);
        const std::string loadedTrace = CheckLoadedTable(data, size);
        // The same bytes and operations in a file or in memory look alike.
        if (!fileTrace.empty()) {
            FUZZ_CHECK(fileTrace == loadedTrace);
        }
    }
    CheckAttachedTable(data, size);
    return 0;
}
