// JsonReader: walks a parsed content file and reports each fault with file and JSON path.
//
// Every accessor either returns the value asked for or throws ContentError with a message such as
// `content/x.json: /objects/3/block/width: must be a number`. Paths are JSON Pointers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bodyguide {

class JsonReader {
public:
    // Reads and parses a whole file; a file that cannot be read or parsed is a ContentError.
    static nlohmann::json parseFile(const std::string& file);

    JsonReader(const nlohmann::json& value, const std::string& file, std::string path = "");

    [[noreturn]] void fail(const std::string& what) const;

    bool has(const char* key) const;
    JsonReader field(const char* key) const;  // a missing field is a fault
    std::optional<JsonReader> optionalField(const char* key) const;
    JsonReader at(std::size_t index) const;
    std::size_t size() const;  // of an array; anything else is a fault

    void expectObject() const;
    std::string string() const;
    double number() const;
    int integer() const;
    bool boolean() const;

    // field(key).string() and the like, with a default when the field is absent.
    std::string string(const char* key, const std::string& fallback) const;
    double number(const char* key, double fallback) const;
    bool boolean(const char* key, bool fallback) const;

    const nlohmann::json& value() const { return value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

private:
    const nlohmann::json& value_;
    std::string file_;
    std::string path_;
};

}  // namespace bodyguide
