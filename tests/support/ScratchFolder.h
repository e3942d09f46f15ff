// A fresh folder under /tmp for the files one test writes, removed with them afterwards.
#pragma once

#include <string>

class ScratchFolder {
public:
    // `prefix` names the folder, so that one left behind by a killed test says whose it was.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& root() const { return root_; }
    // Writes `bytes` as the file `name` in the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string root_;
};
