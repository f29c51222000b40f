/*
 * Loads the title data from a JSON file in the data folder on first request and keeps the result
 * for later ones. PellowTitleData and Check share Read, which gathers its problems in a list: the
 * first logs them, the second returns them and leaves the kept record alone.
 */
#include "foundation/config/LocalPellowTitleData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/JsonFile.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace Pellow {

void LocalPellowTitleData::Serialize(vb::FieldIO& io) { io("_file", _file); }

std::string LocalPellowTitleData::FilePath() const {
    // Empty (and so unreadable) when the name reaches outside the data folder.
    return vb::DataPath::Join(vb::AssetDatabase::dataRoot(), "", _file, "");
}

// The text is read into a fresh record and moved to `out` only when every step passed, so a
// failure leaves `out` as the caller had it.
bool LocalPellowTitleData::Read(const std::string& path, ::Pellow::PellowTitleData& out,
                                std::vector<std::string>& problems) {
    if (path.empty()) {
        problems.push_back("title data: the file name is refused (empty, absolute or outside the data folder)");
        return false;
    }
    vb::Json j;
    std::string error;
    if (!vb::JsonFile::Read(path, j, error)) {
        problems.push_back(error);
        return false;
    }
    if (!j.is_object()) {
        problems.push_back(path + ": not a JSON object");
        return false;
    }
    ::Pellow::PellowTitleData record;
    vb::FieldIO io = vb::FieldIO::Reader(j, path);
    record.Serialize(io);
    // Field errors are copied before the result is tested, so the caller gets the whole list and
    // not just a failure.
    problems.insert(problems.end(), io.errors().begin(), io.errors().end());
    if (!io.ok()) return false;
    out = std::move(record);
    return true;
}

std::vector<std::string> LocalPellowTitleData::Check(const std::string& path) {
    ::Pellow::PellowTitleData record;
    std::vector<std::string> problems;
    Read(path, record, problems);
    return problems;
}

// Never null: after a failed read the record holds its defaults. That record is kept too, so the
// file is not tried again and a later change of _file has no effect.
std::shared_ptr<::Pellow::PellowTitleData> LocalPellowTitleData::PellowTitleData() {
    if (_pellowTitleData) return _pellowTitleData;
    _pellowTitleData = std::make_shared<::Pellow::PellowTitleData>();
    std::vector<std::string> problems;
    Read(FilePath(), *_pellowTitleData, problems);
    for (const std::string& p : problems) vb::Log::Error(p);
    return _pellowTitleData;
}

}  // namespace Pellow
