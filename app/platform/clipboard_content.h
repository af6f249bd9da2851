#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// Everything a clipboard held at one moment, format by format, as the bytes its owner gave:
// what is put back after a paste so that the user's copied picture, rich text or files
// survive it. Only meaningful to the clipboard implementation that read it.
struct ClipboardContent {
    struct Format {
        // X11: the target's atom name ("UTF8_STRING", "image/png", ...). Windows: the
        // registered format's name, "" for the predefined formats.
        std::string name;
        // Windows: the format number. X11: unused.
        std::uint32_t id = 0;
        // X11: the type atom's name of the data and its item size in bits (8, 16 or 32).
        std::string type;
        std::uint8_t unitBits = 8;
        std::string data;

        friend bool operator==(const Format&, const Format&) = default;
    };

    std::vector<Format> formats;

    bool empty() const { return formats.empty(); }
    friend bool operator==(const ClipboardContent&, const ClipboardContent&) = default;
};

}  // namespace orvane
