/*
 * Edits an AndroidManifest.xml in memory with libxml2. The constructor loads the document, the Add
 * methods find their place in it by XPath and append what is absent, and Save writes it back;
 * edits not saved are lost with the object. When no document was loaded, Select finds nothing, so
 * the Add methods log an error and change nothing, and Save answers false.
 */
#include "kit/core/buildtools/AndroidManifestParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Brightloop {

namespace {
const xmlChar* kAndroidNs = BAD_CAST "http://schemas.android.com/apk/res/android";

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return X(s.c_str()); }

// XPath literals cannot hold both quote kinds; names from a manifest never do, and a name that
// does is simply not found.
bool Quotable(const std::string& s) { return s.find('\'') == std::string::npos; }

// The nodes an expression selects, with "android" bound to its namespace.
std::vector<xmlNode*> Select(xmlDoc* doc, const std::string& expr, xmlNode* context = nullptr) {
    std::vector<xmlNode*> out;
    // This check lets the public methods run without a loaded document.
    if (!doc) return out;
    xmlXPathContext* ctx = xmlXPathNewContext(doc);
    if (!ctx) return out;
    // XPath does not use the prefixes declared in the document, so "android" must be bound here or
    // expressions with @android:name would fail.
    xmlXPathRegisterNs(ctx, X("android"), kAndroidNs);
    // Makes a relative expression such as "queries" start at this node instead of the document.
    if (context) ctx->node = context;
    xmlXPathObject* result = xmlXPathEvalExpression(X(expr), ctx);
    if (result && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) out.push_back(result->nodesetval->nodeTab[i]);
    // Frees the result set but not the nodes, which belong to the document and stay valid in the
    // returned list.
    if (result) xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    return out;
}

// Reuses the namespace declared on the root, whatever its prefix, and declares it there if absent.
// The document needs a root element; callers have found the manifest node first.
xmlNs* AndroidNs(xmlDoc* doc) {
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNs* ns = xmlSearchNsByHref(doc, root, kAndroidNs);
    return ns ? ns : xmlNewNs(root, kAndroidNs, X("android"));
}

// Appends a child whose attributes all lie in the Android namespace: "uses-permission" with name P
// becomes <uses-permission android:name="P"/> when that is the declared prefix. The element name
// itself gets no prefix of its own.
xmlNode* AddElement(xmlDoc* doc, xmlNode* parent, const char* name,
                    std::initializer_list<std::pair<const char*, std::string>> androidAttributes) {
    xmlNode* node = xmlNewChild(parent, nullptr, X(name), nullptr);
    for (auto& [attr, value] : androidAttributes) xmlNewNsProp(node, AndroidNs(doc), X(attr), X(value));
    return node;
}
}  // namespace

const std::vector<std::string>& AndroidManifestParser::RequiredPermissions() {
    static const std::vector<std::string> permissions{
        "android.permission.INTERNET",
        "com.google.android.finsky.permission.BIND_GET_INSTALL_REFERRER_SERVICE",
        "com.google.android.gms.permission.AD_ID",
        "android.permission.ACCESS_NETWORK_STATE",
        "android.permission.ACCESS_WIFI_STATE",
        "com.adjust.preinstall.READ_PERMISSION"};
    return permissions;
}

// An empty path means the project's own manifest below the data path. A file that is absent or
// cannot be parsed leaves no document.
AndroidManifestParser::AndroidManifestParser(std::string path)
    : _path(path.empty() ? vb::Application::dataPath() + "/" + ANDROID_MANIFEST_PATH : std::move(path)) {
    // With an error code the file check reports trouble by answering false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(_path, ec))
        _doc = xmlReadFile(_path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
}

AndroidManifestParser::~AndroidManifestParser() {
    // Frees the whole tree, including the nodes added by the methods below.
    if (_doc) xmlFreeDoc(_doc);
}

bool AndroidManifestParser::IsPermissionExist(const std::string& permission) const {
    if (!Quotable(permission)) return false;
    // The name is placed between single quotes in the expression, which is why one containing such
    // a quote is turned away first.
    return !Select(_doc, "/manifest/uses-permission[@android:name='" + permission + "']").empty();
}

void AndroidManifestParser::AddPermission(const std::string& permission) {
    auto manifest = Select(_doc, "/manifest");
    if (manifest.empty()) {
        vb::Log::Error("Manifest node not found in AndroidManifest.xml.");
        return;
    }
    // Makes repeated calls harmless: a permission already declared is not added twice, and no
    // message is logged.
    if (IsPermissionExist(permission)) return;
    AddElement(_doc, manifest[0], "uses-permission", {{"name", permission}});
    vb::Log::Info("[AndroidManifest]: " + permission +
                  " permission successfully added to your app's AndroidManifest.xml file.");
}

void AndroidManifestParser::AddPermissions(const std::vector<std::string>& permissions) {
    for (const std::string& p : permissions) AddPermission(p);
}

void AndroidManifestParser::AddAllPermissions() { AddPermissions(RequiredPermissions()); }

void AndroidManifestParser::AddQuery(const std::string& packageName) {
    auto manifest = Select(_doc, "/manifest");
    if (manifest.empty()) {
        vb::Log::Error("Manifest node not found in AndroidManifest.xml.");
        return;
    }
    // Looks at direct children of the manifest and uses the first queries block, creating one if
    // there is none. The search for the package below covers that block alone.
    auto queries = Select(_doc, "queries", manifest[0]);
    xmlNode* block = queries.empty() ? nullptr : queries[0];
    if (!block) {
        block = xmlNewChild(manifest[0], nullptr, X("queries"), nullptr);
        vb::Log::Info("Created <queries> block in AndroidManifest.xml.");
    }
    if (Quotable(packageName) && !Select(_doc, "package[@android:name='" + packageName + "']", block).empty()) {
        vb::Log::Info("Package '" + packageName + "' already exists in <queries>.");
    } else {
        AddElement(_doc, block, "package", {{"name", packageName}});
        vb::Log::Info("Added package '" + packageName + "' to <queries>.");
    }
    vb::Log::Info("AndroidManifest.xml successfully updated.");
}

void AndroidManifestParser::AddFileProvider(const std::string& resourceName) {
    if (Select(_doc, "/manifest").empty()) {
        vb::Log::Error("Invalid AndroidManifest.xml structure.");
        return;
    }
    auto application = Select(_doc, "/manifest/application");
    if (application.empty()) {
        vb::Log::Error("Application node not found in AndroidManifest.xml.");
        return;
    }
    // The provider is recognised by its class name alone. One that exists is left as it is, even
    // if its authorities or paths resource differ from those written here.
    if (!Select(_doc, "provider[@android:name='androidx.core.content.FileProvider']", application[0]).empty()) return;
    // ${applicationId} is written literally; the Android build replaces it with the app's id,
    // which keeps the authority distinct for each app.
    xmlNode* provider = AddElement(_doc, application[0], "provider",
                                   {{"name", "androidx.core.content.FileProvider"},
                                    {"authorities", "${applicationId}.provider"},
                                    {"exported", "false"},
                                    {"grantUriPermissions", "true"}});
    // Points the provider at the XML resource listing the paths it may share: "file_paths" becomes
    // "@xml/file_paths".
    AddElement(_doc, provider, "meta-data",
               {{"name", "android.support.FILE_PROVIDER_PATHS"}, {"resource", "@xml/" + resourceName}});
    vb::Log::Info("FileProvider added to AndroidManifest.xml.");
}

void AndroidManifestParser::AddDeeplinkScheme(const std::string& scheme) {
    // The main activity is one with MAIN and LAUNCHER in the same intent filter; the first match
    // is used.
    auto activities = Select(_doc,
                             "/manifest/application/activity[intent-filter[action/@android:name='android.intent.action.MAIN' "
                             "and category/@android:name='android.intent.category.LAUNCHER']]");
    if (activities.empty()) {
        vb::Log::Error("Main activity not found in AndroidManifest.xml");
        return;
    }
    xmlNode* main = activities[0];
    // A scheme already present in one of this activity's filters needs no second filter.
    if (Quotable(scheme) && !Select(_doc, "intent-filter/data[@android:scheme='" + scheme + "']", main).empty()) return;
    // The link gets a filter of its own, leaving the launcher filter untouched. VIEW with
    // BROWSABLE lets a browser open the link, and DEFAULT lets implicit intents reach the
    // activity.
    xmlNode* filter = xmlNewChild(main, nullptr, X("intent-filter"), nullptr);
    AddElement(_doc, filter, "action", {{"name", "android.intent.action.VIEW"}});
    AddElement(_doc, filter, "category", {{"name", "android.intent.category.DEFAULT"}});
    AddElement(_doc, filter, "category", {{"name", "android.intent.category.BROWSABLE"}});
    AddElement(_doc, filter, "data", {{"scheme", scheme}});
    vb::Log::Info("Successfully added deeplink scheme '" + scheme + "' to AndroidManifest.xml");
}

bool AndroidManifestParser::Save() const {
    if (!_doc) return false;
    // Overwrites the file at the path it was loaded from, indented and in UTF-8. libxml2 returns
    // the number of bytes written, or -1 on failure.
    return xmlSaveFormatFileEnc(_path.c_str(), _doc, "utf-8", 1) >= 0;
}

}  // namespace Brightloop
