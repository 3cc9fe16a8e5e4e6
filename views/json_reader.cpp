#include "views/json_reader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "views/content_error.h"

namespace bodyguide {

nlohmann::json JsonReader::parseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep line and column.
        std::string what = e.what();
        auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        throw ContentError(file + ": malformed JSON: " + what);
    }
}

JsonReader::JsonReader(const nlohmann::json& value, const std::string& file, std::string path)
    : value_(value), file_(file), path_(std::move(path)) {}

void JsonReader::fail(const std::string& what) const {
    throw ContentError(file_ + ": " + (path_.empty() ? "/" : path_) + ": " + what);
}

void JsonReader::expectObject() const {
    if (!value_.is_object()) fail("must be an object");
}

bool JsonReader::has(const char* key) const { return value_.is_object() && value_.contains(key); }

JsonReader JsonReader::field(const char* key) const {
    expectObject();
    auto it = value_.find(key);
    if (it == value_.end()) fail(std::string("missing field \"") + key + "\"");
    return JsonReader(*it, file_, path_ + "/" + key);
}

std::optional<JsonReader> JsonReader::optionalField(const char* key) const {
    if (!has(key)) return std::nullopt;
    return field(key);
}

JsonReader JsonReader::at(std::size_t index) const {
    return JsonReader(value_.at(index), file_, path_ + "/" + std::to_string(index));
}

std::size_t JsonReader::size() const {
    if (!value_.is_array()) fail("must be an array");
    return value_.size();
}

std::string JsonReader::string() const {
    if (!value_.is_string()) fail("must be a string");
    return value_.get<std::string>();
}

double JsonReader::number() const {
    if (!value_.is_number()) fail("must be a number");
    return value_.get<double>();
}

int JsonReader::integer() const {
    if (!value_.is_number_integer()) fail("must be a whole number");
    return value_.get<int>();
}

bool JsonReader::boolean() const {
    if (!value_.is_boolean()) fail("must be true or false");
    return value_.get<bool>();
}

std::string JsonReader::string(const char* key, const std::string& fallback) const {
    return has(key) ? field(key).string() : fallback;
}

double JsonReader::number(const char* key, double fallback) const {
    return has(key) ? field(key).number() : fallback;
}

bool JsonReader::boolean(const char* key, bool fallback) const {
    return has(key) ? field(key).boolean() : fallback;
}

}  // namespace bodyguide
