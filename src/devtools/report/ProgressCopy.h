#pragma once
// The copy of a player's progress a report run measures on, so the player's own files are never written
// (a report sets a billion coins and changes slot queues and buildings). Made before the platform starts:
// a scratch folder of its own (runs on one player's folder may go in parallel) into which the player's
// "settings.json" and, byte for byte, "user.gamedata" with any "-journal" or "-wal" beside it are copied.
// The player's files are only read as bytes, never opened with SQLite (which may create files beside
// them); a missing player folder is not created. The scratch folder goes with the object.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kvx {

class ProgressCopy {
public:
    // The copy of `playerFolder`, or none with `error` set when the scratch folder or a copy cannot be made.
    static std::unique_ptr<ProgressCopy> Make(const std::filesystem::path& playerFolder, std::string& error);
    ~ProgressCopy();
    ProgressCopy(const ProgressCopy&) = delete;
    ProgressCopy& operator=(const ProgressCopy&) = delete;

    // The scratch folder: the data folder of the run.
    const std::filesystem::path& Folder() const { return folder_; }
    // The run measures the player's progress: a progress file was copied and its initial tutorial is
    // finished (the stored setting, or the file itself, says so), so start-up keeps it; otherwise start-up
    // takes a fresh one.
    bool MeasuresProgress() const { return measures_; }

private:
    explicit ProgressCopy(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path folder_;
    bool measures_ = false;
};

}  // namespace kvx
