/*
 * Makes a uniquely named folder, writes test files below it and removes the whole tree on
 * destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvell-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view text) const {
    auto file = path_ / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return file;
}

}  // namespace engine
