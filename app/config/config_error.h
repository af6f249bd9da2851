#pragma once

#include <string>

#include "core/errors.h"

namespace orvane {

// config.json cannot be used. The problem and its key say what is wrong, for the user's
// text (errorText); what() is the French account of it that the journal keeps, with the
// decoder's own detail.
class ConfigError : public FormatError {
public:
    enum class Problem {
        notUtf8,
        notJson,    // at line(), column()
        notObject,  // the top level is not a JSON object
        wrongType,  // key() does not hold expected()
        missing,    // key() is required inside its object
        notAddress,
        unknownShortcutKey,  // a shortcut names a key that does not exist: value()
        unknownEnvironment   // value() names no environment
    };
    enum class Expected {
        text,
        trueOrFalse,
        textList,
        object
    };

    struct Details {
        Problem problem;
        std::string key = {};
        Expected expected = Expected::text;
        std::string value = {};
        int line = 0;
        int column = 0;
    };

    ConfigError(Details details, const std::string& french) : FormatError(french), m_details(std::move(details)) {}

    Problem problem() const { return m_details.problem; }
    const std::string& key() const { return m_details.key; }
    Expected expected() const { return m_details.expected; }
    const std::string& value() const { return m_details.value; }
    int line() const { return m_details.line; }
    int column() const { return m_details.column; }

private:
    Details m_details;
};

}  // namespace orvane
