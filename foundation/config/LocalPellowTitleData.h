#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/titledata/PellowTitleData.h"

namespace Pellow {

// Configuration asset: the built-in title data. The record itself lives in a data file of its own
// (data/titledata.json unless `_file` says otherwise), read the first time it is asked for.
class LocalPellowTitleData : public vb::DataAsset {
public:
    void Serialize(vb::FieldIO& io) override;

    // The built-in record, read once; a file that is missing or malformed is logged with its name and
    // field, and gives a new record.
    std::shared_ptr<::Pellow::PellowTitleData> PellowTitleData();

    // The problems of a title-data file, each naming the file (and field); none when it reads cleanly.
    static std::vector<std::string> Check(const std::string& path);
    // The file this asset reads.
    std::string FilePath() const;

private:
    static bool Read(const std::string& path, ::Pellow::PellowTitleData& out, std::vector<std::string>& problems);

    std::string _file = "titledata.json";
    std::shared_ptr<::Pellow::PellowTitleData> _pellowTitleData;
};

}  // namespace Pellow
