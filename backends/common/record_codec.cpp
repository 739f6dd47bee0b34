/*
 * Turns a Record into indented JSON text and back, and implements Record itself as entries in
 * insertion order with an index by key. Encoding first checks the record's texts for UTF-8, then
 * writes the entries recursively into one string. Decoding runs a recursive-descent Reader once
 * over the text, with a single position that moves forward through the grammar, and fills a
 * scratch Record that replaces the caller's only on success. Both directions share the same UTF-8
 * check, and both report failure as false plus a message.
 */
#include "backends/common/record_codec.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/detail/conversions/to_chars.hpp>
#include <nlohmann/detail/macro_unscope.hpp>

namespace plat {

namespace {

// Deeper lists than this come only from a damaged or hand-made file, and tearing
// down millions of nested values would exhaust the stack.
constexpr size_t kMaxListDepth = 256;

// Well-formed UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing past
// U+10FFFF): what a JSON text may hold. at: the offending byte.
bool validUtf8(std::string_view s, size_t& at) {
    // Read as unsigned, because plain char may be signed and bytes from 0x80 up would then compare
    // as negative.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        size_t len = 1;
        // Bounds for the second byte alone; later bytes of a sequence always use 0x80 to 0xBF. The
        // lead bytes E0, ED, F0 and F4 narrow them below.
        unsigned lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            ++i;
            // C0 and C1 are left out because they could only start an overlong form of an ASCII
            // character; they fall to the last branch with stray continuation bytes.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // E0 80 80 would be an overlong form, so the second byte starts at A0. ED A0 80 would
            // be the surrogate U+D800, so after ED it stops at 9F.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            // The same for four bytes: F0 needs 90 or more to reach U+10000, and F4 at most 8F to
            // stay within U+10FFFF.
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            at = i;
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            if (i + k >= n || p[i + k] < (k == 1 ? lo : 0x80u) ||
                p[i + k] > (k == 1 ? hi : 0xBFu)) {
                // A sequence cut off by the end of the text reports the text's length, one past
                // its last byte.
                at = i + k < n ? i + k : n;
                return false;
            }
        }
        i += len;
    }
    return true;
}

// Walks nested lists and stops at the first bad text. The index left in at counts within that one
// text, not within the record; values that are neither text nor list pass.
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
        // Quotes and backslashes are escaped too, so the key cannot be confused with the quotes
        // around it in the message: a"b becomes a\x22b.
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

// The writer: two spaces of indent per level, ", " never, "key": value, as files saved so far.
void writeText(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// The indent is the column of the line on which the value starts. A list under a top-level key is
// written with indent 2, so its elements stand at column 4 and its closing bracket at column 2.
void writeValue(std::string& out, const Value& value, size_t indent) {
    struct Visitor {
        std::string& out;
        size_t indent;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(int32_t i) const { out += std::to_string(i); }
        void operator()(double d) const {
            // JSON has no infinity or NaN, so these are written as null and read back as an empty
            // value, not as a double.
            if (!std::isfinite(d)) {
                out += "null";
                return;
            }
            // The shortest digits that read back as the same double, in the form files
            // written so far have (1.0, 1e+21, 0.0001).
            char buf[64];
            // to_chars returns the end of what it wrote and adds no terminator, hence the range
            // append. The kept ".0" or exponent is what makes the reader return a double: 1.0
            // comes back as a double, 1 as an int32.
            out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, d));
        }
        void operator()(const std::string& s) const { writeText(out, s); }
        void operator()(const List& l) const {
            if (l.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            for (size_t i = 0; i < l.size(); ++i) {
                out.append(indent + 2, ' ');
                writeValue(out, l[i], indent + 2);
                out += i + 1 < l.size() ? ",\n" : "\n";
            }
            out.append(indent, ' ');
            out += ']';
        }
    };
    std::visit(Visitor{out, indent}, value.v);
}

// The reader: one JSON object of values, refusing what the JSON grammar refuses (RFC 8259;
// a leading byte order mark is skipped), plus what Value cannot hold. Errors are found in
// reading order, so a file with two faults always reports the first.
class Reader {
  public:
    // Holds a view of the text and a reference to the record, so both must outlive the reader. The
    // record is filled key by key and is left partly filled when reading fails.
    Reader(std::string_view text, Record& out) : s_(text), out_(out) {}

    bool document() {
        if (s_.substr(0, 1) == "\xEF") {
            // The mark's three bytes stay part of the count, so positions in error messages are
            // offsets into the whole file.
            if (s_.substr(0, 3) != "\xEF\xBB\xBF") return syntax("a broken byte order mark");
            pos_ = 3;
        }
        skipBlanks();
        if (peek() == '[') return fail("the file holds an array, not an object");
        // The lone value is parsed first so that a malformed one gets the syntax message. An empty
        // file also ends up here and is reported as lacking a value at byte 0.
        if (peek() != '{') {
            Value v;
            if (!scalar(v)) return false;
            return fail("the file holds a single value, not an object");
        }
        ++pos_;
        inObject_ = true;
        skipBlanks();
        if (peek() == '}') {
            ++pos_;
        } else {
            for (;;) {
                // Reached after a comma as well, so a trailing comma before '}' is refused here.
                if (peek() != '"') return syntax("a key in double quotes");
                if (!text(key_)) return false;
                skipBlanks();
                if (peek() != ':') return syntax("':'");
                ++pos_;
                Value v;
                if (!value(v, 0)) return false;
                // A repeated key: the later value wins, in the first one's place.
                out_.set(key_, std::move(v));
                skipBlanks();
                if (peek() == ',') {
                    ++pos_;
                    skipBlanks();
                    continue;
                }
                if (peek() != '}') return syntax("',' or '}'");
                ++pos_;
                break;
            }
        }
        inObject_ = false;
        skipBlanks();
        // A NUL byte ends the text, as it always has for these files (zeros a crash left
        // after the record do not lose it).
        if (pos_ != s_.size() && s_[pos_] != '\0') return syntax("the end of the file");
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    // Looks at the next byte without taking it. The cast keeps 0xFF apart from -1, which means the
    // end, and a NUL byte comes back as 0.
    int peek() const { return pos_ < s_.size() ? static_cast<unsigned char>(s_[pos_]) : -1; }
    void skipBlanks() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    // Reports the current position, so callers must leave pos_ on the offending byte before
    // calling.
    bool syntax(const char* expected) {
        return fail("not valid JSON: expected " + std::string(expected) + " at byte " +
                    std::to_string(pos_));
    }
    // Names the top-level key being read, even for a value deep inside its lists.
    std::string where() const { return inObject_ ? "key \"" + key_ + "\": " : ""; }

    // A value inside the object, depth lists deep.
    bool value(Value& v, size_t depth) {
        skipBlanks();
        if (peek() == '{') return fail(where() + "objects inside the record are not values");
        if (peek() != '[') return scalar(v);
        // A key's own list has depth 0, so 256 nested lists are accepted and the 257th is refused.
        // The limit also bounds the recursion of this method.
        if (depth >= kMaxListDepth) return fail(where() + "lists nested too deeply");
        ++pos_;
        List l;
        skipBlanks();
        if (peek() == ']') {
            ++pos_;
        } else {
            for (;;) {
                Value e;
                if (!value(e, depth + 1)) return false;
                l.push_back(std::move(e));
                skipBlanks();
                if (peek() == ',') {
                    ++pos_;
                    // The next round skips blanks itself. After a trailing comma, as in [1,], it
                    // meets the bracket and fails for want of a value.
                    continue;
                }
                if (peek() != ']') return syntax("',' or ']'");
                ++pos_;
                break;
            }
        }
        v = Value(std::move(l));
        return true;
    }

    bool scalar(Value& v) {
        const int c = peek();
        if (c == '"') {
            std::string t;
            if (!text(t)) return false;
            v = Value(std::move(t));
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number(v);
        for (const char* word : {"true", "false", "null"}) {
            const std::string_view w(word);
            if (c != w[0]) continue;
            // Only the word's own letters are compared; for truex the leftover x is refused by the
            // caller, which expects a separator.
            if (s_.substr(pos_, w.size()) != w) return syntax(word);
            pos_ += w.size();
            if (w == "null")
                v = Value();
            else
                v = Value(w == "true");
            return true;
        }
        return syntax("a value");
    }

    bool digits() {
        const size_t from = pos_;
        while (peek() >= '0' && peek() <= '9') ++pos_;
        return pos_ > from;
    }

    bool number(Value& v) {
        const size_t from = pos_;
        bool whole = true;
        if (peek() == '-') ++pos_;
        // A leading zero stands alone: 012 is read as 0, and the caller then refuses the 1.
        if (peek() == '0')
            ++pos_;
        else if (!digits())
            return syntax("a digit");
        if (peek() == '.') {
            ++pos_;
            whole = false;
            if (!digits()) return syntax("a digit after '.'");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            whole = false;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!digits()) return syntax("a digit in the exponent");
        }
        const std::string raw(s_.substr(from, pos_ - from));
        if (whole) {
            // Exact: an integer literal too large for int32 is refused, never rounded.
            const bool negative = raw[0] == '-';
            int64_t n = 0;
            // Ten digits are enough for int32 and keep n far from overflowing int64. For
            // -2147483648 the sign is not counted, so its ten digits pass and the range check
            // accepts it.
            bool fits = raw.size() - negative <= 10;
            for (size_t i = negative; fits && i < raw.size(); ++i) n = n * 10 + (raw[i] - '0');
            if (negative) n = -n;
            if (fits && n >= INT32_MIN && n <= INT32_MAX) {
                v = Value(static_cast<int32_t>(n));
                return true;
            }
            // So long that even a double overflows: the number is not readable at all.
            if (!std::isfinite(parseDecimal(raw))) return overflow(raw);
            return fail(where() + "integer " + raw + " is outside int32");
        }
        const double d = parseDecimal(raw);
        if (!std::isfinite(d)) return overflow(raw);
        v = Value(d);
        return true;
    }
    bool overflow(const std::string& raw) {
        return fail("not valid JSON: number overflow parsing '" + raw + "'");
    }

    // Reads exactly four hex digits, or returns -1 with pos_ on the character that is not one.
    // Results run from 0 to 0xFFFF, so -1 is unambiguous.
    int hex4() {
        int u = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = peek();
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return -1;
            u = u * 16 + d;
            ++pos_;
        }
        return u;
    }

    // Expects a code point that is not a surrogate, which text() ensures. U+00E9 takes the second
    // branch: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
    static void putUtf8(std::string& t, uint32_t u) {
        if (u < 0x80) {
            t += static_cast<char>(u);
        } else if (u < 0x800) {
            t += static_cast<char>(0xC0 | (u >> 6));
            t += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            t += static_cast<char>(0xE0 | (u >> 12));
            t += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            t += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            t += static_cast<char>(0xF0 | (u >> 18));
            t += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            t += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            t += static_cast<char>(0x80 | (u & 0x3F));
        }
    }

    // A text in double quotes at pos_: its escapes undone, its bytes well-formed UTF-8.
    bool text(std::string& t) {
        // The caller has already seen the opening quote at pos_, so it is skipped unchecked.
        t.clear();
        ++pos_;
        for (;;) {
            const int c = peek();
            if (c == -1) return syntax("the closing '\"' of a text");
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return syntax("no control character inside a text");
            if (c == '\\') {
                ++pos_;
                const int e = peek();
                // Steps over the escape letter before knowing whether it is valid; the default
                // case steps back so that the error points at it, or at the end of the text.
                ++pos_;
                switch (e) {
                    case '"':
                        t += '"';
                        break;
                    case '\\':
                        t += '\\';
                        break;
                    case '/':
                        t += '/';
                        break;
                    case 'b':
                        t += '\b';
                        break;
                    case 'f':
                        t += '\f';
                        break;
                    case 'n':
                        t += '\n';
                        break;
                    case 'r':
                        t += '\r';
                        break;
                    case 't':
                        t += '\t';
                        break;
                    case 'u': {
                        const int u = hex4();
                        if (u < 0) return syntax("four hex digits after '\\u'");
                        if (u >= 0xDC00 && u <= 0xDFFF) return syntax("a first surrogate");
                        if (u >= 0xD800 && u <= 0xDBFF) {
                            if (peek() != '\\' || pos_ + 1 >= s_.size() || s_[pos_ + 1] != 'u')
                                return syntax("a second surrogate");
                            pos_ += 2;
                            const int lo = hex4();
                            // The lower bound also catches the -1 that hex4 returns for bad
                            // digits.
                            if (lo < 0xDC00 || lo > 0xDFFF) return syntax("a second surrogate");
                            putUtf8(t, 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) +
                                           (static_cast<uint32_t>(lo) - 0xDC00));
                        } else {
                            putUtf8(t, static_cast<uint32_t>(u));
                        }
                        break;
                    }
                    default:
                        --pos_;
                        return syntax("an escape");
                }
                continue;
            }
            if (c < 0x80) {
                t += static_cast<char>(c);
                ++pos_;
                continue;
            }
            // One whole UTF-8 sequence, checked as the writer checks texts.
            size_t len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            size_t at = 0;
            // Near the end of the text substr returns fewer bytes than asked for, and validUtf8
            // then refuses the cut sequence.
            const std::string_view seq = s_.substr(pos_, len);
            if (c < 0xC2 || c > 0xF4 || !validUtf8(seq, at)) return syntax("well-formed UTF-8");
            t += seq;
            pos_ += len;
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    Record& out_;
    bool inObject_ = false;
    std::string key_;
    std::string error_;
};

}  // namespace

// The index maps a key to its position in entries_, which stays right because entries are only
// appended, or cleared together with it. Setting a, b, then a again keeps the order a, b.
void Record::set(const std::string& key, Value v) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(v);
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(v));
}

// The pointer leads into entries_, so it must not be used after clear(), and a later set() of the
// same key changes what it shows.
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

// An empty record gives empty text, which decodeRecord refuses, so callers have to handle that
// case themselves. Texts are checked before anything is written: on failure out is empty, never
// half a record.
bool encodeRecord(const Record& record, std::string& out, std::string& error) {
    out.clear();
    if (record.empty()) return true;
    for (const auto& [key, value] : record.entries()) {
        size_t at = 0;
        if (!validUtf8(key, at) || !textsAreUtf8(value, at)) {
            error = "a text under key \"" + printable(key) +
                    "\" is not valid UTF-8 (invalid byte at index " + std::to_string(at) + ")";
            return false;
        }
    }
    out = "{\n";
    size_t left = record.entries().size();
    for (const auto& [key, value] : record.entries()) {
        out += "  ";
        writeText(out, key);
        out += ": ";
        writeValue(out, value, 2);
        out += --left ? ",\n" : "\n";
    }
    out += "}\n";
    return true;
}

bool decodeRecord(std::string_view text, Record& out, std::string& error) {
    // Parsed aside so that a failure halfway leaves the caller's record as it was.
    Record parsed;
    Reader reader(text, parsed);
    if (!reader.document()) {
        error = reader.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace plat
