#include "backends/common/record_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace plat {

using Json = nlohmann::ordered_json;

namespace {

// Deeper lists than this come only from a damaged or hand-made file, and tearing
// down millions of nested values would exhaust the stack.
constexpr size_t kMaxListDepth = 256;

Json toJson(const Value& value) {
    struct Visitor {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int32_t i) const { return i; }
        Json operator()(double d) const {
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const List& l) const {
            Json arr = Json::array();
            for (const Value& e : l) arr.push_back(toJson(e));
            return arr;
        }
    };
    return std::visit(Visitor{}, value.v);
}

// Well-formed UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing past
// U+10FFFF): exactly what the JSON writer accepts. at: the offending byte.
bool validUtf8(std::string_view s, size_t& at) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        size_t len = 1;
        unsigned lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            at = i;
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            if (i + k >= n || p[i + k] < (k == 1 ? lo : 0x80u) ||
                p[i + k] > (k == 1 ? hi : 0xBFu)) {
                at = i + k < n ? i + k : n;
                return false;
            }
        }
        i += len;
    }
    return true;
}

bool textsAreUtf8(const Value& v, size_t& at) {
    if (v.isText()) return validUtf8(v.asText(), at);
    if (v.isList())
        for (const Value& e : v.asList())
            if (!textsAreUtf8(e, at)) return false;
    return true;
}

// A key as a log line can show it: bytes outside printable ASCII as \xNN.
std::string printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// nlohmann's messages start with "[json.exception.xxx] ", noise in a log line.
std::string shortMessage(const std::string& what) {
    size_t end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

// Builds the record straight from parse events, so an integer literal too large
// for int32 is caught before the parser turns it into a double.
class RecordReader {
  public:
    explicit RecordReader(Record& out) : out_(out) {}

    bool null() { return put(Value{}); }
    bool boolean(bool b) { return put(Value(b)); }
    bool number_integer(Json::number_integer_t i) {
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return fail(where() + "integer " + std::to_string(i) + " is outside int32");
        return put(Value(static_cast<int32_t>(i)));
    }
    bool number_unsigned(Json::number_unsigned_t u) {
        if (u > static_cast<Json::number_unsigned_t>(std::numeric_limits<int32_t>::max()))
            return fail(where() + "integer " + std::to_string(u) + " is outside int32");
        return put(Value(static_cast<int32_t>(u)));
    }
    bool number_float(Json::number_float_t d, const Json::string_t& raw) {
        if (raw.find_first_of(".eE") == std::string::npos)
            return fail(where() + "integer " + raw + " is outside int32");
        return put(Value(d));
    }
    bool string(Json::string_t& s) { return put(Value(std::move(s))); }
    bool binary(Json::binary_t&) { return fail("binary data is not a value"); }
    bool start_object(size_t) {
        if (state_ == State::Start) {
            state_ = State::InObject;
            return true;
        }
        return fail(where() + "objects inside the record are not values");
    }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        state_ = State::Done;
        return true;
    }
    bool start_array(size_t) {
        if (state_ == State::Start) return fail("the file holds an array, not an object");
        if (lists_.size() >= kMaxListDepth) return fail(where() + "lists nested too deeply");
        lists_.emplace_back();
        return true;
    }
    bool end_array() {
        List done = std::move(lists_.back());
        lists_.pop_back();
        return put(Value(std::move(done)));
    }
    bool parse_error(size_t, const std::string&, const Json::exception& ex) {
        return fail("not valid JSON: " + shortMessage(ex.what()));
    }

    const std::string& error() const { return error_; }

  private:
    enum class State { Start, InObject, Done };

    bool put(Value v) {
        if (!lists_.empty()) {
            lists_.back().push_back(std::move(v));
            return true;
        }
        if (state_ != State::InObject) return fail("the file holds a single value, not an object");
        // A repeated key: the later value wins, in the first one's place.
        out_.set(key_, std::move(v));
        return true;
    }
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    std::string where() const { return state_ == State::InObject ? "key \"" + key_ + "\": " : ""; }

    Record& out_;
    State state_ = State::Start;
    std::string key_;
    std::vector<List> lists_;
    std::string error_;
};

}  // namespace

void Record::set(const std::string& key, Value v) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(v);
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(v));
}

const Value* Record::find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

std::vector<std::string> Record::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

void Record::clear() {
    entries_.clear();
    index_.clear();
}

bool encodeRecord(const Record& record, std::string& out, std::string& error) {
    out.clear();
    if (record.empty()) return true;
    // Checked before the JSON writer sees it, which could only throw (the page is built
    // without exceptions).
    for (const auto& [key, value] : record.entries()) {
        size_t at = 0;
        if (!validUtf8(key, at) || !textsAreUtf8(value, at)) {
            error = "a text under key \"" + printable(key) +
                    "\" is not valid UTF-8 (invalid byte at index " + std::to_string(at) + ")";
            return false;
        }
    }
    Json obj = Json::object();
    for (const auto& [key, value] : record.entries()) obj.emplace(key, toJson(value));
    out = obj.dump(2);
    out += '\n';
    return true;
}

bool decodeRecord(std::string_view text, Record& out, std::string& error) {
    Record parsed;
    RecordReader reader(parsed);
    if (!Json::sax_parse(text, &reader)) {
        error = reader.error().empty() ? "not valid JSON" : reader.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace plat
