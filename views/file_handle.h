// FileHandle: an open file descriptor, closed when the handle goes; -1 holds nothing.
#pragma once

#include <unistd.h>

namespace bodyguide {

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace bodyguide
