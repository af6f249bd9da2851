#include "pill/failure.h"

#include "cloud/account_exception.h"
#include "cloud/backend_exception.h"
#include "core/errors.h"
#include "l10n/l10n.h"
#include "speech/speech_refusal.h"

namespace orvane {

Failure::Failure(std::exception_ptr error) : m_error(std::move(error)) {
    // The pointer must not be null, as rethrowing a null one is undefined. The empty SpeechRefusal
    // handler stands before HttpError so that such a refusal leaves the network flag false.
    try {
        std::rethrow_exception(m_error);
    } catch (const IoError&) {
        m_network = true;
    } catch (const TimeoutError&) {
        m_network = true;
    } catch (const SpeechRefusal&) {
    } catch (const HttpError&) {
        m_network = true;
    } catch (const AccountException& e) {
        m_network = e.kind() == AccountError::offline;
    } catch (const BackendException& e) {
        m_unauthorised = e.code() == 401;
    } catch (...) {
    }
}

std::string Failure::journalText() const {
    try {
        std::rethrow_exception(m_error);
    } catch (const BackendException& e) {
        return std::to_string(e.code()) + " " + e.message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

QString Failure::userText() const {
    try {
        std::rethrow_exception(m_error);
    } catch (const BackendException& e) {
        return errorText(e);
    } catch (const AccountException& e) {
        return errorText(e);
    } catch (const std::exception& e) {
        return orvane::tr().msgError(errorText(e));
    } catch (...) {
        return orvane::tr().msgError(orvane::tr().errorUnexpected(QStringLiteral("?")));
    }
}

QString Failure::reason() const {
    try {
        std::rethrow_exception(m_error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return orvane::tr().errorUnexpected(QStringLiteral("?"));
    }
}

}  // namespace orvane
