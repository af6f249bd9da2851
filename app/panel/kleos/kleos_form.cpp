/*
 * Converts between the backend's settings object and the form's editable state. read() tolerates
 * missing or wrongly typed entries by keeping a default or skipping them, the small editing
 * methods keep the lists free of new duplicates, and payload() joins that state with the typed
 * texts into the object to send. The private helpers do the type checks, so malformed settings do
 * not throw on access.
 */
#include "panel/kleos/kleos_form.h"

#include <cmath>

namespace orvane {

namespace {

// Null when the settings are not an object or lack the key. An entry that holds JSON null still
// gives a pointer, so callers check the type as well. The pointer refers into `settings` and must
// not outlive it.
const PlainValue* member(const PlainValue& settings, const char* key) {
    if (!settings.is_object()) return nullptr;
    auto it = settings.find(key);
    return it == settings.end() ? nullptr : &*it;
}

// Entries that are not strings are dropped one by one: ["fr", 3, "nl"] gives "fr" and "nl".
QStringList texts(const PlainValue& settings, const char* key) {
    QStringList out;
    const PlainValue* list = member(settings, key);
    if (!list || !list->is_array()) return out;
    for (const auto& entry : *list)
        if (entry.is_string()) out << QString::fromStdString(entry.get<std::string>());
    return out;
}

// A whole number, as the backend sends ids (an integral floating-point value counts).
std::optional<qint64> integer(const PlainValue& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 12.0 gives 12, while 12.5, NaN and infinity give none. The bound lies just below 2^53,
        // up to which a double holds every whole number exactly, and keeps the cast within range.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15) return static_cast<qint64>(d);
    }
    return std::nullopt;
}

// Strings pass unchanged and whole numbers become decimal digits; anything else gives the empty
// string, which members() takes as unusable.
QString idText(const PlainValue& id) {
    if (id.is_string()) return QString::fromStdString(id.get<std::string>());
    if (auto whole = integer(id)) return QString::number(*whole);
    return {};
}

}  // namespace

// The order matters beyond display: payload() sends the ticked languages in it.
const std::vector<std::pair<QString, QString>>& kleosLanguages() {
    static const std::vector<std::pair<QString, QString>> languages{
        {"fr", "Français"}, {"nl", "Nederlands"}, {"en", "English"}, {"de", "Deutsch"},
        {"it", "Italiano"}, {"es", "Español"},    {"sv", "Svenska"}, {"pl", "Polski"}};
    return languages;
}

const std::vector<std::pair<QString, QString>>& kleosCountries() {
    static const std::vector<std::pair<QString, QString>> countries{
        {"BE", "Belgium"},     {"DE", "Germany"}, {"ES", "Spain"},  {"FR", "France"}, {"IT", "Italy"},
        {"NL", "Netherlands"}, {"PL", "Poland"},  {"SE", "Sweden"}, {"WW", "Other"}};
    return countries;
}

QString KleosForm::text(const PlainValue& settings, const char* key) {
    const PlainValue* value = member(settings, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

// A missing entry or one that is not a boolean, such as 1 or "true", counts as false.
bool KleosForm::flag(const PlainValue& settings, const char* key) {
    const PlainValue* value = member(settings, key);
    return value && value->is_boolean() && value->get<bool>();
}

std::vector<ChoiceSheet::Option> KleosForm::members(const PlainValue& settings) {
    std::vector<ChoiceSheet::Option> out;
    const PlainValue* list = member(settings, "office_members");
    if (!list || !list->is_array()) return out;
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        auto id = entry.find("id");
        if (id == entry.end()) continue;
        const QString key = idText(*id);
        // An entry without a usable id could not be told apart from "Not chosen".
        if (key.isEmpty()) continue;
        auto display = entry.find("display");
        QString label = display != entry.end() && display->is_string()
                            ? QString::fromStdString(display->get<std::string>())
                            : QString();
        // {"id": 7} without a display name is listed as "7", so each option has a visible label.
        out.push_back({key, label.isEmpty() ? key : label});
    }
    return out;
}

KleosForm KleosForm::read(const PlainValue& settings) {
    KleosForm form;
    if (const QString country = text(settings, "country_code"); !country.isEmpty()) form.country = country;
    // An id that is not a whole number leaves no member chosen.
    if (const PlainValue* id = member(settings, "office_member_id")) form.memberId = integer(*id);
    if (const QString language = text(settings, "command_language"); !language.isEmpty())
        form.commandLanguage = language;
    form.dictationLanguages = texts(settings, "dictation_languages");
    form.addresses = texts(settings, "notification_emails");
    // The stored flag counts only once the settings are marked as configured; before that the form
    // starts enabled.
    form.enabled = flag(settings, "configured") ? flag(settings, "enabled") : true;
    return form;
}

PlainValue KleosForm::payload(const Texts& t) const {
    PlainValue languages = PlainValue::array();
    // Walks the offered languages, not the ticks: ticking "de" and then "fr" sends ["fr", "de"],
    // and a stored code that is not offered is left out.
    for (const auto& [code, name] : kleosLanguages())
        if (dictationLanguages.contains(code)) languages.push_back(code.toStdString());
    PlainValue addressList = PlainValue::array();
    for (const QString& address : addresses) addressList.push_back(address.toStdString());
    PlainValue data = PlainValue::object();
    data["kleos_client_id"] = t.clientId.trimmed().toStdString();
    data["kleos_client_secret"] = t.clientSecret.trimmed().toStdString();
    data["username"] = t.userName.trimmed().toStdString();
    // Unlike the texts around it the password is not trimmed, since a space can be part of it.
    data["password"] = t.password.toStdString();
    data["lawfirm_name"] = t.lawFirm.trimmed().toStdString();
    data["country_code"] = country.toStdString();
    data["notification_emails"] = std::move(addressList);
    // With no member chosen the key is still sent, as an explicit null; the command language
    // follows the same rule.
    data["office_member_id"] = memberId ? PlainValue(*memberId) : PlainValue(nullptr);
    data["command_language"] = commandLanguage ? PlainValue(commandLanguage->toStdString()) : PlainValue(nullptr);
    data["dictation_languages"] = std::move(languages);
    data["enabled"] = enabled;
    return data;
}

// Toggles a code. removeAll also clears repeats that came with the settings, so one tick is enough
// to switch a language off.
void KleosForm::tick(const QString& code) {
    if (dictationLanguages.contains(code))
        dictationLanguages.removeAll(code);
    else
        dictationLanguages << code;
}

// Returns whether the list changed. Spaces around the text are removed before the comparison,
// which is case-sensitive; blank input and an address already listed are refused.
bool KleosForm::addAddress(const QString& typed) {
    const QString address = typed.trimmed();
    if (address.isEmpty() || addresses.contains(address)) return false;
    addresses << address;
    return true;
}

void KleosForm::removeAddress(const QString& address) { addresses.removeAll(address); }

// Takes an option's key: "12" selects member 12, while the empty key, like any text that is not a
// whole number, clears the choice.
void KleosForm::chooseMember(const QString& key) {
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    memberId = ok ? std::optional<qint64>(id) : std::nullopt;
}

// The reverse of chooseMember(): the empty string stands for no member.
QString KleosForm::memberKey() const { return memberId ? QString::number(*memberId) : QString(); }

}  // namespace orvane
