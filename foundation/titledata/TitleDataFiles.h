#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/titledata/PTDFiles.h"

namespace Pellow {

// Keeps the versioned files the title data lists in titlefiles/ of the save folder: each file missing
// there (or stored in another version) is downloaded through an address the backend hands out, kept,
// and held in memory under "<name>_<version>". The index of stored files is the stored setting
// "LocallyStoredFiles".
//
// Names come from the backend, so they are held to ^[A-Za-z0-9][A-Za-z0-9.-]{0,63}$ (no separators,
// no "..", no leading dot, no "_"), versions to [A-Za-z0-9.-]{1,32} and extensions to an optional
// "." and up to 15 letters or digits; anything else is refused with a warning and touches nothing.
// Files stay inside titlefiles/ (the joined path is checked, links are not followed), a download is
// at most 16 MiB, comes only from the backend's own origin and is written to a temporary file that
// then replaces the old one.
class TitleDataFiles {
public:
    static constexpr const char* cIndexKey = "LocallyStoredFiles";
    static constexpr const char* cFolderName = "titlefiles";
    static constexpr size_t cMaxFileBytes = 16u << 20;

    // `folder` empty: titlefiles/ in the save folder.
    explicit TitleDataFiles(std::filesystem::path folder = {});
    ~TitleDataFiles();
    TitleDataFiles(const TitleDataFiles&) = delete;
    TitleDataFiles& operator=(const TitleDataFiles&) = delete;

    // Loads what the index lists and downloads every listed file not stored in its version (or
    // gone from the disk); ends when that is done, each download having ended either way.
    vb::Routine CheckForFileUpdates(std::vector<PTDFiles> listed);

    static bool SafeFileName(const std::string& name);
    static bool SafeVersion(const std::string& version);
    static bool SafeExtension(const std::string& extension);

    // Loaded bytes by "<name>_<version>".
    const std::map<std::string, std::string>& StoredFiles() const { return _storedFiles; }
    bool DownloadingNewFiles() const { return _downloads > 0; }
    // The bytes of the stored entry of exactly that file name, or nothing.
    std::optional<std::string> GetLocalFile(const std::string& fileName) const;
    const std::filesystem::path& folder() const { return _folder; }

private:
    struct Entry {
        std::string name, version, extension;
    };
    std::vector<Entry> ReadIndex() const;
    void WriteIndex(const std::vector<Entry>& index) const;
    // The file's path inside the folder, or nothing (warned) when the name is unsafe or the path is a link.
    std::optional<std::filesystem::path> PathOf(const std::string& name) const;
    void LoadFilesFromStorage(const std::vector<Entry>& index);
    void Request(const Entry& file);
    void Stored(const Entry& file, const std::string& bytes);

    std::filesystem::path _folder;
    std::map<std::string, std::string> _storedFiles;
    int _downloads = 0;
    std::shared_ptr<TitleDataFiles*> _self;
};

}  // namespace Pellow
