#pragma once

#include "recordtable/RecordFile.h"

// The record table over a memory image with the bytes of the file store.
// Three modes: attach to a caller's image (never grown or freed here, so
// Append does nothing), load the table's file into an owned image (nothing
// goes back to the file), or start empty with an owned 4-byte image.
// m_pImage points at m_nImageSize bytes; m_bOwnImage says whether they are
// m_ownedImage's, the only case in which Append may grow them.
class CRecordTable final : public CRecordFile {
public:
    CRecordTable(const TableSchema* pSchema, unsigned char* pImage, int nImageSize, int bLoad);

    void Open(const TableSchema* pSchema) override;
    void Append() override;
    void GetFieldData(int nField, char* pDest) override;
    void SetFieldData(int nField, const char* pSrc) override;

    unsigned char* m_pImage = nullptr;
    int m_bOwnImage = 0;
    int m_nImageSize = 0;

protected:
    void WriteCount() override;

private:
    void LoadImageFromFile();
    void NewEmptyImage();
    // Byte offset of the current record's field, or -1 when it lies outside
    // the image.
    long FieldPlace(int nField) const;

    std::unique_ptr<unsigned char[]> m_ownedImage;
};
