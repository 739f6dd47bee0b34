#pragma once
// A dynamically typed value: what the game's lists and the saved record hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

struct Value;
using List = std::vector<Value>;

struct Value {
    // monostate = absent / empty reference.
    std::variant<std::monostate, bool, int32_t, double, std::string, List> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int32_t i) : v(i) {}
    Value(double d) : v(d) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(List l) : v(std::move(l)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isInt() const { return std::holds_alternative<int32_t>(v); }
    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isText() const { return std::holds_alternative<std::string>(v); }
    bool isList() const { return std::holds_alternative<List>(v); }

    bool asBool() const { return isBool() && std::get<bool>(v); }
    int32_t asInt() const { return isInt() ? std::get<int32_t>(v) : 0; }
    double asNumber() const {
        if (isNumber()) return std::get<double>(v);
        if (isInt()) return std::get<int32_t>(v);
        return 0.0;
    }
    const std::string& asText() const {
        static const std::string empty;
        return isText() ? std::get<std::string>(v) : empty;
    }
    const List& asList() const {
        static const List empty;
        return isList() ? std::get<List>(v) : empty;
    }

    bool operator==(const Value&) const = default;
};

// Printed form used by the driver and by error messages: true/false, decimals,
// texts in double quotes, lists in brackets with ", " between elements.
std::string toDisplay(const Value& v);
std::string formatNumber(double d);
// The double nearest to a decimal number (-digits.digits e-digits, every part but the first
// digits optional), rounded half to even exactly as strtod rounds; overflow gives infinity.
double parseDecimal(std::string_view text);
// The first n significant decimal digits of |x| (finite, nonzero) into out, rounded half to
// even on its exact value as printf rounds; returns the power of ten of the first digit.
int roundedDigits(double x, int n, char* out);

}  // namespace plat
