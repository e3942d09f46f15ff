// Temporary folders for the files a test writes.
#include "support/ScratchFolder.h"

#include "support/FixtureTree.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

// Creates a uniquely named folder on construction, writes files into it on request, and removes
// the whole tree on destruction.
ScratchFolder::ScratchFolder(const std::string& prefix)
{
    const std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    root_ = name.data();
}

ScratchFolder::~ScratchFolder() { removeTree(root_); }

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    const std::string path = root_ + "/" + name;
    writeFile(path, bytes);
    return path;
}
