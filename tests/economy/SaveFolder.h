#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/storage/StoredSettings.h"

namespace Pellow::test {

// A real settings.db in a folder of its own, for tests where storing is the point. Kill() takes what
// a process killed at that moment would leave on disk (the database and its write-ahead log as they
// are); Restart() closes the store and opens it again from the folder, optionally as a kill left it.
class SaveFolder {
public:
    using Files = std::map<std::string, std::string>;

    explicit SaveFolder(const std::string& name) {
        _folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        EXPECT_TRUE(vb::StoredSettings::Open(Path()));
    }
    ~SaveFolder() {
        vb::StoredSettings::UseInMemory();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    std::filesystem::path Path() const { return _folder / "settings.db"; }

    // The files as they are now, written by nothing more.
    Files Kill() const {
        Files files;
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(Path().string() + suffix, std::ios::binary);
            if (in) files[suffix] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    // A new start from the folder: as the last write left it, or as a kill left it.
    void Restart() {
        vb::StoredSettings::Close();
        EXPECT_TRUE(vb::StoredSettings::Open(Path()));
    }
    void Restart(const Files& killed) {
        // The dying process's connection goes without a word: nothing more of it reaches the files.
        vb::StoredSettings::Close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(Path().string() + suffix);
        for (const auto& [suffix, bytes] : killed) std::ofstream(Path().string() + suffix, std::ios::binary) << bytes;
        EXPECT_TRUE(vb::StoredSettings::Open(Path()));
    }

private:
    std::filesystem::path _folder;
};

}  // namespace Pellow::test
