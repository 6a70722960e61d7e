#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "recordtable/RecordTable.h"
#include "support/RecordingHooks.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::string Le(int64_t value, int nBytes) {
    std::string out;
    for (int i = 0; i < nBytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
    return out;
}

std::string DolRecord(int value, int col, int row) {
    return Le(value, 4) + Le(col, 2) + Le(row, 2);
}

std::string DolStore(const std::vector<std::vector<int>>& records) {
    std::string out = Le(static_cast<int64_t>(records.size()), 4);
    for (const auto& r : records) {
        out += DolRecord(r[0], r[1], r[2]);
    }
    return out;
}

void SetDol(CRecordFile& table, int value, int col, int row) {
    std::snprintf(table.m_fieldBuf[0], 14, "%d", value);
    std::snprintf(table.m_fieldBuf[1], 12, "%d", col);
    std::snprintf(table.m_fieldBuf[2], 12, "%d", row);
}

std::vector<int> Current(const CRecordFile& table) {
    return {std::atoi(table.m_fieldBuf[0]), std::atoi(table.m_fieldBuf[1]),
            std::atoi(table.m_fieldBuf[2])};
}

// Field 0 of every record in visit order.
std::vector<int> Walk(CRecordFile& table) {
    std::vector<int> keys;
    for (int more = table.MoveFirst(1); more; more = table.MoveNext()) {
        keys.push_back(std::atoi(table.m_fieldBuf[0]));
    }
    return keys;
}

std::string ImageBytes(const CRecordTable& table) {
    return std::string(reinterpret_cast<const char*>(table.m_pImage),
                       static_cast<size_t>(table.m_nImageSize));
}

// ---- conversions -------------------------------------------------------

struct ConversionCase {
    FieldSpec field;
    const char* input;
    std::string stored;
    std::string text;
};

TEST(FieldConversion, TextToStoredAndBack) {
    const ConversionCase cases[] = {
        {{4, FIELD_NUMBER}, "5", Le(5, 4), "       5"},
        {{4, FIELD_NUMBER}, "-7", Le(-7, 4), "      -7"},
        {{4, FIELD_NUMBER}, "x7", Le(0, 4), "       0"},
        {{4, FIELD_NUMBER}, "  +12abc", Le(12, 4), "      12"},
        {{4, FIELD_NUMBER}, "-2147483648", Le(INT32_MIN, 4), "-2147483648"},
        {{2, FIELD_NUMBER}, "40000", Bytes({0x40, 0x9c}), "-25536"},
        {{2, FIELD_NUMBER}, "-32768", Le(-32768, 2), "-32768"},
        {{1, FIELD_NUMBER}, "-1", Bytes({0xff}), " -1"},
        {{1, FIELD_NUMBER}, "300", Bytes({44}), " 44"},
        // Other lengths: the low bytes, little-endian; read back unchanged.
        {{3, FIELD_NUMBER}, "-2", Bytes({0xfe, 0xff, 0xff}), Bytes({0xfe, 0xff, 0xff})},
        {{3, FIELD_NUMBER}, "65", Bytes({65, 0, 0}), "A"},
        {{10, FIELD_NUMBER}, "-1", std::string(10, '\xff'), std::string(10, '\xff')},
        {{6, FIELD_TEXT}, "ab", Bytes({'a', 'b', 0, 0, 0, 0}), "ab   "},
        {{6, FIELD_TEXT}, "abcdef", "abcdef", "abcde"},
        {{1, FIELD_TEXT}, "z", "z", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("input ") + c.input);
        const size_t size = static_cast<size_t>(c.field.nLength) + 10;
        std::string stored(size, '?');
        TextToField(c.field, c.input, stored.data());
        EXPECT_EQ(stored.substr(0, static_cast<size_t>(c.field.nLength)), c.stored);
        std::string text(size, '?');
        FieldToText(c.field, stored.data(), text.data());
        EXPECT_EQ(std::string(text.c_str()), std::string(c.text.c_str()));
        EXPECT_EQ(text.substr(0, c.text.size()), c.text);
    }
}

TEST(FieldConversion, FileNames) {
    EXPECT_EQ(MakeFileName("Dol"), "Dol.dat");
    EXPECT_EQ(MakeFileName("a.b"), "a.dat");
    EXPECT_EQ(MakeFilePath("Dol"), "../data/Dol.dat");
    EXPECT_EQ(MakeFilePath("ALongTableNameOfManyLetters"),
              "../data/ALongTableNameOfManyLetters.dat");
}

// ---- in-memory tables ----------------------------------------------------

TEST(RecordTable, NewTableIsEmptyAndLoadsNothing) {
    CRecordTable table(&g_dolSchema, nullptr, 0, 0);
    EXPECT_EQ(table.m_nRecords, 0u);
    EXPECT_EQ(table.m_bOwnImage, 1);
    EXPECT_EQ(ImageBytes(table), Le(0, 4));
    ASSERT_EQ(table.m_fieldBuf.size(), 3u);
    EXPECT_STREQ(table.m_fieldBuf[0], "");
    EXPECT_FALSE(table.MoveFirst(1));
    EXPECT_FALSE(table.MoveLast(1));
    EXPECT_FALSE(table.MoveNext());
    EXPECT_FALSE(table.Read(-1));
    EXPECT_FALSE(table.Delete());
    table.Sort(0);
    EXPECT_EQ(table.m_nRecords, 0u);
    EXPECT_EQ(ImageBytes(table), Le(0, 4));
    EXPECT_EQ(table.GetTextWidth(0), 8);
    EXPECT_EQ(table.GetTextWidth(1), 5);
}

TEST(RecordTable, AppendGrowsTheImageByOneRecordAndKeepsBuffers) {
    CRecordTable table(&g_dolSchema, nullptr, 0, 0);
    SetDol(table, 7, 1, 2);
    table.Append();
    table.Append();
    SetDol(table, -3, 18, 0);
    table.Append();
    EXPECT_EQ(table.m_nRecords, 3u);
    EXPECT_EQ(table.GetRecordCount(), 3u);
    EXPECT_EQ(ImageBytes(table), DolStore({{7, 1, 2}, {7, 1, 2}, {-3, 18, 0}}));
    EXPECT_STREQ(table.m_fieldBuf[0], "-3");
    EXPECT_TRUE(table.Read(-1));
    EXPECT_STREQ(table.m_fieldBuf[0], "      -3");
    EXPECT_STREQ(table.m_fieldBuf[1], "   18");
}

TEST(RecordTable, CursorWalkAfterSort) {
    CRecordTable table(&g_dolSchema, nullptr, 0, 0);
    for (int v : {7, 3, 5}) {
        SetDol(table, v, v, 0);
        table.Append();
    }
    table.Sort(0);
    EXPECT_STREQ(table.m_fieldBuf[0], "       7");  // cursor stayed on the last place
    EXPECT_TRUE(table.MoveFirst(1));
    EXPECT_STREQ(table.m_fieldBuf[0], "       3");
    EXPECT_EQ(Current(table), (std::vector<int>{3, 3, 0}));
    EXPECT_TRUE(table.MoveNext());
    EXPECT_EQ(Current(table)[0], 5);
    EXPECT_TRUE(table.MoveNext());
    EXPECT_EQ(Current(table)[0], 7);
    std::snprintf(table.m_fieldBuf[0], 14, "x");
    EXPECT_FALSE(table.MoveNext());
    EXPECT_EQ(Current(table)[0], 7);  // the last record loaded again
    EXPECT_TRUE(table.MoveLast(0));
    EXPECT_EQ(Current(table)[0], 7);
    // The store keeps the order of appending.
    EXPECT_EQ(ImageBytes(table), DolStore({{7, 7, 0}, {3, 3, 0}, {5, 5, 0}}));
}

TEST(RecordTable, SortComparesRightAlignedTextAndKeepsTiesInOrder) {
    struct Case {
        std::vector<int> keys;
        std::vector<int> sorted;
    };
    const Case cases[] = {
        {{12, -5, 5, -12}, {5, -5, 12, -12}},
        {{3, 1, 2}, {1, 2, 3}},
        // Wider than the key: compared on its first 8 characters.
        {{100000000, 99999999, -1}, {-1, 100000000, 99999999}},
    };
    for (const auto& c : cases) {
        CRecordTable table(&g_dolSchema, nullptr, 0, 0);
        for (int k : c.keys) {
            SetDol(table, k, 0, 0);
            table.Append();
        }
        table.Sort(0);
        EXPECT_EQ(Walk(table), c.sorted);
    }

    // Ties keep the visit order they had, also through a second sort.
    CRecordTable table(&g_dolSchema, nullptr, 0, 0);
    const int keys[] = {1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        SetDol(table, keys[i], i, 100 - i);
        table.Append();
    }
    table.Sort(1);  // by append order; nothing moves
    table.Sort(0);
    std::vector<int> ids;
    for (int more = table.MoveFirst(1); more; more = table.MoveNext()) {
        ids.push_back(Current(table)[1]);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 0, 2, 4}));
    table.MoveLast(1);
    EXPECT_EQ(Current(table)[1], 4);  // last appended of the greatest key
    table.Sort(2);                    // 95..100: reverse append order
    table.Sort(0);
    ids.clear();
    for (int more = table.MoveFirst(1); more; more = table.MoveNext()) {
        ids.push_back(Current(table)[1]);
    }
    EXPECT_EQ(ids, (std::vector<int>{5, 3, 1, 4, 2, 0}));
}

TEST(RecordTable, DeleteShiftsFollowersDown) {
    CRecordTable table(&g_dolSchema, nullptr, 0, 0);
    SetDol(table, 1, 1, 1);
    table.Append();
    EXPECT_FALSE(table.Delete());
    EXPECT_EQ(table.m_nRecords, 1u);
    EXPECT_EQ(ImageBytes(table), DolStore({{1, 1, 1}}));

    for (int v : {2, 3}) {
        SetDol(table, v, v, v);
        table.Append();
    }
    table.MoveFirst(0);
    EXPECT_TRUE(table.Delete());
    EXPECT_EQ(table.m_nRecords, 2u);
    EXPECT_EQ(ImageBytes(table), DolStore({{2, 2, 2}, {3, 3, 3}}) + DolRecord(3, 3, 3));
    EXPECT_EQ(Current(table)[0], 3);  // buffers: the former last record
    EXPECT_TRUE(table.Read(-1));
    EXPECT_EQ(Current(table)[0], 2);  // cursor: still the first place

    // Deleting the last record leaves the cursor on the new last one, loaded.
    table.MoveLast(0);
    EXPECT_TRUE(table.Delete());
    EXPECT_EQ(table.m_nRecords, 1u);
    EXPECT_EQ(Current(table)[0], 2);
    EXPECT_FALSE(table.MoveNext());
    EXPECT_EQ(Walk(table), (std::vector<int>{2}));
    EXPECT_EQ(ImageBytes(table).substr(0, 12), DolStore({{2, 2, 2}}));
}

// After a Sort the visit order differs from the store order; whichever record
// is deleted, the rest keep their visit order and fill the store's first slots.
TEST(RecordTable, DeleteAfterSortKeepsTheStoreCompact) {
    const std::vector<int> keys = {40, 10, 50, 20, 30};
    for (int at = 0; at < 5; ++at) {
        SCOPED_TRACE(at);
        CRecordTable table(&g_dolSchema, nullptr, 0, 0);
        for (int k : keys) {
            SetDol(table, k, k / 10, 0);
            table.Append();
        }
        table.Sort(0);
        table.MoveFirst(0);
        for (int i = 0; i < at; ++i) {
            table.MoveNext();
        }
        EXPECT_TRUE(table.Delete());
        std::vector<int> expected = {10, 20, 30, 40, 50};
        expected.erase(expected.begin() + at);
        EXPECT_EQ(Walk(table), expected);
        ASSERT_EQ(table.m_nRecords, 4u);

        const std::string image = ImageBytes(table);
        EXPECT_EQ(image.substr(0, 4), Le(4, 4));
        std::vector<int> stored;
        for (int slot = 0; slot < 4; ++slot) {
            const std::string rec = image.substr(4 + 8 * static_cast<size_t>(slot), 8);
            stored.push_back(static_cast<unsigned char>(rec[0]));
            EXPECT_EQ(rec, DolRecord(stored.back(), stored.back() / 10, 0));
        }
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, expected);
    }
}

TEST(RecordTable, DeleteMovesTextFieldsWhole) {
    const FieldSpec fields[] = {{6, FIELD_TEXT}, {3, FIELD_RAW}, {0, 0}};
    const TableSchema schema = {"Words", fields};
    CRecordTable table(&schema, nullptr, 0, 0);
    EXPECT_STREQ(table.m_fieldBuf[0], "     ");
    for (const char* word : {"first", "abcdef"}) {
        std::snprintf(table.m_fieldBuf[0], 16, "%s", word);
        std::snprintf(table.m_fieldBuf[1], 13, "r%c", word[0]);
        table.Append();
    }
    table.MoveFirst(0);
    EXPECT_TRUE(table.Delete());
    EXPECT_EQ(ImageBytes(table).substr(0, 13), Le(1, 4) + "abcdef" + "ra\0"s);
    EXPECT_STREQ(table.m_fieldBuf[0], "abcde");
    EXPECT_STREQ(table.m_fieldBuf[1], "ra");
}

TEST(RecordTable, AttachesToACallersImage) {
    std::string store = DolStore({{9, 1, 2}, {-4, 3, 4}});
    ASSERT_EQ(store.size(), 20u);
    auto* image = reinterpret_cast<unsigned char*>(store.data());
    const std::string before = store;
    {
        CRecordTable table(&g_dolSchema, image, 20, 0);
        EXPECT_EQ(table.m_nRecords, 2u);
        EXPECT_EQ(table.m_bOwnImage, 0);
        EXPECT_TRUE(table.MoveLast(1));
        EXPECT_EQ(Current(table), (std::vector<int>{-4, 3, 4}));
        SetDol(table, 1, 1, 1);
        table.Append();
        EXPECT_EQ(table.m_nRecords, 2u);
        EXPECT_EQ(table.m_pImage, image);
        EXPECT_EQ(store, before);
        table.Update();
    }
    EXPECT_EQ(store, DolStore({{9, 1, 2}, {1, 1, 1}}));  // still the caller's
}

TEST(RecordTable, RefusesAnImageShorterThanItsCount) {
    std::string store = Le(3, 4) + DolRecord(1, 1, 1);
    const std::string before = store;
    CRecordingHooks hooks;
    CRecordTable table(&g_dolSchema, reinterpret_cast<unsigned char*>(store.data()), 12, 0);
    EXPECT_EQ(hooks.messages, (std::vector<std::string>{kMsgShortImage}));
    EXPECT_EQ(hooks.closeMainWindowCalls, 0);
    EXPECT_EQ(table.m_nRecords, 0u);
    EXPECT_FALSE(table.MoveFirst(1));
    table.Append();
    EXPECT_FALSE(table.Delete());
    EXPECT_EQ(store, before);
}

// ---- file store ------------------------------------------------------------

// A scratch tree <tmp>/work (the current directory) and <tmp>/data.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/duvo-rt-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        std::filesystem::create_directory(m_root / "data");
        std::filesystem::create_directory(m_root / "work");
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_root / "work");
    }
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path DataFile() const { return m_root / "data" / "Dol.dat"; }
    std::string FileBytes() const {
        std::ifstream in(DataFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::string& bytes) const {
        std::ofstream(DataFile(), std::ios::binary) << bytes;
    }

    std::filesystem::path m_root;
    std::filesystem::path m_previous;
};

TEST_F(RecordFileTest, WritesTheStoreAsItGoes) {
    CRecordingHooks hooks;
    {
        CRecordFile file;
        file.Open(&g_dolSchema);
        ASSERT_TRUE(std::filesystem::exists(DataFile()));
        EXPECT_EQ(FileBytes(), "");
        EXPECT_EQ(std::filesystem::status(DataFile()).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        SetDol(file, 5, 6, 7);
        file.Append();
        EXPECT_EQ(FileBytes(), DolStore({{5, 6, 7}}));
        SetDol(file, -1, 0, 18);
        file.Append();
        SetDol(file, 300, 2, 2);
        file.Append();
        EXPECT_EQ(FileBytes(), DolStore({{5, 6, 7}, {-1, 0, 18}, {300, 2, 2}}));

        file.MoveFirst(1);
        file.MoveNext();
        std::snprintf(file.m_fieldBuf[0], 14, "%d", 42);
        file.Update();
        EXPECT_EQ(FileBytes(), DolStore({{5, 6, 7}, {42, 0, 18}, {300, 2, 2}}));

        file.Sort(0);
        EXPECT_EQ(Walk(file), (std::vector<int>{5, 42, 300}));
        EXPECT_EQ(FileBytes(), DolStore({{5, 6, 7}, {42, 0, 18}, {300, 2, 2}}));

        file.MoveFirst(0);
        EXPECT_TRUE(file.Delete());
        EXPECT_EQ(FileBytes(), DolStore({{42, 0, 18}, {300, 2, 2}}) + DolRecord(300, 2, 2));
    }
    EXPECT_EQ(FileBytes().size(), 28u);  // closing neither removes nor shortens

    CRecordFile again;
    again.Open(&g_dolSchema);
    EXPECT_EQ(again.m_nRecords, 2u);
    EXPECT_STREQ(again.m_fieldBuf[0], "");  // nothing loaded until asked
    EXPECT_EQ(Walk(again), (std::vector<int>{42, 300}));
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(RecordFileTest, DeleteAfterSortOnFileRewritesTheFirstSlots) {
    WriteFile(DolStore({{30, 3, 0}, {10, 1, 0}, {20, 2, 0}}));
    CRecordFile file;
    file.Open(&g_dolSchema);
    file.Sort(0);
    file.MoveFirst(0);
    EXPECT_TRUE(file.Delete());  // removes 10, whose slot was not the last
    EXPECT_EQ(Walk(file), (std::vector<int>{20, 30}));
    EXPECT_EQ(FileBytes(), DolStore({{30, 3, 0}, {20, 2, 0}}) + DolRecord(30, 3, 0));
}

TEST_F(RecordFileTest, LoadModeReadsTheFileOnceAndNeverWritesIt) {
    const std::string original = DolStore({{3, 1, 1}, {1, 2, 2}}) + "xx";
    WriteFile(original);
    CRecordTable table(&g_dolSchema, nullptr, 0, 1);
    EXPECT_EQ(table.m_nRecords, 2u);
    EXPECT_EQ(table.m_bOwnImage, 1);
    EXPECT_EQ(ImageBytes(table), original);
    SetDol(table, 2, 3, 3);
    table.Append();
    table.Sort(0);
    EXPECT_EQ(Walk(table), (std::vector<int>{1, 2, 3}));
    table.MoveFirst(0);
    EXPECT_TRUE(table.Delete());
    EXPECT_EQ(ImageBytes(table).substr(0, 4), Le(2, 4));
    EXPECT_EQ(FileBytes(), original);
}

TEST_F(RecordFileTest, LoadingAFileUnderFourBytesGivesRoomForTheHeader) {
    WriteFile("\x05\x06");
    CRecordTable table(&g_dolSchema, nullptr, 0, 1);
    EXPECT_EQ(table.m_nRecords, 0u);
    EXPECT_EQ(ImageBytes(table), Le(0, 4));
    SetDol(table, 8, 1, 1);
    table.Append();
    EXPECT_EQ(ImageBytes(table), DolStore({{8, 1, 1}}));
    EXPECT_EQ(FileBytes(), "\x05\x06");
}

TEST_F(RecordFileTest, RefusesAFileShorterThanItsCount) {
    const std::string damaged = Le(3, 4) + DolRecord(1, 1, 1) + "abc";
    WriteFile(damaged);
    CRecordingHooks hooks;
    {
        CRecordFile file;
        file.Open(&g_dolSchema);
        EXPECT_EQ(hooks.messages, (std::vector<std::string>{kMsgShortFile}));
        EXPECT_EQ(file.m_nRecords, 0u);
        EXPECT_FALSE(file.MoveFirst(1));
        SetDol(file, 1, 2, 3);
        file.Append();
        file.Update();
        EXPECT_FALSE(file.Delete());
        EXPECT_EQ(file.m_nRecords, 0u);
    }
    {
        CRecordTable table(&g_dolSchema, nullptr, 0, 1);
        EXPECT_EQ(table.m_nRecords, 0u);
        EXPECT_EQ(ImageBytes(table), Le(0, 4));
        SetDol(table, 1, 2, 3);
        table.Append();  // in memory only
        EXPECT_EQ(table.m_nRecords, 1u);
    }
    EXPECT_EQ(hooks.messages, (std::vector<std::string>{kMsgShortFile, kMsgShortFile}));
    EXPECT_EQ(hooks.closeMainWindowCalls, 0);
    EXPECT_EQ(FileBytes(), damaged);
}

TEST_F(RecordFileTest, MissingDataDirectoryIsAFileOpenError) {
    std::filesystem::remove(m_root / "data");
    CRecordingHooks hooks;
    {
        CRecordFile file;
        file.Open(&g_dolSchema);
        EXPECT_EQ(hooks.messages, (std::vector<std::string>{"FILE open Error!!"}));
        EXPECT_EQ(hooks.closeMainWindowCalls, 1);
        ASSERT_EQ(file.m_fieldBuf.size(), 3u);
        SetDol(file, 1, 2, 3);
        file.Append();
        EXPECT_EQ(file.m_nRecords, 0u);
        EXPECT_FALSE(file.MoveFirst(1));
        file.Open(&g_dolSchema);  // a second Open does nothing
        EXPECT_EQ(hooks.closeMainWindowCalls, 1);
    }
    CRecordTable table(&g_dolSchema, nullptr, 0, 1);
    EXPECT_EQ(hooks.messages.size(), 2u);
    EXPECT_EQ(hooks.closeMainWindowCalls, 2);
    EXPECT_EQ(table.m_nRecords, 0u);
    EXPECT_EQ(ImageBytes(table), Le(0, 4));
    EXPECT_FALSE(std::filesystem::exists(m_root / "data"));
}

TEST_F(RecordFileTest, SymlinkedStoreIsAFileOpenError) {
    // Planted under the store's name, pointing at a file of someone else's.
    const std::filesystem::path victim = m_root / "victim";
    std::ofstream(victim, std::ios::binary) << "keep";
    std::filesystem::create_symlink(victim, DataFile());
    CRecordingHooks hooks;
    {
        CRecordFile file;
        file.Open(&g_dolSchema);
        EXPECT_EQ(hooks.messages, (std::vector<std::string>{"FILE open Error!!"}));
        SetDol(file, 1, 2, 3);
        file.Append();
        file.Update();
    }
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST(RecordTable, ReportErrorTexts) {
    CRecordingHooks hooks;
    ReportError(ERR_NO_MEMORY);
    ReportError(ERR_FILE_OPEN);
    EXPECT_EQ(hooks.messages, (std::vector<std::string>{"Out off Memorry!!", "FILE open Error!!"}));
    EXPECT_EQ(hooks.captions, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(hooks.closeMainWindowCalls, 2);
}

}  // namespace
