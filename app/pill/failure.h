#pragma once

#include <QString>
#include <exception>
#include <string>

namespace orvane {

// A failure met by the pill, classified once by the exception's type: whether the network
// is to blame, whether the session ended, and its texts for the journal and for the user.
class Failure {
public:
    explicit Failure(std::exception_ptr error);

    // The connection is suspected: a failed exchange (IoError), a time-out, an HTTP peer's
    // refusal other than the speech service's own, an account that could not connect.
    bool network() const { return m_network; }
    // The backend refused the session (401): the user is signed out.
    bool unauthorised() const { return m_unauthorised; }

    // For journal.txt: the backend's status and message, else the error's own text.
    std::string journalText() const;
    // The message of the pill's error phase, in the current language: the text of an
    // account or backend error, else "Error: " and the error's user text.
    QString userText() const;
    // The reason inside a sentence ("Could not start: <reason>"): the user text of the
    // error (errorText), in the current language.
    QString reason() const;

private:
    std::exception_ptr m_error;
    bool m_network = false;
    bool m_unauthorised = false;
};

}  // namespace orvane
