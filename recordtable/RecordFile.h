#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Field types of a schema.
inline constexpr unsigned char FIELD_TEXT = 0;
inline constexpr unsigned char FIELD_NUMBER = 1;
inline constexpr unsigned char FIELD_RAW = 2;

// Codes for ReportError.
inline constexpr int ERR_NO_MEMORY = 0;
inline constexpr int ERR_FILE_OPEN = 1;

// Shown (not fatal) when a store's header counts more records than its bytes
// hold; the table then holds no records and never writes to that store.
inline constexpr const char* kMsgShortFile = "Record file is shorter than its record count!!";
inline constexpr const char* kMsgShortImage = "Record image is shorter than its record count!!";

struct FieldSpec {
    int32_t nLength;  // 1 to 127; 0 ends the field array
    unsigned char nType;
};

struct TableSchema {
    const char* pszName;
    const FieldSpec* pFields;
};

// Table "Dol": sort value (4-byte number), column and row (2-byte numbers).
extern const TableSchema g_dolSchema;

// One record in the visit order: where its bytes start in the store.
struct RecordNode {
    int32_t nOffset;
};

// Shows the fixed message of nCode and closes the main window.
void ReportError(int nCode);

// Conversions between a field's stored bytes and its text form. pText holds
// field.nLength + 10 bytes; pStored holds field.nLength bytes.
void FieldToText(const FieldSpec& field, const char* pStored, char* pText);
void TextToField(const FieldSpec& field, const char* pText, char* pStored);
// Copies at most nLength characters, blanks after the first zero byte, and
// ends the text at nLength - 1.
void CopyPadded(char* pDest, const char* pSrc, int nLength);
// nCount blanks and a terminating zero.
void FillBlanks(char* pDest, int nCount);
// "Dol" gives "Dol.dat"; the stem ends at the first point.
std::string MakeFileName(const char* pszName);
// "../data/<file name>", relative to the current directory.
std::string MakeFilePath(const char* pszName);

// A record table kept in the file ../data/<name>.dat (see RecordTable.h for
// the same table in memory). The store is a 4-byte little-endian record count
// followed by the fixed-length records.
//
// Invariants once an operation has finished: m_nodes holds exactly m_nRecords
// entries and the store's header equals m_nRecords; the nodes' offsets are
// exactly the slots 4 + i * m_nRecordLen for i < m_nRecords, in the order of
// appending until a Sort re-deals them; m_nCur is -1 only in an empty table,
// otherwise an index into m_nodes. Every store access stays inside the bytes
// that the header (checked at Open) or the table's own appends account for.
class CRecordFile {
public:
    CRecordFile() = default;
    ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    virtual void Open(const TableSchema* pSchema);
    virtual void Append();
    // pDest: nLength + 1 bytes; a zero byte follows the stored bytes.
    virtual void GetFieldData(int nField, char* pDest);
    virtual void SetFieldData(int nField, const char* pSrc);
    virtual int Delete();

    int Read(int nField);
    void Update();
    int MoveFirst(int bRead);
    int MoveLast(int bRead);
    int MoveNext();
    void Sort(int nField);
    int GetTextWidth(int nField) const;
    void ClearBuffers();
    unsigned GetRecordCount() const { return m_nRecords; }

    // One zero-terminated text per field, nLength + 10 bytes each.
    std::vector<char*> m_fieldBuf;
    unsigned m_nRecords = 0;

protected:
    // Writes m_nRecords into the store's header.
    virtual void WriteCount();

    // Field buffers and record length; false after ERR_NO_MEMORY.
    bool LayOut(const TableSchema* pSchema);
    // Makes nCount nodes in store order; false after ERR_NO_MEMORY.
    bool BuildNodes(uint32_t nCount);
    void DropRecords();
    void LinkNode(RecordNode node);
    int FieldOffset(int nField) const;
    bool ValidField(int nField) const { return nField >= 0 && nField < m_nFields; }
    void WriteFields();
    void CloseFile();

    int m_bOpen = 0;
    int m_hFile = -1;
    int m_nFields = 0;
    std::vector<RecordNode> m_nodes;
    int m_nCur = -1;
    int m_nRecordLen = 0;
    const TableSchema* m_pSchema = nullptr;
    std::vector<std::unique_ptr<char[]>> m_fieldStore;
};
