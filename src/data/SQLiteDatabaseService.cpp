/*
 * Opens, attaches and closes the database connection, and puts the two files it needs in place
 * beforehand. Connect obtains and opens the progress file, then obtains and attaches the
 * configuration file, and raises Connected last; Disconnect commits, closes, clears and then
 * raises Disconnected. A file is replaced by writing a temporary one in the same folder, syncing
 * it and renaming it. Failures of the file helpers travel as exceptions up to GetFilePath, which
 * goes on with an existing file and throws only when there is none.
 */
#include "data/SQLiteDatabaseService.h"

#include "data/orm/SQLiteException.h"
#include "data/orm/Transaction.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace tavro {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// stat follows symbolic links, so a link to a regular file counts, while a directory of that name
// does not.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One write may take fewer bytes than asked: if 40000 of 65536 are taken, the next round sends the
// remaining 25536.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal came before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            throw std::runtime_error("write failed: " + ErrnoText(errno));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void ReadAll(int fd, const std::string& name, const std::function<void(const char* data, std::size_t size)>& write) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot read " + name + ": " + ErrnoText(errno));
        }
        // A read may fill only part of the buffer, so just the n bytes of this round are passed
        // on.
        write(buffer, static_cast<std::size_t>(n));
    }
}

// Writes what `produce` hands out into a new temporary file beside `path`, synced to the disk and closed,
// and answers its name; the caller renames it into place. Nothing is left behind on a failure.
std::string WriteBeside(const std::string& path,
                        const std::function<void(const std::function<void(const char*, std::size_t)>&)>& produce) {
    // mkstemp replaces the six X in place with a unique ending. Staying in the folder of `path`
    // keeps the later rename within one file system, as rename requires.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot create a file beside " + path + ": " + ErrnoText(errno));
    try {
        produce([fd](const char* data, std::size_t size) { WriteAll(fd, data, size); });
        // Synced before the caller renames it; otherwise a power loss could leave the final name
        // on a file whose data never reached the disk.
        if (::fsync(fd) != 0) throw std::runtime_error("flush failed: " + ErrnoText(errno));
        // mkstemp gives access to the owner alone; 0644 lets others read the file too.
        if (::fchmod(fd, 0644) != 0) throw std::runtime_error("chmod failed: " + ErrnoText(errno));
        const int closed = ::close(fd);
        // Cleared before the result is checked, so the catch block does not close the same
        // descriptor number again.
        fd = -1;
        if (closed != 0) throw std::runtime_error("close failed: " + ErrnoText(errno));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    return temp;
}

// The failure's full text: its kind and message.
std::string FullText(const std::exception& e) {
    if (const auto* sqlite = dynamic_cast<const SQLiteException*>(&e))
        return fmt::format("SQLiteException ({}): {}", sqlite->Code(), sqlite->what());
    return fmt::format("exception: {}", e.what());
}

}  // namespace

SQLiteDatabaseService::SQLiteDatabaseService(std::string persistentDataPath, std::string packagePath)
    : persistentDataPath_(std::move(persistentDataPath)), packagePath_(std::move(packagePath)) {}

SQLiteDatabaseService::~SQLiteDatabaseService() = default;

void SQLiteDatabaseService::Init(std::string userFileName, std::string appFileName) {
    // Both names must be stored before Connect, which builds its paths from them.
    userFileName_ = std::move(userFileName);
    appFileName_ = std::move(appFileName);
    Connect();
}

void SQLiteDatabaseService::Connect() {
    if (IsConnected()) return;
    // This stands before the try, so a failure to provide the progress file reaches the caller as
    // it is, without a step name.
    const std::string userPath = GetFilePath(userFileName_, false);
    // The progress file is read first, so a damaged or locked one is reported under its own name (the
    // attach would otherwise be the first statement to touch it).
    std::string_view step = "Open";
    // Moves on together with `step`, so the catch block names the file that was being worked on.
    const std::string* failing = &userFileName_;
    try {
        connection_ = CreateConnection(userPath);
        connection_->ExecuteScalar("PRAGMA schema_version");
        step = "Attach";
        failing = &appFileName_;
        const std::string appPath = GetFilePath(appFileName_, true);
        connection_->Execute("ATTACH DATABASE ?1 AS " + QuoteIdentifier(GetTrimName(appFileName_)), appPath);
    } catch (const std::exception& e) {
        if (connection_) {
            try {
                connection_->Close();
            } catch (const std::exception&) {
                // Closed anyway; the first failure is what is reported.
            }
            connection_.reset();
        }
        const auto* sqlite = dynamic_cast<const SQLiteException*>(&e);
        // A failure that is not SQLite's own, such as a failed copy, gets 1, SQLite's general
        // error code.
        throw SQLiteException(sqlite ? sqlite->Code() : 1,
                              fmt::format("{0} {1} {2} failed, {3}", ClassName(), step, *failing, e.what()));
    }
    // Raised after the try block: handlers find IsConnected() true, and a failure in one of them
    // is not reported as a failed attach.
    Connected.Invoke(connection_);
}

void SQLiteDatabaseService::Disconnect() {
    if (!connection_) return;
    // Closing would roll an open transaction back, so its changes are committed first.
    if (connection_->IsInTransaction()) {
        try {
            auto transaction = Transaction::Join(*connection_);  // a failed commit is rolled back as it goes
            transaction.Commit();
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("{} Commit {}, {}", ClassName(), e.what(), FullText(e)));
        }
    }
    try {
        connection_->Close();
    } catch (const std::exception& e) {
        engine::Log::Info(fmt::format("{} When close {}", ClassName(), e.what()));
    }
    // Cleared before the event, so handlers already find IsConnected() false.
    connection_.reset();
    Disconnected.Invoke();
}

void SQLiteDatabaseService::Upgrade(const std::vector<int>&) {}

std::shared_ptr<SQLiteConnection> SQLiteDatabaseService::CreateConnection(const std::string& path) {
    return std::make_shared<SQLiteConnection>(path, SQLiteConnection::kDefaultOpenFlags);
}

std::string SQLiteDatabaseService::GetTrimName(std::string_view attachmentName) {
    std::string out;
    std::size_t start = 0;
    // For "app.gamedata" the first round finds the dot at 3 and adds "App"; the second starts at
    // 4, finds no dot and adds "Gamedata". Empty parts add nothing, so "a..b" gives "AB".
    for (;;) {
        const std::size_t dot = attachmentName.find('.', start);
        std::string_view part = attachmentName.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!part.empty()) {
            char first = part.front();
            // Only ASCII letters are raised, whatever the locale; a digit or other first character
            // stays as it is.
            out.push_back(first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first);
            out.append(part.substr(1));
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

std::string SQLiteDatabaseService::GetFilePath(const std::string& fileName, bool forced) {
    const std::string path = fmt::format("{0}/{1}", persistentDataPath_, fileName);
    const bool exists = FileExists(path);
    if (!forced && exists) return path;
    try {
        // The backup shares the try with the copy and comes first, so a failed backup skips the
        // copy and the file that had to be kept is not overwritten.
        if (exists && MustKeep(fileName, path)) KeepBackup(path);
        CopyPackageAsset(fileName, path);
    } catch (const std::exception& e) {
        const std::string message = fmt::format("{0} Copy {1} failed, {2}", ClassName(), fileName, e.what());
        // The disk is asked again, as `exists` was read before the attempt. With a file present
        // the failure is only logged, so a failed configuration copy leaves the earlier
        // configuration in use.
        if (!FileExists(path)) throw std::runtime_error(message);
        engine::Log::Error(message);
    }
    return path;
}

bool SQLiteDatabaseService::MustKeep(const std::string&, const std::string&) { return false; }

std::string SQLiteDatabaseService::KeepBackup(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    std::string backup = fmt::format("{}.{}.bak", path, stamp);
    // access answers 0 for a name that is taken. If the plain name and "-2" both exist, the loop
    // stops at "-3", so an earlier backup is not overwritten.
    for (int n = 2; ::access(backup.c_str(), F_OK) == 0; ++n) backup = fmt::format("{}.{}-{}.bak", path, stamp, n);
    // A journal beside the file belongs to it: it goes with the copy, under the copy's name.
    for (const char* suffix : {"", "-journal", "-wal"}) {
        const std::string from = path + suffix;
        // A journal may be absent and is then passed over. The empty suffix is the file itself,
        // which must open or the backup fails.
        if (*suffix && ::access(from.c_str(), F_OK) != 0) continue;
        const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) throw std::runtime_error("cannot read " + from + ": " + ErrnoText(errno));
        try {
            // The copy is complete and synced before it gets its backup name, so that name does
            // not appear on a partial file.
            const std::string temp = WriteBeside(
                backup + suffix,
                [in, &from](const std::function<void(const char*, std::size_t)>& write) { ReadAll(in, from, write); });
            if (std::rename(temp.c_str(), (backup + suffix).c_str()) != 0) {
                ::unlink(temp.c_str());
                throw std::runtime_error("cannot keep " + from + ": " + ErrnoText(errno));
            }
        } catch (...) {
            ::close(in);
            throw;
        }
        ::close(in);
    }
    engine::Log::Warning(fmt::format("{0}: the replaced {1} is kept as {2}", ClassName(), path, backup));
    return backup;
}

void SQLiteDatabaseService::ReadPackageAsset(const std::string& fileName,
                                             const std::function<void(const char* data, std::size_t size)>& write) {
    const std::string source = packagePath_ + "/" + fileName;
    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + source + ": " + ErrnoText(errno));
    try {
        ReadAll(fd, source, write);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void SQLiteDatabaseService::CopyPackageAsset(const std::string& fileName, const std::string& path) {
    // The package file is read to its end before anything beside `path` is touched, so an
    // unreadable package leaves the existing file and its journals as they were.
    const std::string temp = WriteBeside(
        path, [&](const std::function<void(const char*, std::size_t)>& write) { ReadPackageAsset(fileName, write); });
    try {
        // A journal left by a crash belongs to the file being replaced: SQLite would roll it back into the
        // fresh copy and corrupt it.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (::unlink((path + suffix).c_str()) != 0 && errno != ENOENT)
                throw std::runtime_error("cannot remove " + path + suffix + ": " + ErrnoText(errno));
        // The rename replaces the old file in one step. It comes after the journals are gone, so
        // the fresh copy does not stand beside an old journal even for a moment.
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            throw std::runtime_error("rename failed: " + ErrnoText(errno));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace tavro
