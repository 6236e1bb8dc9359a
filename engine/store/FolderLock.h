// One running copy of the game per data folder: a lock on a small file inside it, held for the
// life of the process and dropped by the system however the process ends.
#pragma once

#include <string>

namespace engine {

class FolderLock {
  public:
    enum class State {
        Held,        // this process has the folder
        InUse,       // another process holds it
        Unavailable  // no lock file can be opened (a folder we may not even read): go on
    };

    // Takes the lock on `<folder>/instance.lock`, creating the folder and file when needed.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    const std::string& path() const { return path_; }
    // Why the state is Unavailable; empty otherwise.
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string path_;
    std::string error_;
};

}  // namespace engine
