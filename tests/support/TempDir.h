#pragma once
// A fresh temporary folder, removed with everything in it when the object goes.

#include <filesystem>
#include <string_view>

namespace engine {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `text` to `relative` (folders are made as needed); answers the full path.
    std::filesystem::path Write(std::string_view relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine
