/*
 * Builds a Recording from a document whose fields are already plain values. A missing or mistyped
 * field leaves the member at its default and does not throw, so one odd document does not make
 * Backend::recentRecordings fail as a whole.
 */
#include "cloud/recording.h"

#include <QString>
#include <cmath>

namespace orvane {

Recording Recording::fromDocument(const std::string& documentName, const nlohmann::ordered_json& fields) {
    Recording r;
    auto slash = documentName.rfind('/');
    // ".../Recording/x7" gives "x7"; a name without a slash is kept whole.
    r.identifier = slash == std::string::npos ? documentName : documentName.substr(slash + 1);
    auto text = [&fields](const char* key) {
        auto it = fields.find(key);
        return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    r.name = text("recordingName");
    r.fileName = text("fileName");
    auto created = text("created_at");
    if (!created.empty()) {
        auto when = QDateTime::fromString(QString::fromStdString(created), Qt::ISODateWithMs);
        if (when.isValid()) r.created = when.toLocalTime();
    }
    // Halves round away from zero, so 1500.5 becomes 1501.
    if (auto d = fields.find("duration_ms"); d != fields.end() && d->is_number())
        r.durationMs = static_cast<std::int64_t>(std::llround(d->get<double>()));
    // Compared as a double, so 3 and 3.0 both count as transcribed.
    if (auto s = fields.find("transcription_status"); s != fields.end() && s->is_number())
        r.transcribed = s->get<double>() == 3.0;
    return r;
}

}  // namespace orvane
