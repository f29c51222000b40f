#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Pellow {

// Writes rows of texts to "Saved_data.csv" in the persistent data folder, fields quoted per RFC 4180
// where they need it (a comma, a quote or a line break).
class CsvReadWrite : public vb::Component {
public:
    void Save(const std::vector<std::vector<std::string>>& rowData);
    static std::string GetPath();
    // The file's text: each row ends with CRLF, and one more CRLF closes the file.
    static std::string ToCsv(const std::vector<std::vector<std::string>>& rowData);
};

}  // namespace Pellow
