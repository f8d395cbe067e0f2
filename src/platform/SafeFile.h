#pragma once
// One of the player's files, only ever changed whole: a new version is written beside it and renamed over it, so
// that a crash or a kill at any moment leaves the old content or the new one. Games that change the same file
// take its lock (a file of its own beside it, `<path>.lock`) for the whole of a read, merge and write. Owns the
// lock's descriptor while locked and nothing else.
#include <cstddef>
#include <string>

class SafeFile {
public:
    explicit SafeFile(const std::string& path);
    /// Lets the lock go when still held.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    enum ReadResult { Read, Missing, NotAFile, TooLarge, Unreadable };
    /// The whole file into `contents` when it is a regular file of at most `maxBytes`; a folder, a pipe or a
    /// device in its place is NotAFile, found without blocking. Changes nothing; errno tells why on Unreadable.
    ReadResult read(std::string& contents, std::size_t maxBytes) const;
    /// Why a read gave no text, in a player's words ("not a file", "far larger than a `kind`", "unreadable: "
    /// and errno's reason), for the one line a damaged file costs; "" for Read and Missing. Call it straight
    /// after read(), while errno is still the read's.
    static std::string readFault(ReadResult result, const char* kind);

    /// Creates the file's folder when missing, and the folders above it, 0700 as the base directory rules ask
    /// of a data folder. False with errno when it cannot.
    bool makeFolder() const;
    /// Waits until no other process holds the lock, then holds it until unlock() or the end of the process (the
    /// kernel lets go of a killed game's lock). False with errno when the lock file cannot be opened.
    bool lock();
    void unlock();

    /// Puts `contents` in place of the file: written to `<path>.new`, flushed to the disk, renamed over the
    /// file, then the folder flushed. Only the lock's holder writes, since `.new` is shared. False with errno
    /// when the new version could not be put in place; the file is then as it was.
    bool replace(const std::string& contents) const;
    /// Renames the file, whatever it is (a folder too), to `newPath` in place of what was there. False with
    /// errno.
    bool moveTo(const std::string& newPath) const;

    std::string path;
    int lockDescriptor = -1;  ///< owned while locked, else -1
};
