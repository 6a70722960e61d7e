// The file writer: what each kind of name becomes when a file is saved to it,
// under each policy for names that hold no regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "image/File.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        char dir[] = "/tmp/duvo-file-XXXXXX";
        m_path = mkdtemp(dir) ? dir : "";
    }
    ~TempDir() { fs::remove_all(m_path); }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }
    // Every name in the folder and the folders below, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_path)) {
            names.push_back(entry.path().lexically_relative(m_path));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

// A character device that takes every byte and gives none, inside the test's
// own folder where the system lets the test make one (as root); otherwise
// the system's own, which a process that is not root cannot replace.
// Empty when neither is safe.
std::string NullDevice(const TempDir& dir) {
    const std::string node = dir / "null";
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        return node;
    }
    return geteuid() != 0 ? "/dev/null" : "";
}

mode_t TypeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What the FIFO holds when nothing writes to it any more; opened first, so
// that a writer does not wait.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~FifoReader() { close(m_fd); }
    std::string Take() const {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int m_fd;
};

}  // namespace

// Reading takes only a regular file, and a node it refuses is not even
// opened: a FIFO's waiting writer is not woken.
TEST(File, ReadingRefusesANodeWithoutOpeningIt) {
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> woken{false};
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        woken = true;
        close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const std::string& name : {fifo, std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        CFile file;
        EXPECT_FALSE(file.Open(name.c_str(), CFile::modeRead));
        EXPECT_EQ(file.GetOpenErrorNumber(), CFile::kNotRegularFile);
        EXPECT_EQ(file.GetOpenError(), "not a regular file");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(woken);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    close(reader);

    CFile file;
    EXPECT_FALSE(file.Open(dir.Path().c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetOpenErrorNumber(), EISDIR);
    WriteFile(dir / "game.sgf", "text");
    ASSERT_TRUE(file.Open((dir / "game.sgf").c_str(), CFile::modeRead));
    char text[8];
    EXPECT_EQ(file.Read(text, sizeof text), 4u);
}

TEST(SaveFile, EachKindOfNameUnderEachPolicy) {
    enum Outcome {
        replaced,  // the target holds the new bytes; the name keeps its kind
        direct,    // written in place: the node stays, the FIFO's reader has the bytes
        refused,   // Open fails as not a regular file, nothing changes
        fails,     // Open fails with error
    };
    struct Case {
        const char* what;
        // Makes the name in the folder; returns it and the file that takes the
        // bytes (empty for none).
        std::function<std::pair<std::string, std::string>(const TempDir&)> make;
        Outcome written;   // under writeSpecial
        Outcome refusing;  // under refuseSpecial
        int error = 0;
        mode_t mode = 0;  // of the target afterwards
    };
    const Case cases[] = {
        {"a new name",
         [](const TempDir& d) {
             return std::pair{d / "new.sgf", d / "new.sgf"};
         },
         replaced, replaced, 0, 0644},
        {"a regular file keeps its mode",
         [](const TempDir& d) {
             WriteFile(d / "old.sgf", "old", 0604);
             return std::pair{d / "old.sgf", d / "old.sgf"};
         },
         replaced, replaced, 0, 0604},
        {"a symlink into another folder stays, its target replaced there",
         [](const TempDir& d) {
             fs::create_directory(d / "real");
             WriteFile(d / "real/game.sgf", "old", 0640);
             fs::create_symlink("real/game.sgf", d / "link.sgf");
             return std::pair{d / "link.sgf", d / "real/game.sgf"};
         },
         replaced, replaced, 0, 0640},
        {"a chain of symlinks",
         [](const TempDir& d) {
             fs::create_directory(d / "real");
             WriteFile(d / "real/game.sgf", "old", 0600);
             fs::create_symlink(d / "real/game.sgf", d / "real/second");
             fs::create_symlink("real/second", d / "first");
             return std::pair{d / "first", d / "real/game.sgf"};
         },
         replaced, replaced, 0, 0600},
        {"a dangling symlink makes its target",
         [](const TempDir& d) {
             fs::create_directory(d / "real");
             fs::create_symlink("real/made.sgf", d / "link.sgf");
             return std::pair{d / "link.sgf", d / "real/made.sgf"};
         },
         replaced, replaced, 0, 0644},
        {"a symlink loop",
         [](const TempDir& d) {
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
             return std::pair{d / "a", std::string()};
         },
         fails, fails, ELOOP},
        {"a folder",
         [](const TempDir& d) {
             return std::pair{d / ".", std::string()};
         },
         fails, fails, EISDIR},
        {"a missing folder",
         [](const TempDir& d) {
             return std::pair{d / "none/x.sgf", std::string()};
         },
         fails, fails, ENOENT},
        {"a FIFO",
         [](const TempDir& d) {
             mkfifo((d / "fifo").c_str(), 0600);
             return std::pair{d / "fifo", d / "fifo"};
         },
         direct, refused},
        {"a symlink to a FIFO",
         [](const TempDir& d) {
             mkfifo((d / "fifo").c_str(), 0600);
             fs::create_symlink("fifo", d / "link");
             return std::pair{d / "link", d / "fifo"};
         },
         direct, refused},
        {"a device",
         [](const TempDir& d) {
             const std::string node = NullDevice(d);
             return std::pair{node, node};
         },
         direct, refused},
    };
    const mode_t mask = umask(022);
    for (const Case& c : cases) {
        for (const CSaveFile::SpecialFiles policy :
             {CSaveFile::writeSpecial, CSaveFile::refuseSpecial}) {
            SCOPED_TRACE(std::string(c.what) +
                         (policy == CSaveFile::writeSpecial ? ", written" : ", refused"));
            TempDir dir;
            const auto [name, target] = c.make(dir);
            if (name.empty()) {
                continue;  // no device to write to safely
            }
            const Outcome outcome = policy == CSaveFile::writeSpecial ? c.written : c.refusing;
            const mode_t nameType = TypeOf(name);
            const mode_t targetType = TypeOf(target);
            const std::vector<std::string> before = dir.Names();
            const bool fifo = targetType == S_IFIFO;
            std::unique_ptr<FifoReader> reader;
            if (fifo && outcome == direct) {
                reader = std::make_unique<FifoReader>(target);
            }

            CSaveFile file(policy);
            const bool opened = file.Open(name.c_str());
            ASSERT_EQ(opened, outcome == replaced || outcome == direct) << file.GetOpenError();
            if (!opened) {
                EXPECT_EQ(file.GetOpenErrorNumber(),
                          outcome == refused ? CFile::kNotRegularFile : c.error);
                EXPECT_EQ(file.GetOpenError(),
                          outcome == refused ? "not a regular file" : std::strerror(c.error));
                EXPECT_EQ(dir.Names(), before);
                EXPECT_EQ(TypeOf(target), targetType);
                continue;
            }
            if (outcome == replaced) {
                // The bytes wait beside the target, never at the name itself.
                ASSERT_FALSE(file.GetTempPath().empty());
                EXPECT_EQ(fs::path(file.GetTempPath()).parent_path(),
                          fs::path(target).parent_path());
            } else {
                EXPECT_TRUE(file.GetTempPath().empty());
            }
            file.Write("new", 3);
            ASSERT_TRUE(file.Commit()) << file.GetError();

            EXPECT_EQ(TypeOf(name), nameType != 0 ? nameType : S_IFREG);
            if (outcome == replaced) {
                EXPECT_EQ(TypeOf(target), S_IFREG);
                EXPECT_EQ(ReadFile(target), "new");
                EXPECT_EQ(ModeOf(target), c.mode);
            } else {
                EXPECT_EQ(TypeOf(target), targetType);
                if (reader) {
                    EXPECT_EQ(reader->Take(), "new");
                }
            }
            for (const std::string& left : dir.Names()) {
                EXPECT_EQ(left.find(".duvo"), std::string::npos) << left;
            }
        }
    }
    umask(mask);
}

// A write that fails, or one never committed, leaves the old file and no
// temporary file; the file size limit is reported as an error, not a signal.
TEST(SaveFile, FailedOrAbandonedWritesLeaveTheOldFile) {
    IgnoreFileSizeSignal();
    TempDir dir;
    const std::string path = dir / "game.sgf";
    WriteFile(path, "old");
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Write("new", 3);
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.sgf"});

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    CSaveFile file;
    const bool opened = file.Open(path.c_str());
    bool raised = false;
    try {
        file.Write(std::string(64, 'x').data(), 64);
    } catch (const CFileException& e) {
        raised = true;
        EXPECT_EQ(e.m_lOsError, EFBIG);
    }
    const bool committed = file.Commit();
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(committed);
    EXPECT_EQ(file.GetErrorNumber(), EFBIG);
    EXPECT_NE(file.GetError().find("File too large"), std::string::npos) << file.GetError();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.sgf"});
}

// Under keepExisting a name is never followed nor replaced: whatever stands
// there when the file is complete stays, and a free name takes the file.
TEST(SaveFile, KeepExistingNeverReplacesAName) {
    TempDir dir;
    WriteFile(dir / "victim", "keep");
    WriteFile(dir / "file.sgf", "mine");
    fs::create_symlink("victim", dir / "link.sgf");
    fs::create_symlink("gone", dir / "dangling.sgf");
    for (const char* taken : {"file.sgf", "link.sgf", "dangling.sgf"}) {
        SCOPED_TRACE(taken);
        CSaveFile file(CSaveFile::writeSpecial, CSaveFile::keepExisting);
        ASSERT_TRUE(file.Open((dir / taken).c_str()));
        file.Write("new", 3);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.GetErrorNumber(), EEXIST);
    }
    EXPECT_EQ(ReadFile(dir / "victim"), "keep");
    EXPECT_EQ(ReadFile(dir / "file.sgf"), "mine");
    EXPECT_EQ(TypeOf(dir / "link.sgf"), S_IFLNK);
    EXPECT_EQ(TypeOf(dir / "dangling.sgf"), S_IFLNK);
    EXPECT_FALSE(fs::exists(dir / "gone"));

    CSaveFile file(CSaveFile::writeSpecial, CSaveFile::keepExisting);
    ASSERT_TRUE(file.Open((dir / "free.sgf").c_str()));
    file.Write("new", 3);
    EXPECT_TRUE(file.Commit()) << file.GetError();
    EXPECT_EQ(ReadFile(dir / "free.sgf"), "new");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling.sgf", "file.sgf", "free.sgf",
                                                     "link.sgf", "victim"}));
}
