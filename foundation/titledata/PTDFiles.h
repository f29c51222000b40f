#pragma once
#include <optional>
#include <string>

#include "foundation/records/RecordJson.h"

namespace Pellow {

// One versioned data file that the title-data download keeps up to date.
struct PTDFiles {
    std::optional<std::string> FileName;
    std::optional<std::string> FileVersion;
    std::optional<std::string> FileExtension;

    void Serialize(vb::FieldIO& io) {
        io("FileName", FileName);
        io("FileVersion", FileVersion);
        io("FileExtension", FileExtension);
    }
};

}  // namespace Pellow
