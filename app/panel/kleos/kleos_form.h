#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "cloud/backend.h"
#include "panel/shell/choice_sheet.h"

namespace orvane {

// What the Kleos page edits besides its five text fields, and how it is read from the
// backend's Kleos settings and sent back. Reading never fails: a member that is missing or
// of another type than expected takes its default.
struct KleosForm {
    // The five text fields as typed.
    struct Texts {
        QString clientId;
        QString clientSecret;
        QString userName;
        QString password;
        QString lawFirm;
    };

    QString country = QStringLiteral("BE");
    std::optional<qint64> memberId;
    std::optional<QString> commandLanguage;
    QStringList dictationLanguages;  // in the order they were ticked
    QStringList addresses;
    bool enabled = true;

    static KleosForm read(const PlainValue& settings);
    // The map the backend saves, its members in the order it expects.
    PlainValue payload(const Texts& texts) const;

    // Ticks `code`, or unticks it when it is ticked.
    void tick(const QString& code);
    // Adds `typed` without surrounding white space; false (and nothing changes) when that is
    // empty or already listed.
    bool addAddress(const QString& typed);
    // Removes every entry equal to `address`.
    void removeAddress(const QString& address);
    // The member of a chosen key: none for the empty key or a key that is not an integer.
    void chooseMember(const QString& key);
    QString memberKey() const;

    // A text member of the settings; empty when missing or not text.
    static QString text(const PlainValue& settings, const char* key);
    // A true/false member of the settings; false when missing or not true/false.
    static bool flag(const PlainValue& settings, const char* key);
    // The office members offered as "Member", in the backend's order; empty when there are
    // none (the member line then waits for a save).
    static std::vector<ChoiceSheet::Option> members(const PlainValue& settings);
};

// The languages of the page (code, name; the names are the same in every interface
// language): French, Dutch, English, German, Italian, Spanish, Swedish, Polish.
const std::vector<std::pair<QString, QString>>& kleosLanguages();
// The countries of a firm's Kleos account (code, name), each shown as "Name (CODE)".
const std::vector<std::pair<QString, QString>>& kleosCountries();

}  // namespace orvane
