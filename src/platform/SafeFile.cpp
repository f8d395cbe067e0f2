#include "platform/SafeFile.h"

#include "platform/PlayerStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Closes without disturbing the errno of the failure that made the caller give up.
void closeKeepingErrno(int descriptor) {
    const int saved = errno;
    close(descriptor);
    errno = saved;
}

bool writeAll(int descriptor, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t written = write(descriptor, contents.data() + done, contents.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

SafeFile::SafeFile(const std::string& path) : path(path) {}

SafeFile::~SafeFile() { unlock(); }

std::string SafeFile::readFault(ReadResult result, const char* kind) {
    switch (result) {
    case NotAFile:
        return "not a file";
    case TooLarge:
        return std::string("far larger than a ") + kind;
    case Unreadable:
        return std::string("unreadable: ") + std::strerror(errno);
    case Read:
    case Missing:
        break;
    }
    return "";
}

SafeFile::ReadResult SafeFile::read(std::string& contents, std::size_t maxBytes) const {
    contents.clear();
    // Without O_NONBLOCK a pipe in the file's place would hold the game until something wrote to it.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return errno == ENOENT || errno == ENOTDIR ? Missing : Unreadable;
    struct stat info;
    ReadResult result = Read;
    if (fstat(descriptor, &info) != 0)
        result = Unreadable;
    else if (!S_ISREG(info.st_mode))
        result = NotAFile;
    else if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        result = TooLarge;
    char buffer[4096];
    while (result == Read) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) result = Unreadable;
        if (count <= 0) break;
        contents.append(buffer, static_cast<std::size_t>(count));
        // The size was checked before reading, but the file may be growing under another writer's hands.
        if (contents.size() > maxBytes) result = TooLarge;
    }
    closeKeepingErrno(descriptor);
    if (result != Read) contents.clear();
    return result;
}

bool SafeFile::makeFolder() const {
    const std::string folder = folderOf(path);
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SafeFile::lock() {
    if (lockDescriptor >= 0) return true;
    // A lock file of its own: the records file itself is replaced by every write, and a lock on it would hold
    // only the version that was just renamed away.
    const int descriptor = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    int status;
    do status = flock(descriptor, LOCK_EX);
    while (status != 0 && errno == EINTR);
    if (status != 0) {
        closeKeepingErrno(descriptor);
        return false;
    }
    lockDescriptor = descriptor;
    return true;
}

void SafeFile::unlock() {
    if (lockDescriptor < 0) return;
    close(lockDescriptor);  // closing the only descriptor lets go of the lock
    lockDescriptor = -1;
}

bool SafeFile::replace(const std::string& contents) const {
    const std::string fresh = path + ".new";
    const int descriptor = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) return false;
    // The data must be on the disk before the rename is: otherwise a power cut may leave the new name on an
    // empty file.
    if (!writeAll(descriptor, contents) || fsync(descriptor) != 0) {
        closeKeepingErrno(descriptor);
        unlink(fresh.c_str());
        return false;
    }
    if (close(descriptor) != 0 || rename(fresh.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        unlink(fresh.c_str());
        errno = saved;
        return false;
    }
    // The rename lives in the folder: flushed too, or a power cut may bring the old file back. Past the rename
    // the new content is the file, so a file system that cannot flush a folder is no failure of the write.
    const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    PlayerStorage::changed();
    return true;
}

bool SafeFile::moveTo(const std::string& newPath) const {
    if (rename(path.c_str(), newPath.c_str()) != 0) return false;
    PlayerStorage::changed();
    return true;
}
