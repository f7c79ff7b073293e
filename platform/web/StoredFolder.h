#pragma once

#include <map>
#include <string>
#include <sys/types.h>

// Keeps a folder of the page's in-memory file system in the browser's local
// storage, one key per file, so that what the game saves is there again
// after a reload. A file is stored whole by one write of its key, so a page
// closed mid-save keeps the old value or the new one.
class StoredFolder {
public:
    StoredFolder(std::string folder, std::string keyPrefix);

    // Writes every stored file back into the folder. A value that is not one
    // this folder wrote (damaged, foreign) is left out, so the game finds no
    // file and takes its defaults.
    void restore();
    // Stores the files that changed since the last call or the restore.
    void storeChanges();

private:
    struct Version {
        ino_t inode;
        long long modified;
        off_t size;
        bool operator==(const Version&) const = default;
    };
    // Notes each file's version, storing those that changed when asked.
    void scan(bool storeChanged);
    void store(const std::string& name);

    std::string folder_;
    std::string keyPrefix_;
    std::map<std::string, Version> stored_;
};
