/*
 * Keeps a flat list of options whose values stay with their owners and are reached through
 * callbacks. The Add methods append entries; Press and the Set methods look one up by name, check
 * its kind and call its callback. A Set call that changes a value then tells the listeners.
 */
#include "engine/debug/DeveloperOptions.h"

#include <algorithm>

namespace vb {

// Fills only the callback for its kind; the rest stay empty, which is why users of an option check
// both kind and callback.
void DeveloperOptions::AddButton(const std::string& category, const std::string& name, std::function<void()> action) {
    Option o;
    o.category = category;
    o.name = name;
    o.kind = Kind::Button;
    o.action = std::move(action);
    _options.push_back(std::move(o));
}

void DeveloperOptions::AddInt(const std::string& category, const std::string& name, std::function<int()> get,
                              std::function<void(int)> set) {
    Option o;
    o.category = category;
    o.name = name;
    o.kind = Kind::Int;
    o.getInt = std::move(get);
    o.setInt = std::move(set);
    _options.push_back(std::move(o));
}

void DeveloperOptions::AddText(const std::string& category, const std::string& name, std::function<std::string()> get,
                               std::function<void(const std::string&)> set) {
    Option o;
    o.category = category;
    o.name = name;
    o.kind = Kind::Text;
    o.getText = std::move(get);
    o.setText = std::move(set);
    _options.push_back(std::move(o));
}

void DeveloperOptions::AddToggle(const std::string& category, const std::string& name, std::function<bool()> get,
                                 std::function<void(bool)> set) {
    Option o;
    o.category = category;
    o.name = name;
    o.kind = Kind::Toggle;
    o.getBool = std::move(get);
    o.setBool = std::move(set);
    _options.push_back(std::move(o));
}

// Matches by name alone across all categories, and the first match wins. The pointer goes into the
// vector, so adding another option may invalidate it.
DeveloperOptions::Option* DeveloperOptions::Find(const std::string& name) {
    for (Option& o : _options)
        if (o.name == name) return &o;
    return nullptr;
}

// Runs the action without notifying listeners, since a button holds no value.
bool DeveloperOptions::Press(const std::string& name) {
    Option* o = Find(name);
    if (!o || o->kind != Kind::Button || !o->action) return false;
    o->action();
    return true;
}

// True means the option exists and can be set, not that it changed. With a getter returning 5,
// setting 5 returns true without calling the setter or listeners; setting 6 calls both, setter
// first so that listeners read the new value. Without a getter, every call counts as a change.
bool DeveloperOptions::SetInt(const std::string& name, int value) {
    Option* o = Find(name);
    if (!o || o->kind != Kind::Int || !o->setInt) return false;
    if (o->getInt && o->getInt() == value) return true;
    o->setInt(value);
    NotifyPropertyChanged(name);
    return true;
}

bool DeveloperOptions::SetText(const std::string& name, const std::string& value) {
    Option* o = Find(name);
    if (!o || o->kind != Kind::Text || !o->setText) return false;
    if (o->getText && o->getText() == value) return true;
    o->setText(value);
    NotifyPropertyChanged(name);
    return true;
}

bool DeveloperOptions::SetBool(const std::string& name, bool value) {
    Option* o = Find(name);
    if (!o || o->kind != Kind::Toggle || !o->setBool) return false;
    if (o->getBool && o->getBool() == value) return true;
    o->setBool(value);
    NotifyPropertyChanged(name);
    return true;
}

// Ids start at 1 and are not reused after removal, so an old id cannot remove a newer listener.
int DeveloperOptions::AddPropertyChangedListener(std::function<void(const std::string&)> listener) {
    _listeners.emplace_back(++_lastListener, std::move(listener));
    return _lastListener;
}

void DeveloperOptions::RemovePropertyChangedListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void DeveloperOptions::NotifyPropertyChanged(const std::string& name) {
    // Iterates over a copy so a listener may add or remove listeners while being called. One
    // removed during the round is still called in it.
    auto copy = _listeners;
    for (auto& [id, l] : copy) l(name);
}

std::vector<std::string> DeveloperOptions::categories() const {
    std::vector<std::string> out;
    for (const Option& o : _options)
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    return out;
}

}  // namespace vb
