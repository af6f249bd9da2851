#pragma once

#include <string>

#include "core/errors.h"

namespace orvane {

// A refusal by one of our cloud services: the HTTP status (or 404 for a recording without
// audio) and the message. Text form: "BackendException: <code> <message>".
class BackendException : public Error {
public:
    BackendException(int code, std::string message)
        : Error("BackendException: " + std::to_string(code) + " " + message),
          m_code(code),
          m_message(std::move(message)) {}
    int code() const { return m_code; }
    const std::string& message() const { return m_message; }

private:
    int m_code;
    std::string m_message;
};

}  // namespace orvane
