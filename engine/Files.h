// The player's files: descriptors that close themselves, reads and writes that go through
// whole, private folders, and a path as a message shows it. The records and the face cache
// both keep their files with these.
#pragma once

#include <cstddef>
#include <string>

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and says whether everything written reached the file.
    bool closeChecked();

private:
    int fd_;
};

// All `size` bytes written or read, going on after a signal; false at an error, and for a
// read at the end of the file too.
bool writeAll(int fd, const char* bytes, std::size_t size);
bool readAll(int fd, char* bytes, std::size_t size);

// mkdir -p of an absolute path, each new folder private to the player (0700), as XDG's base
// directories ask.
bool makeFolders(const std::string& path);

// A path from the environment or the disk as one line of a message.
std::string shownPath(const std::string& path);
