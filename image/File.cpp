/*
 * Reads and writes files on POSIX descriptors, and replaces a file as a whole by way of a
 * temporary one. CFile owns one descriptor: Open stores its failure for the getters, while later
 * operations throw through Fail. CSaveFile::Open creates the temporary file and passes its
 * descriptor to the base with Attach, Write remembers a failure, and Commit syncs, closes and
 * renames in that order. Abandon is the shared clean-up and removes whatever m_temp still names,
 * so m_temp is cleared once the rename has succeeded.
 */
#include "image/File.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

const char* CauseText(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return "no error";
        case CFileException::fileNotFound:
            return "file not found";
        case CFileException::accessDenied:
            return "access denied";
        case CFileException::badSeek:
            return "bad seek";
        case CFileException::hardIO:
            return "I/O error";
        case CFileException::diskFull:
            return "disk full";
        case CFileException::endOfFile:
            return "end of file";
        default:
            return "file error";
    }
}

// Groups errno values into coarse causes. Callers hand the errno to Fail beside the cause, so the
// exact reason still reaches the message.
CFileException::Cause CauseOf(int err) {
    switch (err) {
        case ENOENT:
            return CFileException::fileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return CFileException::accessDenied;
        case ENOSPC:
        case EDQUOT:
            return CFileException::diskFull;
        case EINVAL:
        case ESPIPE:
            return CFileException::badSeek;
        case EIO:
            return CFileException::hardIO;
        default:
            return CFileException::genericException;
    }
}

// The folder part of a path with its slash, or nothing for the current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "a/b" gives "a/", and "b"
    // gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Replaces name by the name its symlinks end at, which need not exist; the
// folders on the way are left as they are. False with errno set.
bool FollowLinks(std::string& name) {
    // The bound ends a cycle of links: after 40 have been followed the result is ELOOP.
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            return errno == ENOENT;  // the target to make, or a folder that is missing
        }
        if (!S_ISLNK(st.st_mode)) {
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(name.c_str(), link, sizeof link);
        if (n < 0) {
            return false;
        }
        // readlink cuts a long target without saying so, so a completely filled buffer may hold
        // only part of it and is refused.
        if (static_cast<std::size_t>(n) == sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string target(link, static_cast<std::size_t>(n));
        // A relative target counts from the folder of the link, not from the current folder: "a/b"
        // pointing to "c" becomes "a/c".
        name = target.front() == '/' ? target : FolderOf(name) + target;
    }
    errno = ELOOP;
    return false;
}

// Creates a new file named prefix and six more characters, never through a
// symlink, and appends them to prefix; -1 with errno set.
int CreateExclusive(std::string& prefix) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<std::uint64_t> s_count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = 0;
        // With GRND_NONBLOCK the call can fail instead of waiting for the random pool. The
        // fallback mixes the process id with an atomic counter, so threads saving at once start
        // from different values.
        if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
            // Any name serves: O_EXCL keeps each one new.
            bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^
                   (++s_count * 0x9E3779B97F4A7C15ull);
        }
        std::string name = prefix;
        // The - 1 leaves out the terminating zero, so each round takes one base-62 digit off bits.
        for (int i = 0; i < 6; ++i, bits /= sizeof kLetters - 1) {
            name += kLetters[bits % (sizeof kLetters - 1)];
        }
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            prefix = std::move(name);
            return fd;
        }
        // Only a taken name is worth another attempt; a missing folder or a full disk would fail
        // the same way each time.
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Moves from to a name that must be free; without RENAME_NOREPLACE in the
// file system, a new link fails on a name already there.
bool MoveNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS can mean that the flag or the call is not supported. Other errors, EEXIST
    // among them, are the real answer and stay in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // link fails with EEXIST on a taken name, which keeps the promise not to replace. For a moment
    // the file has both names; once the new one exists the move counts as done, whatever unlink
    // returns.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// A rename lasts a crash once its folder is synced; a folder that cannot be
// synced still holds the file.
void SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// A full disk reads like "a.bin: disk full (No space left on device)"; with osError 0 the
// bracketed part is left out.
CFileException::CFileException(Cause cause, int osError, const std::string& fileName)
    : std::runtime_error(fileName + ": " + CauseText(cause) +
                         (osError ? std::string(" (") + std::strerror(osError) + ")" : "")),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(fileName) {}

CFile::~CFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// The previous file is closed before anything is checked, and m_fd is set only after the new one
// has passed every test, so a failed Open leaves the object closed.
bool CFile::Open(const char* fileName, unsigned openFlags) {
    Close();
    m_openError.clear();
    m_openErrorNumber = 0;
    if (fileName == nullptr || *fileName == '\0') {
        m_openErrorNumber = ENOENT;
        m_openError = "an empty path names no file";
        return false;
    }
    // O_NONBLOCK keeps the open itself from waiting on a FIFO. It is taken off again once the file
    // is accepted, so that later reads and writes block as usual.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (openFlags & 0x3) {
        case modeWrite:
            flags |= O_WRONLY;
            break;
        case modeReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT | O_TRUNC;
    }
    const bool reading = (openFlags & 0x3) != modeWrite && !(openFlags & modeCreate);
    struct stat st {};
    // Opening a FIFO wakes its writer, and some devices act when opened: what
    // is refused anyway is not opened first where the name shows it.
    if (reading && ::stat(fileName, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        m_openErrorNumber = kNotRegularFile;
        m_openError = "not a regular file";
        return false;
    }
    int fd;
    do {
        fd = ::open(fileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_openErrorNumber = errno;
        m_openError = std::strerror(errno);
        return false;
    }
    st = {};
    // The name may lead elsewhere by now than when stat looked at it, so the test is repeated on
    // the descriptor, which can no longer change its file.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (reading && !S_ISREG(st.st_mode))) {
        m_openErrorNumber = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        m_openError = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_name = fileName;
    return true;
}

// Takes over ownership: from here Close or the destructor closes fd.
void CFile::Attach(int fd, std::string name) {
    Close();
    m_fd = fd;
    m_name = std::move(name);
}

// The caller must close the returned descriptor, as neither Close nor the destructor will any
// longer. The name goes too, so later messages cannot take it from m_name.
int CFile::Detach() {
    const int fd = m_fd;
    m_fd = -1;
    m_name.clear();
    return fd;
}

void CFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_name.clear();
}

void CFile::Fail(CFileException::Cause cause, int osError) const {
    throw CFileException(cause, osError, m_name);
}

std::uint64_t CFile::GetPosition() const {
    // Moving by 0 from the current position reports the offset without changing it.
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) {
        Fail(CauseOf(errno), errno);
    }
    return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        Fail(CauseOf(errno), errno);
    }
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        Fail(CFileException::badSeek, errno);
    }
    return static_cast<std::uint64_t>(pos);
}

unsigned CFile::Read(void* buffer, unsigned count) {
    if (m_fd < 0) {
        Fail(CFileException::genericException, EBADF);
    }
    auto* p = static_cast<unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // One read may deliver less than asked before the end is reached, so the loop goes on
        // until count is met or read returns 0.
        const ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(CauseOf(errno), errno);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count) {
    if (m_fd < 0) {
        Fail(CFileException::genericException, EBADF);
    }
    const auto* p = static_cast<const unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Bytes written by earlier rounds stay in the file when a later round fails.
            Fail(CauseOf(errno), errno);
        }
        // A write that takes nothing makes no progress; raising here keeps the loop from spinning.
        // A count of 0 never gets this far.
        if (n == 0) {
            Fail(CFileException::diskFull, ENOSPC);
        }
        done += static_cast<unsigned>(n);
    }
}

CSaveFile::~CSaveFile() {
    // A save that was never committed leaves no temporary file behind. After a successful Commit
    // there is nothing left to do.
    Abandon();
}

// For a name written directly m_temp is empty, so this only closes, and what was written stays.
// The error fields are not touched, which lets Commit report a failure after calling it.
void CSaveFile::Abandon() {
    Close();
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool CSaveFile::FailOpen(int error, const char* text) {
    m_openErrorNumber = error;
    m_openError = text != nullptr ? text : std::strerror(error);
    return false;
}

void CSaveFile::SetError(int error) {
    m_errorNumber = error;
    // m_given is used because closing or detaching has already cleared the base's name when Commit
    // reports.
    m_error = m_given + ": " + std::strerror(error);
}

bool CSaveFile::Open(const char* fileName, unsigned openFlags) {
    Abandon();
    m_error.clear();
    m_errorNumber = 0;
    m_openErrorNumber = 0;
    m_openError.clear();
    if (fileName == nullptr || *fileName == '\0') {
        // The base refuses an empty name before opening anything and fills in the open error.
        return CFile::Open(fileName, openFlags);
    }
    m_given = fileName;
    m_target = fileName;
    struct stat st {};
    if (m_existing == replaceExisting) {
        // stat looks through symlinks, so a link to a device is recognised here as well. A name
        // that does not exist falls through and is created.
        if (::stat(fileName, &st) == 0 && !S_ISREG(st.st_mode)) {
            if (S_ISDIR(st.st_mode)) {
                return FailOpen(EISDIR);
            }
            if (m_special == refuseSpecial) {
                return FailOpen(kNotRegularFile, "not a regular file");
            }
            return OpenDirect(fileName);
        }
        if (!FollowLinks(m_target)) {
            return FailOpen(errno);
        }
    }
    // The temporary file stands in the target's own folder because rename cannot cross file
    // systems.
    std::string temp = FolderOf(m_target) + ".duvo-save-";
    const int fd = CreateExclusive(temp);
    if (fd < 0) {
        return FailOpen(errno);
    }
    // The replaced file's owner and mode; a new file has what creating it
    // gave (0666 less the umask).
    if (m_existing == replaceExisting && ::stat(m_target.c_str(), &st) == 0) {
        // Only root, or an owner giving one of its groups, keeps them.
        [[maybe_unused]] const int kept = ::fchown(fd, st.st_uid, st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    }
    // Set only after the file was created, so Abandon never unlinks a name this object did not
    // make. Attach calls Close, not Abandon, and so leaves m_temp alone.
    m_temp = std::move(temp);
    Attach(fd, m_given);
    return true;
}

// Leaves m_temp empty, which tells Commit to skip the sync and the rename. O_NOCTTY keeps a
// terminal opened this way from becoming the controlling one.
bool CSaveFile::OpenDirect(const char* fileName) {
    int fd;
    do {
        fd = ::open(fileName, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return FailOpen(errno);
    }
    Attach(fd, m_given);
    return true;
}

void CSaveFile::Write(const void* buffer, unsigned count) {
    try {
        CFile::Write(buffer, count);
    } catch (const CFileException& e) {
        // Remembered as well as rethrown: even if the caller swallows the exception, Commit sees
        // m_error and refuses to put a partial file in place.
        m_error = e.what();
        m_errorNumber = e.m_lOsError;
        throw;
    }
}

bool CSaveFile::Commit() {
    // Reached without a successful Open, or on a second Commit, even after the first succeeded:
    // the result is false with EBADF, unless an earlier error is already recorded.
    if (!IsOpen()) {
        if (m_error.empty()) {
            SetError(EBADF);
        }
        Abandon();
        return false;
    }
    if (!m_error.empty()) {
        Abandon();
        return false;
    }
    // Holds the first failure. The descriptor is closed in either case, but the rename happens
    // only while this is still 0.
    int err = 0;
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file whose contents were lost.
    if (!m_temp.empty() && ::fsync(Descriptor()) != 0) {
        err = errno;
    }
    // A file system may report a lost write only when the file is closed.
    if (::close(Detach()) != 0 && errno != EINTR && err == 0) {
        err = errno;
    }
    if (err == 0 && !m_temp.empty()) {
        // rename swaps the target in one step, so another program opening the name finds either
        // the old file or the complete new one.
        const bool moved = m_existing == replaceExisting
                               ? ::rename(m_temp.c_str(), m_target.c_str()) == 0
                               : MoveNoReplace(m_temp, m_target);
        if (!moved) {
            err = errno;
        } else {
            // The temporary name no longer exists; if it stayed set, a later Abandon would unlink
            // whatever had taken it since.
            m_temp.clear();
            SyncFolder(FolderOf(m_target));
        }
    }
    if (err != 0) {
        SetError(err);
        // Comes after SetError, so errno is already turned into text before the clean-up makes
        // further system calls.
        Abandon();
        return false;
    }
    return true;
}

void IgnoreFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
