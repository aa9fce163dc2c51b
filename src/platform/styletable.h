#pragma once

// The built-in visual styles as data: one table of named colours per style.
// Colours are written as RGB hex numbers (0xRRGGBB).

namespace platform::styletable {

struct Entry {
    const char *name;
    unsigned rgb;
};

// The look of radio and check indicators: their rim, their inside and the
// checked mark. Each is chosen to stand out from the dialog and panel
// colours behind it (a contrast of at least 3 : 1), also in the dark styles.
struct Indicator {
    unsigned rim;
    unsigned fill;
    unsigned mark;
};

struct Style {
    const char *name;
    bool system; // the unstyled Windows look
    bool dark;
    const Entry *entries;
    int count;
    Indicator indicator;
};

const Style *styles();
int styleCount();

} // namespace platform::styletable
