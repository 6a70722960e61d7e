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
    if (fileName == nullptr || *fileName == '\0') {
        return false;
    }
    int flags = O_CLOEXEC;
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
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_name = fileName;
    return true;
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
