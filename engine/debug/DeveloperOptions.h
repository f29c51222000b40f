#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vb {

// A container of developer options grouped by category, as the options panel lists them: buttons,
// integer and text fields, toggles. Fields read and write through the owner's getter and setter;
// every change made through the panel (or SetInt/SetText/SetBool) is announced with the option's name.
class DeveloperOptions {
public:
    enum class Kind { Button, Int, Text, Toggle };
    struct Option {
        std::string category, name;
        Kind kind = Kind::Button;
        std::function<void()> action;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::function<std::string()> getText;
        std::function<void(const std::string&)> setText;
        std::function<bool()> getBool;
        std::function<void(bool)> setBool;
    };

    explicit DeveloperOptions(std::string title = "Options") : _title(std::move(title)) {}

    void AddButton(const std::string& category, const std::string& name, std::function<void()> action);
    void AddInt(const std::string& category, const std::string& name, std::function<int()> get, std::function<void(int)> set);
    void AddText(const std::string& category, const std::string& name, std::function<std::string()> get,
                 std::function<void(const std::string&)> set);
    void AddToggle(const std::string& category, const std::string& name, std::function<bool()> get,
                   std::function<void(bool)> set);

    // What the panel does when an option is used; false for an unknown name or the wrong kind.
    bool Press(const std::string& name);
    bool SetInt(const std::string& name, int value);
    bool SetText(const std::string& name, const std::string& value);
    bool SetBool(const std::string& name, bool value);

    // Called with the option's name after a field changes. Returns an id for removal.
    int AddPropertyChangedListener(std::function<void(const std::string&)> listener);
    void RemovePropertyChangedListener(int id);
    void NotifyPropertyChanged(const std::string& name);

    const std::string& title() const { return _title; }
    const std::vector<Option>& options() const { return _options; }
    // Categories in the order their first option was added.
    std::vector<std::string> categories() const;
    Option* Find(const std::string& name);

private:
    std::string _title;
    std::vector<Option> _options;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> _listeners;
    int _lastListener = 0;
};

}  // namespace vb
