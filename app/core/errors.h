#pragma once

#include <stdexcept>
#include <string>

namespace orvane {

// Base of the errors raised by our own code. `what()` is the error's text form.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of the network exchange itself: refused, unreachable, name resolution,
// TLS, a broken or abandoned exchange. Distinct from an HTTP status.
class IoError : public Error {
public:
    enum class Kind {
        refused,
        timedOut,
        nameResolution,
        tls,
        broken,
        aborted,
        other
    };
    IoError(Kind kind, const std::string& message) : Error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// An operation that did not finish within its allowed time.
class TimeoutError : public Error {
public:
    using Error::Error;
};

// A protocol-level refusal by an HTTP peer that is not one of our own services' typed
// errors (the speech service's non-200 answers travel as this, with a message that
// begins "AssemblyAI ").
class HttpError : public Error {
public:
    using Error::Error;
};

// Malformed data: JSON that does not decode, values of the wrong type.
class FormatError : public Error {
public:
    using Error::Error;
};

// A program (a window of our own, a helper of the system) could not be started. Not a
// network failure.
class StartError : public Error {
public:
    using Error::Error;
};

// An operation called in a state that does not allow it.
class StateError : public Error {
public:
    using Error::Error;
};

}  // namespace orvane
