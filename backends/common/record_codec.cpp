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
    Json obj = Json::object();
    for (const auto& [key, value] : record.entries()) obj.emplace(key, toJson(value));
    try {
        out = obj.dump(2);
    } catch (const Json::type_error& e) {
        // Name the entry so the bad text can be traced back to where it was written.
        std::string culprit;
        for (const auto& [key, value] : record.entries()) {
            try {
                (void)Json(key).dump();
                (void)toJson(value).dump();
            } catch (const Json::type_error&) {
                culprit = " under key \"" +
                          Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + "\"";
                break;
            }
        }
        error = "a text" + culprit + " is not valid UTF-8 (" + shortMessage(e.what()) + ")";
        out.clear();
        return false;
    }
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
