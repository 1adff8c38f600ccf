/*
 * Writes the text to a temporary file beside the target and renames it into place, with each step
 * running only if those before it succeeded.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::error_code ec;
    // A failure here is not reported directly; opening the temporary file then fails and gives the
    // error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    // One write may take only part of the text: if 4096 of 10000 bytes go out, the next starts at
    // 4096. An interrupted call is repeated from the same place.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // Has to come before the rename, or a power loss could leave the new name on incomplete
    // contents.
    written = written && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
        error = temp.string() + ": " + std::strerror(errno);
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    // A bare file name has an empty parent path, which cannot be opened, so "." stands in.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
