/*
 * Keeps downloaded data files on disk, their versions in an index in stored settings, and their
 * bytes in memory under name and version. CheckForFileUpdates loads what the index lists, requests
 * each listed file not held in that version and waits for the downloads. Each finished download
 * goes through Stored, which replaces the file, then updates the index, then reloads memory.
 * GetLocalFile answers from memory alone. Names from the index and from the listing pass the same
 * checks before they become paths.
 */
#include "foundation/titledata/TitleDataFiles.h"

#include <fstream>
#include <regex>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "hosted/GameBackend.h"

namespace Pellow {

namespace fs = std::filesystem;

namespace {
const char* cTag = "[TitleDataFiles] ";

// Name "levels" and version "1.2" give "levels_1.2". The patterns below allow no underscore in
// either part, so the single one marks where the name ends.
std::string EntryName(const std::string& name, const std::string& version) { return name + "_" + version; }
}  // namespace

// _self lets download callbacks find out whether this object still exists: they hold it weakly and
// look through it before touching anything.
TitleDataFiles::TitleDataFiles(fs::path folder)
    : _folder(std::move(folder)), _self(std::make_shared<TitleDataFiles*>(this)) {
    if (_folder.empty()) _folder = fs::path(vb::Application::persistentDataPath()) / cFolderName;
}

// Cleared as well as released, so a callback that holds the shared pointer at this moment also
// sees that the object is gone.
TitleDataFiles::~TitleDataFiles() { *_self = nullptr; }

// 1 to 64 characters, starting with a letter or digit, with no slash, underscore or "..":
// "map-1.json" passes, ".map" and "a..b" do not.
bool TitleDataFiles::SafeFileName(const std::string& name) {
    static const std::regex pattern("^[A-Za-z0-9][A-Za-z0-9.-]{0,63}$");
    return std::regex_match(name, pattern) && name.find("..") == std::string::npos;
}

bool TitleDataFiles::SafeVersion(const std::string& version) {
    static const std::regex pattern("^[A-Za-z0-9.-]{1,32}$");
    return std::regex_match(version, pattern) && version.find("..") == std::string::npos;
}

// May be empty; otherwise a dot and 1 to 15 letters or digits. It is part of the download key
// only, not of the name on disk or in memory.
bool TitleDataFiles::SafeExtension(const std::string& extension) {
    static const std::regex pattern("^(\\.[A-Za-z0-9]{1,15})?$");
    return std::regex_match(extension, pattern);
}

std::optional<fs::path> TitleDataFiles::PathOf(const std::string& name) const {
    if (!SafeFileName(name)) {
        vb::Log::Warning(std::string(cTag) + "Refused a file name that is not allowed: \"" + name + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    // The weak form also works before the folder exists, as on a first download.
    const fs::path folder = fs::weakly_canonical(_folder, ec);
    if (ec) return std::nullopt;
    const fs::path path = folder / name;
    // Belt and braces beside the pattern: the joined path must be a direct child of the folder.
    if (path.parent_path() != folder || path.filename() != name) return std::nullopt;
    // The folder is tested by its original path, because the resolved one no longer shows a link.
    // A file that does not exist yet is no link and passes, so new files can be written.
    if (fs::is_symlink(fs::symlink_status(_folder, ec)) || fs::is_symlink(fs::symlink_status(path, ec))) {
        vb::Log::Warning(std::string(cTag) + "Refused a link in place of a title file: " + name);
        return std::nullopt;
    }
    return path;
}

std::vector<TitleDataFiles::Entry> TitleDataFiles::ReadIndex() const {
    std::vector<Entry> index;
    const std::string text = vb::StoredSettings::GetString(cIndexKey);
    vb::Log::Info(std::string(cTag) + "Json to serialize is: " + text);
    if (text.empty()) return index;
    vb::Json j;
    std::string why;
    // With an empty index nothing counts as stored, so the listed files are downloaded again.
    if (!vb::JsonFile::Parse(text, j, why) || !j.is_object() || !j.contains("Files") || !j["Files"].is_array()) {
        vb::Log::Warning(std::string(cTag) + "The index of stored files does not read; starting from an empty one");
        return index;
    }
    for (const vb::Json& f : j["Files"]) {
        if (!f.is_object()) continue;
        Entry e{f.value("FileName", std::string()), f.value("FileVersion", std::string()),
                f.value("FileExtension", std::string())};
        if (!SafeFileName(e.name) || !SafeVersion(e.version) || !SafeExtension(e.extension)) {
            vb::Log::Warning(std::string(cTag) + "Dropped an index entry with a name that is not allowed: \"" + e.name + "\"");
            continue;
        }
        index.push_back(std::move(e));
    }
    return index;
}

// Replaces the whole index, so the caller must pass every entry that is to remain.
void TitleDataFiles::WriteIndex(const std::vector<Entry>& index) const {
    vb::Json files = vb::Json::array();
    for (const Entry& e : index)
        files.push_back({{"FileName", e.name}, {"FileVersion", e.version}, {"FileExtension", e.extension}});
    const std::string text = vb::Json{{"Files", files}}.dump(2);
    vb::Log::Info(std::string(cTag) + "Saving file string as : " + text);
    vb::StoredSettings::SetString(cIndexKey, text);
}

// An entry whose file cannot be opened is skipped and stays out of memory, which makes
// CheckForFileUpdates request it again.
void TitleDataFiles::LoadFilesFromStorage(const std::vector<Entry>& index) {
    for (const Entry& e : index) {
        auto path = PathOf(e.name);
        if (!path) continue;
        std::ifstream in(*path, std::ios::binary);
        if (!in) continue;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only this file's own entries go: other names that contain this one stay.
        for (auto it = _storedFiles.begin(); it != _storedFiles.end();)
            it = it->first.rfind(e.name + "_", 0) == 0 ? _storedFiles.erase(it) : std::next(it);
        // The name on disk has no version, so the version comes from the index alone. Loading
        // "levels" at 1.1 first removes "levels_1.0" from memory but leaves "levels-extra_1.0".
        _storedFiles[EntryName(e.name, e.version)] = std::move(bytes);
        vb::Log::Info(std::string(cTag) + "Found local file: " + EntryName(e.name, e.version) + " and added to Stored Files");
    }
}

std::optional<std::string> TitleDataFiles::GetLocalFile(const std::string& fileName) const {
    if (_storedFiles.empty()) {
        vb::Log::Info(std::string(cTag) + "No stored files exist or still downloading");
        return std::nullopt;
    }
    // Matches by name without version or extension: "levels" finds "levels_1.2", while "level"
    // does not, as the underscore must follow directly.
    for (const auto& [key, bytes] : _storedFiles)
        if (key.rfind(fileName + "_", 0) == 0 && key.find('_', fileName.size() + 1) == std::string::npos) {
            vb::Log::Info(std::string(cTag) + "Found local file entry of key: " + key);
            return bytes;
        }
    vb::Log::Error(std::string(cTag) + "No file with that key was found! ");
    return std::nullopt;
}

// The list is taken by value, so it lives on while the routine is suspended. The object itself
// must outlive the routine, which reads _downloads after every wait.
vb::Routine TitleDataFiles::CheckForFileUpdates(std::vector<PTDFiles> listed) {
    vb::Log::Info(std::string(cTag) + "Checking for Pellow file updates from playfab");
    const std::vector<Entry> index = ReadIndex();
    for (const Entry& e : index) vb::Log::Info(std::string(cTag) + "Currently stored files: " + EntryName(e.name, e.version));
    // Must come before the loop, which judges what is present by the files loaded and not by the
    // index.
    LoadFilesFromStorage(index);
    for (const PTDFiles& f : listed) {
        Entry file{f.FileName.value_or(""), f.FileVersion.value_or(""), f.FileExtension.value_or("")};
        if (!SafeFileName(file.name) || !SafeVersion(file.version) || !SafeExtension(file.extension)) {
            vb::Log::Warning(std::string(cTag) + "Refused a listed file with a name that is not allowed: \"" + file.name + "\"");
            continue;
        }
        const std::string key = EntryName(file.name, file.version) + file.extension;
        vb::Log::Info(std::string(cTag) + "Identified PlayFab file available to download: " + key);
        // Versions are compared for equality, not order: with 1.2 stored, a listed 1.1 is
        // downloaded too. A change of extension alone is not noticed.
        if (_storedFiles.count(EntryName(file.name, file.version))) {
            vb::Log::Info(std::string(cTag) + key + " already exists, not downloading");
            continue;
        }
        // Not stored in this version, or gone from the disk.
        vb::Log::Info(std::string(cTag) + "Found new file, attempting to download: " + key);
        // Returns without waiting, so several downloads can run at once; the loop below waits for
        // them all.
        Request(file);
    }
    while (_downloads > 0) co_await vb::WaitForNextFrame();
}

void TitleDataFiles::Request(const Entry& file) {
    const std::string key = EntryName(file.name, file.version) + file.extension;
    // Raised before the call, so that a callback that runs at once cannot take the count below
    // zero.
    ++_downloads;
    std::weak_ptr<TitleDataFiles*> self = _self;
    // While the object lives, every way a request ends must call this exactly once; a missed call
    // would leave CheckForFileUpdates waiting forever.
    auto done = [self] {
        if (auto alive = self.lock(); alive && *alive) --(*alive)->_downloads;
    };
    vb::hosted::GameBackend::Instance().GetContentDownloadUrl(
        key,
        [self, file, key, done](const std::string& url) {
            auto alive = self.lock();
            if (!alive || !*alive) return;
            const std::string origin = vb::WebClient::Origin(vb::hosted::GameBackend::Instance().ServerAddress());
            // The empty origin is tested separately, since two addresses without an origin would
            // otherwise compare as equal.
            if (url.empty() || origin.empty() || vb::WebClient::Origin(url) != origin) {
                vb::Log::Error(std::string(cTag) + "Refused a download address that is empty or not the backend's own");
                return done();
            }
            vb::Log::Info(std::string(cTag) + "Successfully generated download URL for file, attempting to download: " + key);
            vb::WebRequest request;
            request.url = url;
            request.maxBodyBytes = cMaxFileBytes;
            vb::WebClient::Send(request, [self, file, done](const vb::WebResult& result) {
                auto alive = self.lock();
                if (!alive || !*alive) return;
                if (!result.ok()) {
                    vb::Log::Error(std::string(cTag) + "Error getting file, it's possible this file name doesn't exist : " +
                                   result.message);
                    return done();
                }
                (*alive)->Stored(file, result.body);
                // Counted down after Stored, so the waiting routine does not finish before the
                // file is in memory. A failed store counts as finished too.
                done();
            });
        },
        [done](const vb::hosted::BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            done();
        });
}

// The file goes first and the index after it. If the run ends in between, the index still names
// the old version and the file is downloaded again.
void TitleDataFiles::Stored(const Entry& file, const std::string& bytes) {
    auto path = PathOf(file.name);
    if (!path) return;
    std::error_code ec;
    fs::create_directories(_folder, ec);
    // Written beside it first, so that a failed write leaves the old copy whole.
    const fs::path temporary = path->parent_path() / ("." + file.name + ".part");
    {
        // The inner block closes the stream before the rename, as some platforms refuse to rename
        // an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            vb::Log::Error(std::string(cTag) + "Could not write the title file " + file.name);
            fs::remove(temporary, ec);
            return;
        }
    }
    // Replaces an existing file of that name. Both paths lie in one folder, so nothing has to move
    // between drives.
    fs::rename(temporary, *path, ec);
    if (ec) {
        vb::Log::Error(std::string(cTag) + "Could not store the title file " + file.name + ": " + ec.message());
        // Only after the message is logged, because this call overwrites the error code.
        fs::remove(temporary, ec);
        return;
    }
    // Read afresh, since another download may have added its entry while this one was running.
    std::vector<Entry> index = ReadIndex();
    bool replaced = false;
    for (Entry& e : index)
        if (e.name == file.name) {
            e.version = file.version;
            e.extension = file.extension;
            replaced = true;
        }
    if (!replaced) index.push_back(file);
    WriteIndex(index);
    // Reads every indexed file again, which also drops the replaced version from memory.
    LoadFilesFromStorage(index);
    vb::Log::Info(std::string(cTag) + "Successfully stored Pellow Game Data file: " + EntryName(file.name, file.version) +
                  file.extension);
}

}  // namespace Pellow
