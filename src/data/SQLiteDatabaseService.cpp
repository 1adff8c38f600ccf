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
#include <stdexcept>

namespace tavro {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("write failed: " + ErrnoText(errno));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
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
    userFileName_ = std::move(userFileName);
    appFileName_ = std::move(appFileName);
    Connect();
}

void SQLiteDatabaseService::Connect() {
    if (IsConnected()) return;
    connection_ = CreateConnection(GetFilePath(userFileName_, false));
    try {
        const std::string appPath = GetFilePath(appFileName_, true);
        connection_->Execute("ATTACH DATABASE ?1 AS " + QuoteIdentifier(GetTrimName(appFileName_)), appPath);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{0}Attach {1} failed, {2}", ClassName(), appFileName_, e.what()));
        try {
            connection_->Close();
        } catch (const std::exception&) {
            // Closed anyway; the attach failure is what is reported.
        }
        connection_.reset();
        throw;
    }
    Connected.Invoke(connection_);
}

void SQLiteDatabaseService::Disconnect() {
    if (!connection_) return;
    if (connection_->IsInTransaction()) {
        try {
            auto transaction = Transaction::Join(*connection_);  // a failed commit is rolled back as it goes
            transaction.Commit();
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("{}Commit {}, {}", ClassName(), e.what(), FullText(e)));
        }
    }
    try {
        connection_->Close();
    } catch (const std::exception& e) {
        engine::Log::Info(fmt::format("{}When close {}", ClassName(), e.what()));
    }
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
    for (;;) {
        const std::size_t dot = attachmentName.find('.', start);
        std::string_view part = attachmentName.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!part.empty()) {
            char first = part.front();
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
    if (!forced && FileExists(path)) return path;
    try {
        CopyPackageAsset(fileName, path);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{0}Copy {1} failed, {2}", ClassName(), fileName, e.what()));
        if (!FileExists(path)) throw;
    }
    return path;
}

void SQLiteDatabaseService::ReadPackageAsset(const std::string& fileName,
                                             const std::function<void(const char* data, std::size_t size)>& write) {
    const std::string source = packagePath_ + "/" + fileName;
    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + source + ": " + ErrnoText(errno));
    try {
        char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error("cannot read " + source + ": " + ErrnoText(errno));
            }
            write(buffer, static_cast<std::size_t>(n));
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void SQLiteDatabaseService::CopyPackageAsset(const std::string& fileName, const std::string& path) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot create a file beside " + path + ": " + ErrnoText(errno));
    try {
        ReadPackageAsset(fileName, [fd](const char* data, std::size_t size) { WriteAll(fd, data, size); });
        if (::fsync(fd) != 0) throw std::runtime_error("flush failed: " + ErrnoText(errno));
        if (::fchmod(fd, 0644) != 0) throw std::runtime_error("chmod failed: " + ErrnoText(errno));
        if (::close(fd) != 0) {
            fd = -1;
            throw std::runtime_error("close failed: " + ErrnoText(errno));
        }
        fd = -1;
        // A journal left by a crash belongs to the file being replaced: SQLite would roll it back into the
        // fresh copy and corrupt it.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (::unlink((path + suffix).c_str()) != 0 && errno != ENOENT)
                throw std::runtime_error("cannot remove " + path + suffix + ": " + ErrnoText(errno));
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            throw std::runtime_error("rename failed: " + ErrnoText(errno));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace tavro
