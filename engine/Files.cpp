// The player's files: descriptors, whole reads and writes, private folders, shown paths.
#include "engine/Files.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One read or write after another until all `size` bytes are through.
template <typename Transfer, typename Bytes>
bool transferAll(Transfer transfer, int fd, Bytes* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = transfer(fd, bytes, size);
        // A signal that lands before any byte has moved gives -1 with EINTR, so the same call is
        // made again with the pointer and size unchanged.
        if (done < 0 && errno == EINTR)
            continue;
        // Zero fails too: from read it means the file ended with bytes still wanted, and going on
        // would loop forever.
        if (done <= 0)
            return false;
        // A short count is normal: with 10 bytes wanted and 4 done, the next round asks for the
        // remaining 6.
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace

bool writeAll(int fd, const char* bytes, std::size_t size) { return transferAll(write, fd, bytes, size); }

bool readAll(int fd, char* bytes, std::size_t size) { return transferAll(read, fd, bytes, size); }

bool makeFolders(const std::string& path)
{
    // Starting at 1 skips the root slash. "/a/b" makes "/a" first, then, with no slash left,
    // substr(0, npos) gives the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool Descriptor::closeChecked()
{
    const int fd = fd_;
    // Given up before the close, so the destructor cannot close the same number again, even when
    // close reports an error.
    fd_ = -1;
    return close(fd) == 0;
}

std::string shownPath(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}
