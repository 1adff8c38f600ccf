#pragma once
// A whole file replaced so that a crash or a power loss leaves either the old contents or the new ones,
// never a part: the text goes to FILE.tmp, is synced to the disk, renamed over FILE, and the rename is made
// durable in its folder (which is made when missing).

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// True when `text` is in place. Otherwise `error` says what failed and names the file ("FILE.tmp: No space
// left on device"), no temporary file is left, and FILE is as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
