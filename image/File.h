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
    // Its errno, or kNotRegularFile.
    int GetOpenErrorNumber() const { return m_openErrorNumber; }
    static constexpr int kNotRegularFile = -1;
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
    // Gives up the descriptor without closing it.
    int Detach();
    std::string m_openError;
    int m_openErrorNumber = 0;

private:
    [[noreturn]] void Fail(CFileException::Cause cause, int osError) const;

    int m_fd = -1;
    std::string m_name;
};

// A file written as a whole, for modeCreate | modeReadWrite. A name that is
// a symlink is followed to its last target, made if it is missing; the bytes
// go to a temporary file in that target's folder, with the target's mode,
// which Commit syncs and renames over it, so that a failed or abandoned write
// leaves what the name held. A name that holds something other than a
// regular file (a device, a FIFO) is never renamed over: it is written
// directly, or refused.
class CSaveFile final : public CFile {
public:
    enum SpecialFiles {
        writeSpecial,   // opened and written as a shell's > does; a FIFO waits for its reader
        refuseSpecial,  // Open fails with kNotRegularFile and leaves it unopened
    };
    enum Existing {
        replaceExisting,
        // The name is taken as it is, never followed, and Commit fails with
        // EEXIST when anything stands there by then.
        keepExisting,
    };

    explicit CSaveFile(SpecialFiles special = writeSpecial, Existing existing = replaceExisting)
        : m_special(special), m_existing(existing) {}
    ~CSaveFile() override;

    bool Open(const char* fileName, unsigned openFlags = modeCreate | modeReadWrite) override;
    void Write(const void* buffer, unsigned count) override;
    // False, with GetError set, when the file could not be completed.
    bool Commit();
    // The failure of a Write or of Commit: the file and the system's reason.
    const std::string& GetError() const { return m_error; }
    // Its errno.
    int GetErrorNumber() const { return m_errorNumber; }
    // The temporary file until Commit or abandon; empty when the name is
    // written directly.
    const std::string& GetTempPath() const { return m_temp; }

private:
    bool OpenDirect(const char* fileName);
    bool FailOpen(int error, const char* text = nullptr);
    void SetError(int error);
    void Abandon();

    SpecialFiles m_special;
    Existing m_existing;
    std::string m_given;   // the name as given, for messages
    std::string m_target;  // what the temporary file becomes
    std::string m_temp;    // empty when the name is written directly
    std::string m_error;
    int m_errorNumber = 0;
};

// Programs that write files call this first: a write past the file size
// limit (ulimit -f) then fails with EFBIG and is reported, where the signal
// would end the program with whatever it held. A child that execs another
// program sets it back.
void IgnoreFileSizeSignal();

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
