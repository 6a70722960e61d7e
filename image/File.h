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
    // mandatory sharing. Opening never blocks (a FIFO without a writer, say);
    // what is read must be a regular file, and nothing opened is a folder.
    virtual bool Open(const char* fileName, unsigned openFlags);
    // Why the last Open failed, from the system where it gave a reason.
    const std::string& GetOpenError() const { return m_openError; }
    virtual void Close();
    bool IsOpen() const { return m_fd >= 0; }

    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    // Returns the new position from the start.
    virtual std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);

    const std::string& GetFilePath() const { return m_name; }

protected:
    // Takes an open descriptor; messages name the file as given.
    void Attach(int fd, std::string name);
    int Descriptor() const { return m_fd; }
    std::string m_openError;

private:
    [[noreturn]] void Fail(CFileException::Cause cause, int osError) const;

    int m_fd = -1;
    std::string m_name;
};

// A file written as a whole, for modeCreate | modeReadWrite: the bytes go to
// a temporary file in the same folder, which Commit renames over the name,
// so that a failed or abandoned write leaves what the name held. A name that
// holds something other than a regular file (a device) is written directly
// and never renamed over.
class CSaveFile final : public CFile {
public:
    CSaveFile() = default;
    ~CSaveFile() override;

    bool Open(const char* fileName, unsigned openFlags = modeCreate | modeReadWrite) override;
    void Write(const void* buffer, unsigned count) override;
    // False, with GetError set, when the file could not be completed.
    bool Commit();
    // The failure of a Write or of Commit: the file and the system's reason.
    const std::string& GetError() const { return m_error; }

private:
    void Abandon();

    std::string m_target;
    std::string m_temp;  // empty when the name is written directly
    std::string m_error;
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
