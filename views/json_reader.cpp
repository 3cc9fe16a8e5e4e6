#include "views/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "views/content_error.h"
#include "views/content_file.h"

namespace bodyguide {

namespace {

// The library's message without its "[json.exception.parse_error.101] " prefix; line and column stay.
std::string parseMessage(const nlohmann::json::exception& e) {
    std::string what = e.what();
    auto cut = what.find("] ");
    return cut == std::string::npos ? what : what.substr(cut + 2);
}

std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A JSON Pointer token: "~" and "/" escaped.
std::string pointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

nlohmann::json JsonReader::parseFile(const std::string& file) { return parseText(readContentFile(file), file); }

nlohmann::json JsonReader::parseText(const std::string& text, const std::string& label) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors, and numbers past the range of doubles (the library's range error).
        throw ContentError(label + ": malformed JSON: " + parseMessage(e));
    }
}

JsonReader::JsonReader(const nlohmann::json& value, const std::string& file, std::string path)
    : JsonReader(value, std::make_shared<const std::string>(file), std::move(path), std::make_shared<KeyLog>()) {}

JsonReader::JsonReader(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path,
                       std::shared_ptr<KeyLog> log)
    : value_(value), file_(std::move(file)), path_(std::move(path)), log_(std::move(log)) {}

void JsonReader::fail(const std::string& what) const {
    throw ContentError(*file_ + ": " + (path_.empty() ? "/" : path_) + ": " + what);
}

void JsonReader::note(const char* key) const {
    auto& asked = (*log_)[&value_];
    if (key && std::find(asked.begin(), asked.end(), key) == asked.end()) asked.emplace_back(key);
}

void JsonReader::expectObject() const {
    if (!value_.is_object()) fail("must be an object");
    note(nullptr);
}

bool JsonReader::has(const char* key) const {
    if (!value_.is_object()) return false;
    note(key);
    return value_.contains(key);
}

JsonReader JsonReader::field(const char* key) const {
    expectObject();
    note(key);
    auto it = value_.find(key);
    if (it == value_.end()) fail(std::string("missing field \"") + key + "\"");
    return JsonReader(*it, file_, path_ + "/" + pointerToken(key), log_);
}

std::optional<JsonReader> JsonReader::optionalField(const char* key) const {
    if (!has(key)) return std::nullopt;
    return field(key);
}

JsonReader JsonReader::at(std::size_t index) const {
    if (!value_.is_array() || index >= value_.size()) fail("has no item " + std::to_string(index));
    return JsonReader(value_[index], file_, path_ + "/" + std::to_string(index), log_);
}

std::size_t JsonReader::size() const {
    if (!value_.is_array()) fail("must be an array");
    return value_.size();
}

std::vector<std::string> JsonReader::keys() const {
    expectObject();
    std::vector<std::string> out;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        out.push_back(it.key());
        note(it.key().c_str());
    }
    return out;
}

std::string JsonReader::string() const {
    if (!value_.is_string()) fail("must be a string");
    return value_.get<std::string>();
}

double JsonReader::number() const {
    if (!value_.is_number()) fail("must be a number");
    double v = value_.get<double>();
    if (!std::isfinite(v)) fail("must be a finite number");
    return v;
}

int JsonReader::integer() const {
    if (!value_.is_number_integer()) fail("must be a whole number");
    // Unsigned and signed 64-bit values alike: anything past int is refused, never wrapped.
    if (value_.is_number_unsigned()) {
        if (value_.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            fail("is too large");
        return static_cast<int>(value_.get<std::uint64_t>());
    }
    const std::int64_t v = value_.get<std::int64_t>();
    if (v > std::numeric_limits<int>::max()) fail("is too large");
    if (v < std::numeric_limits<int>::min()) fail("is too small");
    return static_cast<int>(v);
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

void JsonReader::rejectUnknownKeys() const {
    std::vector<std::string> tokens;
    rejectUnknownKeysBelow(value_, tokens);
}

void JsonReader::rejectUnknownKeysBelow(const nlohmann::json& value, std::vector<std::string>& tokens) const {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            tokens.push_back(std::to_string(i));
            rejectUnknownKeysBelow(value[i], tokens);
            tokens.pop_back();
        }
        return;
    }
    if (!value.is_object()) return;
    auto read = log_->find(&value);
    // An object no code looked at is data handed over whole; only objects that were read are checked.
    if (read == log_->end()) return;
    const std::vector<std::string>& asked = read->second;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(asked.begin(), asked.end(), key) != asked.end()) {
            tokens.push_back(pointerToken(key));
            rejectUnknownKeysBelow(it.value(), tokens);
            tokens.pop_back();
            continue;
        }
        std::string path = path_;
        for (const std::string& token : tokens) path += "/" + token;
        std::string message = "unknown key \"" + key + "\"";
        std::string closest;
        std::size_t best = std::max<std::size_t>(2, key.size() / 3) + 1;
        for (const std::string& known : asked)
            if (std::size_t d = editDistance(key, known); d < best) best = d, closest = known;
        if (!closest.empty()) message += " (did you mean " + closest + "?)";
        throw ContentError(*file_ + ": " + (path.empty() ? "/" : path) + ": " + message);
    }
}

}  // namespace bodyguide
