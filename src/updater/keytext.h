#pragma once

// The form a public key text must have before the updater verifies anything
// with it: the key stream of exactly two key records in hex, nothing before,
// between or after them, each with the public parts alone and its numbers
// written in as many bytes as they need. Checked at compile time for the
// built-in key and at run time for every key text, because a key that
// decodes loosely (a stray character ending the decoding early, the rest
// filled with zeros) can have the exponent 1, under which every file
// "verifies"; and a key text has one spelling only, so that a text that
// differs from the published one is never the same key.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace keytext {

enum class Fault {
    None,
    NotHex,          // a character that is no hex digit, or an odd count of them
    BadHeader,       // a record does not begin with "N", line feed, "LockBox3"
    BadVersion,      // a record's format version is not 1
    UnknownParts,    // flags beyond modulus, exponents and CRT values
    NotPublic,       // a record without both the modulus and the public exponent
    Truncated,       // the text ends inside a record, or before the second one
    TrailingBytes,   // bytes after the second record
    ModulusTooShort, // a modulus of fewer than 1024 bits
    BadExponent,     // a public exponent that is even or below 3
    ZeroPadded,      // a modulus or public exponent with zero bytes above its highest
    PrivateParts,    // a record of a key text that carries a private exponent or CRT values
};

// Whether a key stream may carry private parts: a key file may, a key text
// (the public key) may not.
enum class Parts { PublicOnly, PrivateAllowed };

constexpr int kMinModulusBits = 1024;

constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Checks a key stream given as `size` bytes read through byteAt(i).
template <typename ByteAt>
constexpr Fault checkStream(std::size_t size, ByteAt byteAt, Parts parts = Parts::PrivateAllowed)
{
    constexpr std::string_view header = "N\nLockBox3";
    std::size_t pos = 0;
    auto uint32 = [&](std::uint32_t &v) {
        if (size - pos < 4)
            return false;
        v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | byteAt(pos + std::size_t(i));
        pos += 4;
        return true;
    };
    for (int record = 0; record < 2; ++record) {
        if (size - pos < header.size())
            return Fault::Truncated;
        for (std::size_t i = 0; i < header.size(); ++i)
            if (byteAt(pos + i) != std::uint8_t(header[i]))
                return Fault::BadHeader;
        pos += header.size();
        std::uint32_t version = 0;
        if (!uint32(version))
            return Fault::Truncated;
        if (version != 1)
            return Fault::BadVersion;
        if (pos >= size)
            return Fault::Truncated;
        const std::uint8_t flags = byteAt(pos++);
        if (flags & ~0x0F)
            return Fault::UnknownParts;
        if ((flags & 0x03) != 0x03)
            return Fault::NotPublic;
        if (parts == Parts::PublicOnly && (flags & 0x0C))
            return Fault::PrivateParts;
        // modulus, public exponent, then the private exponent and the five
        // CRT values where the flags name them
        const int numbers = 2 + ((flags & 0x04) ? 1 : 0) + ((flags & 0x08) ? 5 : 0);
        for (int i = 0; i < numbers; ++i) {
            std::uint32_t len = 0;
            if (!uint32(len) || len > size - pos)
                return Fault::Truncated;
            // the number's significant bytes (it is stored least significant first)
            std::size_t top = len;
            while (top > 0 && byteAt(pos + top - 1) == 0)
                --top;
            if (i < 2 && top != 0 && top != len)
                return Fault::ZeroPadded;
            if (i == 0) {
                int bits = 0;
                if (top > 0)
                    for (std::uint8_t b = byteAt(pos + top - 1); b; b >>= 1)
                        ++bits;
                if (top == 0 || (top - 1) * 8 + std::size_t(bits) < std::size_t(kMinModulusBits))
                    return Fault::ModulusTooShort;
            } else if (i == 1) {
                const bool odd = top > 0 && (byteAt(pos) & 1);
                const bool atLeast3 = top > 1 || (top == 1 && byteAt(pos) >= 3);
                if (!odd || !atLeast3)
                    return Fault::BadExponent;
            }
            pos += len;
        }
    }
    return pos == size ? Fault::None : Fault::TrailingBytes;
}

// Checks a key text: hex digits in either case, two per byte, public parts only.
constexpr Fault check(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return Fault::NotHex;
    for (const char c : hex)
        if (hexDigit(c) < 0)
            return Fault::NotHex;
    return checkStream(
        hex.size() / 2,
        [hex](std::size_t i) { return std::uint8_t(hexDigit(hex[2 * i]) << 4 | hexDigit(hex[2 * i + 1])); },
        Parts::PublicOnly);
}

} // namespace keytext
