#pragma once

// The built-in visual styles as data: one table of named colours per style.
// Colours are written as RGB hex numbers (0xRRGGBB).

namespace platform::styletable {

struct Entry {
    const char *name;
    unsigned rgb;
};

struct Style {
    const char *name;
    bool system; // the platform's unstyled look
    bool dark;
    const Entry *entries;
    int count;
};

const Style *styles();
int styleCount();

} // namespace platform::styletable
