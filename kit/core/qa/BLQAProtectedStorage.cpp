/*
 * Stores named secrets through one of two backends, chosen by backend() and then used alike by
 * Get, Set and Delete. The choice is probed once and cached, so values do not switch stores midway
 * through a run unless the file backend is forced. Builds without libsecret contain only the file
 * path. File writes go to a temporary file that replaces the real one after it is complete, and
 * reads refuse files whose owner or mode does not fit.
 */
#include "kit/core/qa/BLQAProtectedStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#ifdef VB_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace Brightloop {

namespace {

// Overrides the cached choice without changing it: turning the override off brings back the
// backend already probed, or probes then if none was.
bool s_forceFile = false;
std::optional<BLQAProtectedStorage::Backend> s_backend;

#ifdef VB_HAVE_LIBSECRET
// The schema is static because the library is handed its address on each call. The attribute list
// ends at the null entry, leaving "name" as the lookup key.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "com.velbrook.game.Credential",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Whether a secret service answers: only asked when there is a session bus, so that a machine
// without one never waits on an auto-launch.
bool SecretServiceAnswers() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty variable counts as no session bus.
    if (!bus || !*bus) return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    if (!service) return false;
    g_object_unref(service);
    return true;
}
#endif

// Turns a name into a file name part: "a.b/c" becomes "a_b_c", so a slash in a name cannot add a
// folder to the path.
std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    return out;
}

bool ReadFile(const std::string& path, std::string& out) {
    // O_NOFOLLOW makes the open fail if the path itself is a symbolic link. A missing file also
    // ends here, without a log line.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // The checks use the open descriptor, so they describe the very file that is read. Mode 0600 &
    // 077 is 0 and passes; 0644 & 077 is 044 and is refused.
    struct stat st {};
    // A file others could read or write is not trusted: it is not ours.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077)) {
        ::close(fd);
        vb::Log::Warning("[BL QA] The credential file " + path + " is open to other users: ignored");
        return false;
    }
    out.clear();
    char buf[512];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) {
        out.append(buf, static_cast<size_t>(n));
        // With reads of at most 512 bytes, the text never grows beyond 66,048 bytes.
        if (out.size() > 64 * 1024) break;
    }
    ::close(fd);
    // The loop ends with 0 at the end of the file and with -1 on a read error, which counts as
    // failure.
    return n >= 0;
}

bool WriteFile(const std::string& path, const std::string& value) {
    std::error_code ec;
    std::filesystem::path p(path);
    std::filesystem::create_directories(p.parent_path(), ec);
    std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    // O_EXCL demands a new file, which is why any leftover temporary file is unlinked first.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        vb::Log::Error("[BL QA] Cannot write the credential file " + path + ": " + std::strerror(errno));
        return false;
    }
    // The mode given to open is reduced by the umask; this sets it to exactly 0600.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    // write may accept only part of the data, so the loop continues from the bytes already done.
    while (ok && done < value.size()) {
        ssize_t n = ::write(fd, value.data() + done, value.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The calls stand before "&& ok" so that they run even after a failure: the descriptor is
    // closed either way. Syncing before the rename keeps the final name from pointing at data not
    // yet on disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        vb::Log::Error("[BL QA] Cannot write the credential file " + path);
    }
    return ok;
}

}  // namespace

BLQAProtectedStorage::Backend BLQAProtectedStorage::backend() {
    if (s_forceFile) return Backend::File;
    if (!s_backend) {
#ifdef VB_HAVE_LIBSECRET
        s_backend = SecretServiceAnswers() ? Backend::SecretService : Backend::File;
#else
        s_backend = Backend::File;
#endif
    }
    return *s_backend;
}

void BLQAProtectedStorage::ForceFileBackend(bool force) { s_forceFile = force; }

std::string BLQAProtectedStorage::FilePath(const std::string& name) {
    return (std::filesystem::path(vb::Application::persistentDataPath()) / ("." + SafeName(name) + ".secret"))
        .string();
}

std::string BLQAProtectedStorage::Get(const std::string& name) {
#ifdef VB_HAVE_LIBSECRET
    if (backend() == Backend::SecretService) {
        GError* error = nullptr;
        gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
        if (error) {
            vb::Log::Warning(std::string("[BL QA] The secret service did not answer: ") + error->message);
            g_error_free(error);
            return {};
        }
        // A null result means no entry, and it reads the same as a stored empty value.
        std::string out = value ? value : "";
        if (value) secret_password_free(value);
        return out;
    }
#endif
    std::string out;
    if (!ReadFile(FilePath(name), out)) return {};
    return out;
}

bool BLQAProtectedStorage::Set(const std::string& name, const std::string& value) {
#ifdef VB_HAVE_LIBSECRET
    if (backend() == Backend::SecretService) {
        GError* error = nullptr;
        std::string label = "Velbrook " + name;
        // The "name" attribute identifies the entry, so storing under the same name updates it;
        // the label is only for display.
        gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                                 nullptr, &error, "name", name.c_str(), nullptr);
        if (error) {
            vb::Log::Error(std::string("[BL QA] The secret service did not keep the value: ") + error->message);
            g_error_free(error);
            return false;
        }
        return ok;
    }
#endif
    return WriteFile(FilePath(name), value);
}

// Removing a name that is not stored counts as success under both backends; only an actual error
// gives false.
bool BLQAProtectedStorage::Delete(const std::string& name) {
#ifdef VB_HAVE_LIBSECRET
    if (backend() == Backend::SecretService) {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
        if (error) {
            g_error_free(error);
            return false;
        }
        return true;
    }
#endif
    std::error_code ec;
    std::filesystem::remove(FilePath(name), ec);
    return !ec;
}

}  // namespace Brightloop
