#pragma once
// A short list of fixed capacity, so the content tables stay constant data: the compiler
// builds and checks them, and the page carries them as plain rows rather than as the heap
// that building lists at start would make.
#include <array>
#include <cstddef>
#include <initializer_list>

namespace game {

template <class T, size_t N>
struct Few {
    std::array<T, N> v{};
    size_t n = 0;
    constexpr Few() = default;
    constexpr Few(std::initializer_list<T> l) {
        for (const T& x : l) v[n++] = x;  // more than N: not a constant, so the table fails
    }
    constexpr size_t size() const { return n; }
    constexpr bool empty() const { return n == 0; }
    constexpr const T& operator[](size_t i) const { return v[i]; }
    constexpr const T& front() const { return v[0]; }
    constexpr const T& back() const { return v[n - 1]; }
    constexpr const T* data() const { return v.data(); }
    constexpr const T* begin() const { return v.data(); }
    constexpr const T* end() const { return v.data() + n; }
};

}  // namespace game
