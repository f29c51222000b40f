/*
 * Builds an in-memory table of items from the ".json" files directly inside one folder, one JSON
 * object per file, and answers lookups by item id. The constructor does all the reading; Find only
 * looks in the map and hands out a pointer into it, so the pointer is tied to the life of the map.
 */
#include "server/Catalog.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velbrook::server {

Catalog::Catalog(const std::string& dir) {
    if (dir.empty()) return;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        auto j = nlohmann::json::parse(file, nullptr, false);
        if (j.is_discarded()) throw std::runtime_error("a catalogue file is not JSON: " + entry.path().filename().string());
        // A JSON file without a string "ItemId" is passed over, while a file that does not parse
        // ends the whole load.
        if (!j.is_object() || !j.contains("ItemId") || !j["ItemId"].is_string()) continue;
        Item item;
        item.ItemId = j["ItemId"].get<std::string>();
        item.ItemClass = j.value("ItemClass", std::string());
        item.UpgradesTo = j.value("UpgradesTo", std::string());
        item.IsContainer = j.value("ItemType", std::string()) == "Container";
        // Uses stays unset unless the count is an integer, so "no count given" remains distinct
        // from a count of 0.
        if (j.contains("Consumable") && j["Consumable"].is_object() && j["Consumable"].contains("UsageCount") &&
            j["Consumable"]["UsageCount"].is_number_integer())
            item.Uses = j["Consumable"]["UsageCount"].get<int64_t>();
        if (j.contains("Container") && j["Container"].is_object() &&
            j["Container"].contains("VirtualCurrencyContents") && j["Container"]["VirtualCurrencyContents"].is_object())
            for (auto& [code, amount] : j["Container"]["VirtualCurrencyContents"].items())
                if (amount.is_number_integer()) item.Currencies[code] = amount.get<int64_t>();
        // When two files carry the same id, the one visited later replaces the earlier, and
        // directory_iterator promises no order.
        _items[item.ItemId] = item;
    }
}

const Catalog::Item* Catalog::Find(const std::string& itemId) const {
    auto found = _items.find(itemId);
    return found == _items.end() ? nullptr : &found->second;
}

}  // namespace velbrook::server
