#pragma once
// The one SQLite connection of the process. Its main database is the progress file "user.gamedata"; the
// configuration file "app.gamedata" is attached to it as "AppGamedata", so every table of both files is
// reached by its plain name. Both files live in the persistent data folder and are copied there from the
// package folder (the application's own files): the progress file when it is missing or a fresh copy is
// forced, the configuration file at every Connect. The two folders are given by the owner.

#include "data/orm/SQLiteConnection.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

class ISQLiteDatabaseService {
public:
    virtual ~ISQLiteDatabaseService() = default;
    virtual bool IsConnected() const = 0;
    virtual std::shared_ptr<SQLiteConnection> Connection() const = 0;
    virtual void Init(std::string userFileName, std::string appFileName) = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual void Upgrade(const std::vector<int>& previousVersion) = 0;
};

class SQLiteDatabaseService : public ISQLiteDatabaseService {
public:
    SQLiteDatabaseService(std::string persistentDataPath, std::string packagePath);
    ~SQLiteDatabaseService() override;
    SQLiteDatabaseService(const SQLiteDatabaseService&) = delete;
    SQLiteDatabaseService& operator=(const SQLiteDatabaseService&) = delete;

    const std::string& PersistentDataPath() const { return persistentDataPath_; }
    void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
    const std::string& PackagePath() const { return packagePath_; }
    void SetPackagePath(std::string path) { packagePath_ = std::move(path); }

    const std::string& UserFileName() const { return userFileName_; }
    const std::string& AppFileName() const { return appFileName_; }

    // Raised once the main file is open and the configuration file attached.
    engine::Event<const std::shared_ptr<SQLiteConnection>&> Connected;
    // Raised after the connection has been closed and cleared.
    engine::Event<> Disconnected;

    bool IsConnected() const override { return connection_ != nullptr; }
    std::shared_ptr<SQLiteConnection> Connection() const override { return connection_; }

    // Stores both names, then Connect().
    void Init(std::string userFileName, std::string appFileName) override;
    // Nothing when connected. Otherwise opens the progress file (copied from the package when missing) and
    // reads its schema, copies the configuration file, attaches it and raises Connected, all inside the
    // call. When the open, the read, the copy or the attach fails, the connection is closed and cleared
    // again and a SQLiteException names the step and the file: "{class} Open user.gamedata failed, {why}"
    // or "{class} Attach app.gamedata failed, {why}".
    void Connect() override;
    // Nothing when not connected. Commits an open transaction (a failure is logged and rolled back), closes
    // (a failure is logged), clears the connection and raises Disconnected.
    void Disconnect() override;
    // Nothing here; the game's service creates its tables.
    void Upgrade(const std::vector<int>& previousVersion) override;

    // "{folder}/{fileName}" in the persistent data folder. When the file exists and `forced` is false, that is
    // all; otherwise the package's file of that name is copied over it first: into a temporary file beside it,
    // flushed, then renamed over, so a failed copy never leaves a partial file. An existing file that MustKeep
    // is first kept beside as a dated backup (KeepBackup). When the backup or the copy fails the existing
    // file is kept (and the failure logged); when there is no file at all, it throws.
    std::string GetFilePath(const std::string& fileName, bool forced);

protected:
    // Opens `path` read-write, creating it when missing, in serialized mode.
    virtual std::shared_ptr<SQLiteConnection> CreateConnection(const std::string& path);
    // The schema name of an attached file: split at '.', each part with its first letter upper-cased, joined
    // ("app.gamedata" -> "AppGamedata").
    static std::string GetTrimName(std::string_view attachmentName);
    // The class name that starts the service's log lines.
    virtual std::string_view ClassName() const { return "SQLiteDatabaseService"; }
    // Streams the package's file `fileName` to `write`, chunk by chunk; throws std::runtime_error when it
    // cannot be read to its end.
    virtual void ReadPackageAsset(const std::string& fileName,
                                  const std::function<void(const char* data, std::size_t size)>& write);
    // Whether the file at `path`, about to be replaced by a fresh copy, holds something that must not be
    // lost; nothing does here.
    virtual bool MustKeep(const std::string& fileName, const std::string& path);
    // Copies the file at `path` (and a journal beside it) to "{path}.{yyyy-MM-dd_HHmmss}.bak" (with "-2",
    // "-3", ... before ".bak" when that exists), synced to the disk, logs a warning naming the copy and
    // answers its path; throws when it cannot.
    std::string KeepBackup(const std::string& path);

private:
    void CopyPackageAsset(const std::string& fileName, const std::string& path);

    std::string persistentDataPath_;
    std::string packagePath_;
    std::string userFileName_;
    std::string appFileName_;
    std::shared_ptr<SQLiteConnection> connection_;
};

}  // namespace tavro
