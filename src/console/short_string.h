// The DOS string: a length byte and up to N characters (code page 437 bytes).
// Assigning a longer text keeps its first N characters; several results of the
// program (score texts, padded names) depend on exactly that truncation.
// Comparison is byte-wise and unsigned; a proper prefix is the smaller.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kroupel {

template <std::size_t N>
class ShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

public:
    static constexpr std::size_t CAPACITY = N;

    constexpr ShortString() = default;
    constexpr ShortString(std::string_view text) { assign(text); }
    template <std::size_t M>
    constexpr ShortString(const ShortString<M>& other) {
        assign(other.view());
    }

    constexpr ShortString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    template <std::size_t M>
    constexpr ShortString& operator=(const ShortString<M>& other) {
        assign(other.view());
        return *this;
    }

    constexpr void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.begin(), length_, chars_.begin());
    }

    // Appends as much of the text as still fits.
    constexpr void append(std::string_view text) {
        std::size_t room = N - length_;
        std::size_t count = std::min(room, text.size());
        std::copy_n(text.begin(), count, chars_.begin() + length_);
        length_ = static_cast<std::uint8_t>(length_ + count);
    }
    constexpr void append(char ch) { append(std::string_view(&ch, 1)); }

    // Inserts ch in front of the character with the 1-based index; index
    // length + 1 appends. Does nothing when the string is full.
    constexpr void insert(std::size_t index, char ch) {
        if (length_ >= N || index < 1 || index > std::size_t(length_) + 1) return;
        for (std::size_t i = length_; i >= index; --i) chars_[i] = chars_[i - 1];
        chars_[index - 1] = ch;
        ++length_;
    }

    // Removes the character with the 1-based index, if there is one.
    constexpr void erase(std::size_t index) {
        if (index < 1 || index > length_) return;
        for (std::size_t i = index; i < length_ && i < N; ++i) chars_[i - 1] = chars_[i];
        --length_;
    }

    constexpr std::size_t length() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    // The character with the 1-based index, as an unsigned byte.
    constexpr std::uint8_t at(std::size_t index) const {
        return static_cast<std::uint8_t>(chars_[index - 1]);
    }
    constexpr std::string_view view() const { return {chars_.data(), length_}; }
    constexpr operator std::string_view() const { return view(); }

private:
    std::uint8_t length_ = 0;
    std::array<char, N> chars_{};
};

constexpr std::strong_ordering compare_bytes(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x <=> y;
    }
    return a.size() <=> b.size();
}

template <std::size_t N, std::size_t M>
constexpr std::strong_ordering operator<=>(const ShortString<N>& a, const ShortString<M>& b) {
    return compare_bytes(a.view(), b.view());
}
template <std::size_t N, std::size_t M>
constexpr bool operator==(const ShortString<N>& a, const ShortString<M>& b) {
    return a.view() == b.view();
}
template <std::size_t N>
constexpr bool operator==(const ShortString<N>& a, std::string_view b) {
    return a.view() == b;
}

}  // namespace kroupel
