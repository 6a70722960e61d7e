#include "image/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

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

bool CFile::Open(const char* fileName, unsigned openFlags) {
    Close();
    m_openError.clear();
    if (fileName == nullptr || *fileName == '\0') {
        m_openError = "an empty path names no file";
        return false;
    }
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
    int fd;
    do {
        fd = ::open(fileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_openError = std::strerror(errno);
        return false;
    }
    struct stat st {};
    const bool reading = (openFlags & 0x3) != modeWrite && !(openFlags & modeCreate);
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (reading && !S_ISREG(st.st_mode))) {
        m_openError = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_name = fileName;
    return true;
}

void CFile::Attach(int fd, std::string name) {
    Close();
    m_fd = fd;
    m_name = std::move(name);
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
            Fail(CauseOf(errno), errno);
        }
        if (n == 0) {
            Fail(CFileException::diskFull, ENOSPC);
        }
        done += static_cast<unsigned>(n);
    }
}

CSaveFile::~CSaveFile() {
    Abandon();
}

void CSaveFile::Abandon() {
    Close();
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool CSaveFile::Open(const char* fileName, unsigned openFlags) {
    Abandon();
    m_error.clear();
    m_openError.clear();
    m_target = fileName != nullptr ? fileName : "";
    struct stat st {};
    const bool exists = !m_target.empty() && ::stat(m_target.c_str(), &st) == 0;
    if (m_target.empty() || (exists && !S_ISREG(st.st_mode))) {
        return CFile::Open(fileName, openFlags);
    }
    const std::size_t slash = m_target.find_last_of('/');
    std::string pattern =
        (slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1)) +
        ".duvo-save-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        m_openError = std::strerror(errno);
        return false;
    }
    // The mode a new file would get, or the one the replaced file had.
    mode_t mode = st.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    m_temp = std::move(pattern);
    Attach(fd, m_target);
    return true;
}

void CSaveFile::Write(const void* buffer, unsigned count) {
    try {
        CFile::Write(buffer, count);
    } catch (const CFileException& e) {
        m_error = e.what();
        throw;
    }
}

bool CSaveFile::Commit() {
    if (!m_error.empty()) {
        Abandon();
        return false;
    }
    const int fd = Descriptor();
    const bool synced = m_temp.empty() || ::fsync(fd) == 0;
    int err = synced ? 0 : errno;
    Close();
    if (!m_temp.empty() && err == 0 && ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        m_error = m_target + ": " + std::strerror(err);
        Abandon();
        return false;
    }
    m_temp.clear();
    return true;
}
