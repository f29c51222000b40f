/*
 * Keeps one update panel alive across scene loads and, when told of a newer version, shows it and
 * sets the time scale to zero. OpenPanel asks IsOlder to compare the application's version with
 * the given one and does nothing unless it is older.
 */
#include "kit/core/tools/ForceUpdate.h"

#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Browser.h"

namespace Brightloop {

VB_COMPONENT(ForceUpdate);

namespace {
std::vector<int> Parts(const std::string& v) {
    std::vector<int> out;
    std::stringstream in(v);
    std::string p;
    // Parts after the third are ignored.
    while (std::getline(in, p, '.') && out.size() < 3) {
        try {
            // Leading digits are enough, so "3b" reads as 3; text with no number, or one too large
            // for an int, becomes 0.
            out.push_back(std::stoi(p));
        } catch (...) {
            out.push_back(0);
        }
    }
    // Short versions are filled with zeros: "1.2" equals "1.2.0".
    out.resize(3, 0);
    return out;
}
}  // namespace

void ForceUpdate::Serialize(vb::FieldIO& io) {
    io("BackGround", BackGround);
    io("UrlAndroid", UrlAndroid);
}

void ForceUpdate::Awake() {
    static vb::Ref<ForceUpdate> kept;
    // A later copy removes its own game object, so the first one stays.
    if (kept && kept.get() != this) {
        vb::Destroy(gameObject());
        return;
    }
    kept = this;
    vb::DontDestroyOnLoad(gameObject());
}

bool ForceUpdate::IsOlder(const std::string& current, const std::string& available) {
    auto a = Parts(current), b = Parts(available);
    // Parts compare as numbers: 1.9.5 is older than 1.10.0, because 9 is below 10.
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

void ForceUpdate::OpenPanel(const std::string& newVersion) {
    if (!IsOlder(vb::Application::version(), newVersion)) return;
    vb::Log::Error("Current version: " + vb::Application::version());
    vb::Log::Error("New version: " + newVersion);
    if (BackGround) BackGround->SetActive(true);
    vb::Time::SetTimeScale(0.0f);
}

void ForceUpdate::OpenLink() { vb::Browser::OpenURL(UrlAndroid); }

}  // namespace Brightloop
