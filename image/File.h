#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The error a file operation raises when it cannot do what was asked.
class CFileException : public std::runtime_error {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        accessDenied,
        badSeek,
        hardIO,
        diskFull,
        endOfFile
    };

    CFileException(Cause cause, int osError, const std::string& fileName);

    Cause m_cause;
    int m_lOsError;  // errno, 0 when none
    std::string m_strFileName;
};

// A file opened by name on a POSIX descriptor, closed by the destructor.
// Open reports failure by its result; every other operation on an open file
// raises CFileException on an error. Read returns fewer bytes than asked only
// at the end of the file; Write writes everything or raises.
class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        modeCreate = 0x1000,  // create, or empty an existing file
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Sharing flags are accepted for the callers' sake; POSIX has no
    // mandatory sharing.
    virtual bool Open(const char* fileName, unsigned openFlags);
    virtual void Close();
    bool IsOpen() const { return m_fd >= 0; }

    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    // Returns the new position from the start.
    virtual std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);

    const std::string& GetFilePath() const { return m_name; }

private:
    [[noreturn]] void Fail(CFileException::Cause cause, int osError) const;

    int m_fd = -1;
    std::string m_name;
};

// Serialisation over a file: there is no buffer of its own, so Flush only
// keeps the callers' order of operations.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, Mode mode) : m_pFile(file), m_nMode(mode) {}

    bool IsLoading() const { return m_nMode == load; }
    bool IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }
    void Flush() {}

private:
    CFile* m_pFile;
    Mode m_nMode;
};
