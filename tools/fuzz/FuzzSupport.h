#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"

// Message boxes and dialogs of the core answer at once and print nothing, so
// that a fuzzer runs unattended and quietly.
class CSilentHooks final : public CScopedPlatformHooks {
public:
    void MessageBox(std::string_view, std::string_view) override { ++m_nMessages; }

    int m_nMessages = 0;
};

// One scratch directory per fuzzing process (workers run side by side),
// removed when the process ends normally. It lives in memory (/dev/shm) where
// the system has one, since every input is written there at least once.
class CScratchDir {
public:
    CScratchDir() {
        std::string base = "/dev/shm";
        struct stat st {};
        if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            access(base.c_str(), W_OK | X_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        }
        m_path = base + "/duvo-fuzz-XXXXXX";
        if (mkdtemp(m_path.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
    }
    ~CScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

inline const std::string& ScratchDir() {
    static const CScratchDir dir;
    return dir.Path();
}

// Replaces the file's contents with the bytes.
inline void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    close(fd);
}

// A file that exists only in memory, with a name that any open() takes, so
// that a reader goes through the core's own file class without a disk.
class CMemoryFile {
public:
    CMemoryFile() {
        m_fd = memfd_create("duvo-fuzz", MFD_CLOEXEC);
        if (m_fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~CMemoryFile() { close(m_fd); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // Replaces the contents with the prefix and then the data.
    void Fill(const uint8_t* data, size_t size, std::string_view prefix = {}) {
        if (ftruncate(m_fd, 0) != 0) {
            std::perror("ftruncate");
            std::abort();
        }
        Put(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size(), 0);
        Put(data, size, prefix.size());
    }
    const char* Path() const { return m_path.c_str(); }

private:
    void Put(const uint8_t* data, size_t size, size_t offset) {
        while (size > 0) {
            const ssize_t n = pwrite(m_fd, data, size, static_cast<off_t>(offset));
            if (n <= 0) {
                std::perror("pwrite");
                std::abort();
            }
            data += n;
            size -= static_cast<size_t>(n);
            offset += static_cast<size_t>(n);
        }
    }

    int m_fd = -1;
    std::string m_path;
};

// A check of the fuzzed code's own promises: a broken one is a finding.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
