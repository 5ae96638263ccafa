#pragma once

#include <cstdio>
#include <string>

namespace biorhythm {

// A file written so that its path shows either what was there before or the
// whole new content, never a part of it: the content goes into a new file
// beside it, which replaces the old one only once it is complete. Anything
// else at the path (a device, a pipe) is written straight. Every failure
// throws std::runtime_error naming the path, and leaves no new file behind.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    // Removes the new file unless commit() put it in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    std::FILE* stream() const { return stream_; }
    // Flushes and closes the new file and puts it at the path.
    void commit();
    // The reason for a failure, worded for a message: "cannot write PATH: ".
    [[noreturn]] void fail(const std::string& reason) const;

private:
    std::string shownPath_;
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool replacing_ = false;
};

} // namespace biorhythm
