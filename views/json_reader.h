// JsonReader: walks a parsed content file and reports each fault with file and JSON path.
//
// Every accessor either returns the value asked for or throws ContentError with a message such as
// `content/x.json: /objects/3/block/width: must be a number`. Paths are JSON Pointers. Readers made
// from one root share a record of the keys that code asked each object for, so that once a file has
// been read, rejectUnknownKeys() can refuse any key nobody asked for: a misspelt key is a fault,
// never a silently ignored field.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bodyguide {

class JsonReader {
public:
    // Reads and parses a whole file (views/content_file.h: a regular file within the size cap); a
    // file that cannot be read or parsed is a ContentError.
    static nlohmann::json parseFile(const std::string& file);
    // Parses text that is not in a file; `label` names it in messages.
    static nlohmann::json parseText(const std::string& text, const std::string& label);

    // A root reader: starts a fresh record of the keys asked for.
    JsonReader(const nlohmann::json& value, const std::string& file, std::string path = "");

    [[noreturn]] void fail(const std::string& what) const;

    bool has(const char* key) const;
    JsonReader field(const char* key) const;  // a missing field is a fault
    std::optional<JsonReader> optionalField(const char* key) const;
    JsonReader at(std::size_t index) const;
    std::size_t size() const;  // of an array; anything else is a fault
    // The keys of an object, in file order (maps keyed by name, such as named styles).
    std::vector<std::string> keys() const;

    void expectObject() const;
    std::string string() const;
    double number() const;
    int integer() const;
    bool boolean() const;

    // field(key).string() and the like, with a default when the field is absent.
    std::string string(const char* key, const std::string& fallback) const;
    double number(const char* key, double fallback) const;
    bool boolean(const char* key, bool fallback) const;

    // Refuses the first key, anywhere below this value, of an object that code read but never
    // asked for that key; the message names the closest key that was asked for, if one is close.
    void rejectUnknownKeys() const;

    const nlohmann::json& value() const { return value_; }
    const std::string& file() const { return *file_; }
    const std::string& path() const { return path_; }

private:
    // The keys asked of each object read; an object has few keys, so a plain list serves.
    using KeyLog = std::unordered_map<const nlohmann::json*, std::vector<std::string>>;
    JsonReader(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path, std::shared_ptr<KeyLog> log);
    void note(const char* key) const;
    // `tokens` is the way down from this reader's own path, joined into a path only for a message.
    void rejectUnknownKeysBelow(const nlohmann::json& value, std::vector<std::string>& tokens) const;

    const nlohmann::json& value_;
    std::shared_ptr<const std::string> file_;  // shared by every reader of one file
    std::string path_;
    std::shared_ptr<KeyLog> log_;
};

}  // namespace bodyguide
