#include "views/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "views/content_error.h"
#include "views/file_handle.h"

namespace bodyguide {

namespace {

// Refuses what is not a regular file or is larger than the cap.
void checkKindAndSize(const std::string& file, const struct stat& info, std::size_t maxBytes) {
    if (!S_ISREG(info.st_mode)) throw ContentError(file + ": is not a regular file");
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes)
        throw ContentError(file + ": is " + std::to_string(info.st_size) + " bytes long; a content file may have at most " +
                           std::to_string(maxBytes));
}

}  // namespace

std::string readContentFile(const std::string& file, std::size_t maxBytes) {
    // Checked by name first, so that a device or FIFO is never even opened; then opened without
    // blocking and checked again, in case the name now leads somewhere else.
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) throw ContentError(file + ": cannot be read");
    checkKindAndSize(file, info, maxBytes);
    FileHandle in(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd() < 0 || fstat(in.fd(), &info) != 0) throw ContentError(file + ": cannot be read");
    checkKindAndSize(file, info, maxBytes);

    // A file that grows while it is read still stops at the cap.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t got = read(in.fd(), text.data() + length, text.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ContentError(file + ": cannot be read");
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
        if (length == text.size() && text.size() <= maxBytes) text.resize(std::min(maxBytes, 2 * text.size()) + 1);
    }
    if (length > maxBytes)
        throw ContentError(file + ": grew past " + std::to_string(maxBytes) + " bytes while it was read");
    text.resize(length);
    return text;
}

}  // namespace bodyguide
