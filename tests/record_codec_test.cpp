// The record's own JSON reader and writer against the JSON library the saves were written
// with until now: the same bytes out, the same files read, the same files refused.
#include "backends/common/record_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

using plat::List;
using plat::Record;
using plat::Value;
using Json = nlohmann::ordered_json;

// Builds the tree that the library prints in the writer test. Lists become arrays by calling this
// function again for each element.
Json toJson(const Value& value) {
    struct Visitor {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int32_t i) const { return i; }
        // JSON has no form for NaN or infinity, so both turn into null here, and the byte
        // comparison holds encodeRecord to the same.
        Json operator()(double d) const { return std::isfinite(d) ? Json(d) : Json(nullptr); }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const List& l) const {
            Json arr = Json::array();
            for (const Value& e : l) arr.push_back(toJson(e));
            return arr;
        }
    };
    return std::visit(Visitor{}, value.v);
}

// The library's reading of a save: its parse events onto the record, with the checks the
// record adds (values only, ints within int32, lists at most 256 deep).
class LibraryReader {
  public:
    // Keeps a reference, so the record must outlive the reader. Each handler below returns false
    // to stop the parse, after storing the reason in error.
    explicit LibraryReader(Record& out) : out_(out) {}
    bool null() { return put(Value{}); }
    bool boolean(bool b) { return put(Value(b)); }
    // The library sends integers with a minus sign here and the others to number_unsigned.
    // -2147483648 passes and -2147483649 is refused.
    bool number_integer(Json::number_integer_t i) {
        if (i < INT32_MIN || i > INT32_MAX)
            return fail(where() + "integer " + std::to_string(i) + " is outside int32");
        return put(Value(static_cast<int32_t>(i)));
    }
    // No lower bound is needed for an unsigned value: 2147483647 passes and 2147483648 is refused.
    bool number_unsigned(Json::number_unsigned_t u) {
        if (u > INT32_MAX)
            return fail(where() + "integer " + std::to_string(u) + " is outside int32");
        return put(Value(static_cast<int32_t>(u)));
    }
    bool number_float(Json::number_float_t d, const Json::string_t& raw) {
        // An integer too big for 64 bits reaches this handler as a double. The raw text tells it
        // apart: 18446744073709551616 has no point or exponent and is refused as an integer, while
        // 1E-2 is kept as a double.
        if (raw.find_first_of(".eE") == std::string::npos)
            return fail(where() + "integer " + raw + " is outside int32");
        return put(Value(d));
    }
    bool string(Json::string_t& s) { return put(Value(std::move(s))); }
    bool binary(Json::binary_t&) { return fail("binary"); }
    bool start_object(size_t) {
        // Only the first object is the record itself. Once it is open, another one is refused,
        // whether it stands directly under a key or inside a list.
        if (state_ == 0) return (state_ = 1), true;
        return fail(where() + "objects inside the record are not values");
    }
    // The key waits here until its value is complete; for a list that is when the outermost
    // bracket closes. Until then where() names it in refusals.
    bool key(Json::string_t& k) { return (key_ = std::move(k)), true; }
    bool end_object() { return (state_ = 2), true; }
    bool start_array(size_t) {
        if (state_ == 0) return fail("the file holds an array, not an object");
        // Counts the lists already open, so the 256th still opens and the 257th is refused.
        if (lists_.size() >= 256) return fail(where() + "lists nested too deeply");
        lists_.emplace_back();
        return true;
    }
    bool end_array() {
        // The finished list must leave the stack before put runs, so that put sees its parent on
        // top, or an empty stack when the list belongs directly to the key. Otherwise the list
        // would be added to itself.
        List done = std::move(lists_.back());
        lists_.pop_back();
        return put(Value(std::move(done)));
    }
    // The library's own wording and position are dropped. readsAlike looks for exactly this text
    // to know that the refusal was a syntax error.
    bool parse_error(size_t, const std::string&, const Json::exception&) {
        return fail("not valid JSON");
    }
    std::string error;

  private:
    // Places a complete value: into the innermost open list if there is one, otherwise into the
    // record under the last key. With no list and no open object the value stands alone at the top
    // level, as in the text 42, and is refused.
    bool put(Value v) {
        if (!lists_.empty()) return lists_.back().push_back(std::move(v)), true;
        if (state_ != 1) return fail("the file holds a single value, not an object");
        out_.set(key_, std::move(v));
        return true;
    }
    bool fail(std::string why) { return (error = std::move(why)), false; }
    // Names the key only while the object is open. For the bare text 42000000000 the message
    // therefore begins directly with "integer".
    std::string where() const { return state_ == 1 ? "key \"" + key_ + "\": " : ""; }
    Record& out_;
    // 0 before the object opens, 1 inside it, 2 after it closes.
    int state_ = 0;
    std::string key_;
    // The arrays still open, outermost first.
    std::vector<List> lists_;
};

std::string encoded(const Record& r) {
    std::string out, error;
    EXPECT_TRUE(plat::encodeRecord(r, out, error)) << error;
    return out;
}

// Reads text both ways and checks they agree: the same record (to the last bit of every
// double), and a refusal for the same reason unless both call it a JSON syntax error.
void readsAlike(const std::string& text) {
    Record ours, theirs;
    std::string error;
    const bool ok = plat::decodeRecord(text, ours, error);
    LibraryReader reader(theirs);
    const bool libOk = Json::sax_parse(text, &reader);
    // If one side accepts and the other refuses, there is nothing further to compare, so this call
    // ends here. The caller's loop goes on to its next text.
    ASSERT_EQ(ok, libOk) << "text " << ::testing::PrintToString(text) << ": ours says '" << error
                         << "', the library '" << reader.error << "'";
    if (ok) {
        EXPECT_EQ(ours.keys(), theirs.keys());
        // Both records go through the same encoder, so any difference in the output comes from the
        // reading.
        EXPECT_EQ(encoded(ours), encoded(theirs)) << ::testing::PrintToString(text);
    } else if (reader.error == "not valid JSON") {
        // Only the beginning has to match, which leaves decodeRecord free to add detail after it.
        EXPECT_EQ(error.rfind("not valid JSON", 0), 0u) << error;
    } else {
        // Refusals by the record's own rules must match word for word, including the key named.
        // Both sides must also meet the same problem first: 300 open brackets with no closing ones
        // are refused for depth, not for syntax.
        EXPECT_EQ(error, reader.error) << ::testing::PrintToString(text);
    }
}

Value randomValue(std::mt19937& rng, int depth) {
    static const std::vector<std::string> texts = {"",
                                                   "hall",
                                                   "quote \" back \\ slash /",
                                                   "\b\f\n\r\t\x01\x1f\x7f",
                                                   std::string("a\0b", 3),
                                                   "ключ ✓",
                                                   "\xf0\x9f\x97\x9d",
                                                   "\xef\xbf\xbf",
                                                   "42"};
    // Past depth 3 the list case drops out, which ends the recursion. Starting from depth 0, lists
    // nest at most four deep; starting from 2, at most two.
    switch (rng() % (depth > 3 ? 6 : 7)) {
        case 0:
            return Value{};
        case 1:
            return Value(rng() % 2 == 0);
        case 2:
            return Value(static_cast<int32_t>(rng()));
        case 3:
            // Small numbers from -1000 to 999, which the full-range case above would almost never
            // produce.
            return Value(static_cast<int32_t>(rng() % 2000) - 1000);
        case 4: {
            // Any bit pattern: whole, tiny, huge, subnormal, negative zero, NaN.
            const uint64_t bits = (static_cast<uint64_t>(rng()) << 32) | rng();
            const double picks[] = {std::bit_cast<double>(bits),
                                    static_cast<double>(rng() % 5000) / 8,
                                    -0.0,
                                    1e15,
                                    1e16,
                                    1e-5,
                                    1e-4,
                                    123456789012345680.0};
            return Value(picks[rng() % 8]);
        }
        case 5:
            return Value(texts[rng() % texts.size()]);
        default: {
            List l;
            // Zero to three elements, so empty lists are written and read too.
            for (auto n = rng() % 4; n > 0; --n) l.push_back(randomValue(rng, depth + 1));
            return Value(std::move(l));
        }
    }
}

TEST(RecordCodec, WritesTheBytesTheJsonLibraryWrote) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(1812);
    for (int n = 0; n < 3000; ++n) {
        Record r;
        // When k is 3 or 6 the key needs escapes and holds non-ASCII text. The others come from
        // nine names, so a record may set the same key twice.
        for (auto k = 1 + rng() % 6; k > 0; --k)
            r.set(k % 3 ? "key" + std::to_string(rng() % 9) : "\"\\\n ✓", randomValue(rng, 0));
        Json obj = Json::object();
        // The ordered JSON type keeps insertion order, so the byte comparison also covers the
        // order of the keys.
        for (const auto& [key, value] : r.entries()) obj.emplace(key, toJson(value));
        ASSERT_EQ(encoded(r), obj.dump(2) + "\n");
        readsAlike(encoded(r));
    }
}

TEST(RecordCodec, ReadsAndRefusesWhatTheJsonLibraryReadsAndRefuses) {
    const std::vector<std::string> cases = {
        "",
        " ",
        "{}",
        " {} \r\n\t",
        "{} x",
        "{}{}",
        "\xef\xbb\xbf{}",
        "\xef\xbb{}",
        "\xef{}",
        "{\"a\":1}",
        "{\"a\" 1}",
        "{\"a\":}",
        "{\"a\":1,}",
        "{,}",
        "{\"a\":1 \"b\":2}",
        "{1:2}",
        "{\"a\":[1,]}",
        "{\"a\":[,1]}",
        "{\"a\":[1 2]}",
        "{\"a\":[[],[[]]]}",
        "{\"a\":[\"x\"}",
        "{\"a\":1,\"b\":2,\"a\":3}",
        "{\"a\":{}}",
        "{\"a\":[{}]}",
        "[",
        "[1]",
        "42",
        "\"x\"",
        "null",
        "nul",
        "nullx",
        "{\"a\":tru}",
        "{\"a\":true}",
        "{\"a\":falsey}",
        "{\"a\":NaN}",
        // Numbers: the grammar, int32's edges, what only a double holds, overflow.
        "{\"a\":-}",
        "{\"a\":01}",
        "{\"a\":-0}",
        "{\"a\":-0.0}",
        "{\"a\":1.}",
        "{\"a\":.5}",
        "{\"a\":+1}",
        "{\"a\":1e}",
        "{\"a\":1e+}",
        "{\"a\":1E-2}",
        "{\"a\":2147483647}",
        "{\"a\":2147483648}",
        "{\"a\":-2147483648}",
        "{\"a\":-2147483649}",
        "42000000000",
        "{\"a\":18446744073709551616}",
        "{\"a\":-9223372036854775809}",
        "{\"a\":1e999}",
        "{\"a\":1e-999}",
        "{\"a\":" + std::string(400, '9') + "}",
        "{\"a\":0.1e1}",
        // Texts: escapes, surrogates, control characters, UTF-8 in the raw.
        "{\"\\u00e9\\u0000\\/\":\"\\\"\\\\\\b\\f\\n\\r\\t\"}",
        "{\"a\":\"\\x\"}",
        "{\"a\":\"\\u12\"}",
        "{\"a\":\"\\uD83D\\uDE00\"}",
        "{\"a\":\"\\uD83D\"}",
        "{\"a\":\"\\uD83Dx\"}",
        "{\"a\":\"\\uD83D\\u0041\"}",
        "{\"a\":\"\\uDE00\"}",
        "{\"a\":\"\t\"}",
        "{\"a\":\"\x7f\"}",
        "{\"a\":\"\xc3\xa9\"}",
        "{\"a\":\"\xc0\x80\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        "{\"a\":\"\xf4\x90\x80\x80\"}",
        "{\"a\":\"\xe2\x82\"}",
        "{\"a\":\"\xe2\x82",
        "{\"a\":\"abc",
        "{\"a\":" + std::string(256, '[') + std::string(256, ']') + "}",
        "{\"a\":" + std::string(257, '[') + std::string(257, ']') + "}",
        "{\"a\":" + std::string(300, '[') + "}",
        std::string("{\"a\":1}\0", 8),
    };
    // These texts run before the random ones, so each listed edge is tried whatever the generator
    // yields.
    for (const std::string& text : cases) readsAlike(text);

    // Damaged saves: every kind of byte put in, taken out or changed, anywhere.
    std::mt19937 rng(77);
    const std::string pool = "{}[]\",:\\ \n-+.0129eEtrufalsn\x01\xc3\xa9\xed\xf0\xff";
    for (int n = 0; n < 20000; ++n) {
        Record r;
        for (auto k = 1 + rng() % 3; k > 0; --k)
            r.set("k" + std::to_string(k), randomValue(rng, 2));
        std::string text = encoded(r);
        for (auto m = 1 + rng() % 3; m > 0; --m) {
            // The position may equal the length: an insertion then appends at the end, while
            // erasing and changing have no byte there and leave the text alone.
            const size_t at = rng() % (text.size() + 1);
            const char c = pool[rng() % pool.size()];
            switch (rng() % 3) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = c;
            }
        }
        // The damaged text may still be valid JSON, for instance after a changed digit, so no
        // outcome is assumed here, only that both readers agree.
        readsAlike(text);
    }
}

}  // namespace
