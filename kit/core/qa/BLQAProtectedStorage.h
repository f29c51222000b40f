#pragma once
#include <string>

namespace Brightloop {

// Short secrets kept out of the plain stored settings: in the desktop's secret service (libsecret)
// when one answers on the session bus, else in a file of the save folder that only the user may read
// or write. Values are never logged.
class BLQAProtectedStorage {
public:
    enum class Backend { SecretService, File };

    // Empty when nothing is stored under the name.
    static std::string Get(const std::string& name);
    // False when the value could not be kept (it is then not stored anywhere).
    static bool Set(const std::string& name, const std::string& value);
    static bool Delete(const std::string& name);

    // Where values go in this run (decided at the first use, unless forced).
    static Backend backend();
    // Tests and machines without a session bus keep to the file.
    static void ForceFileBackend(bool force);
    // The file that holds `name` under the file backend.
    static std::string FilePath(const std::string& name);
};

}  // namespace Brightloop
