#pragma once
#include <string>
#include <vector>

typedef struct _xmlDoc xmlDoc;

namespace Brightloop {

// Edits a store build's Android manifest: permissions, package queries, the file provider for
// sharing and the kit's deep-link scheme. Attributes go in the Android namespace ("android:").
class AndroidManifestParser {
public:
    static constexpr const char* ANDROID_MANIFEST_PATH = "Plugins/Android/AndroidManifest.xml";
    static const std::vector<std::string>& RequiredPermissions();

    // Loads the manifest at `path` when it exists (the project's data folder + ANDROID_MANIFEST_PATH
    // when empty).
    explicit AndroidManifestParser(std::string path = {});
    ~AndroidManifestParser();
    AndroidManifestParser(const AndroidManifestParser&) = delete;
    AndroidManifestParser& operator=(const AndroidManifestParser&) = delete;

    bool loaded() const { return _doc != nullptr; }
    const std::string& path() const { return _path; }

    bool IsPermissionExist(const std::string& permission) const;
    void AddPermission(const std::string& permission);
    void AddPermissions(const std::vector<std::string>& permissions);
    void AddAllPermissions();
    void AddQuery(const std::string& packageName);
    void AddFileProvider(const std::string& resourceName);
    void AddDeeplinkScheme(const std::string& scheme);
    bool Save() const;

private:
    std::string _path;
    xmlDoc* _doc = nullptr;
};

}  // namespace Brightloop
