#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
// removed when the process ends normally.
class CScratchDir {
public:
    CScratchDir() {
        const char* base = std::getenv("TMPDIR");
        m_path = std::string(base && *base ? base : "/tmp") + "/duvo-fuzz-XXXXXX";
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
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, f) != size) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fclose(f);
}

// A check of the fuzzed code's own promises: a broken one is a finding.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
