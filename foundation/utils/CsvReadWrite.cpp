/*
 * Turns rows of text into CSV and overwrites one file with the result. Save asks GetPath for the
 * place and ToCsv for the text, which passes each cell through Field for quoting.
 */
#include "foundation/utils/CsvReadWrite.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(CsvReadWrite);

namespace {
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
}  // namespace

std::string CsvReadWrite::ToCsv(const std::vector<std::vector<std::string>>& rowData) {
    std::string out;
    for (const auto& row : rowData) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            out += Field(row[i]);
        }
        out += "\r\n";
    }
    return out + "\r\n";
}

std::string CsvReadWrite::GetPath() {
    return (std::filesystem::path(vb::Application::persistentDataPath()) / "Saved_data.csv").string();
}

void CsvReadWrite::Save(const std::vector<std::vector<std::string>>& rowData) {
    std::filesystem::path path = GetPath();
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed stream below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode keeps the CRLF endings from being translated on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << ToCsv(rowData);
    if (!file) vb::Log::Error("Could not write " + path.string());
}

}  // namespace Pellow
