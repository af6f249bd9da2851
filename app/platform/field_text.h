#pragma once

#include <optional>
#include <string>

namespace orvane {

// What a text field holds around its caret, as the accessibility layer reads it: enough to
// tell afterwards whether a text put there arrived. Plain data, compared whole.
struct FieldText {
    // UTF-8: the text that ends at the caret, up to `window` characters of it; where the
    // caret cannot be told, the field's whole text (its last `wholeLimit` characters).
    std::string nearCaret;
    // The caret's offset in characters (UTF-16 units on Windows); none when it cannot be told.
    std::optional<long> caret;
    // The number of characters in the field; none when it cannot be told.
    std::optional<long> length;

    static constexpr long window = 400;
    static constexpr long wholeLimit = 20000;

    friend bool operator==(const FieldText&, const FieldText&) = default;
};

}  // namespace orvane
