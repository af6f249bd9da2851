/*
 * Finds out whether a published version is newer than the running one. newerVersion() takes the
 * address from latestVersionFile(), downloads the manifest and hands the body of a 200 answer to
 * fromManifest(), which checks the announced address and compares versions through isNewer().
 * Nothing is kept between calls.
 */
#include "cloud/update_check.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdlib>

#include "cloud/json_fields.h"
#include "net/http_client.h"

namespace orvane {

namespace {

constexpr const char* kManifestAddress = "https://storage.googleapis.com/orvane-desktop/version.json";

// Splits a version into its dotted numbers, leaving out what follows a plus sign: "1.4.0+7" gives
// 1, 4, 0. A piece that does not read as a whole number counts as 0, so odd text raises no error
// here.
std::vector<long long> numbers(std::string_view version) {
    auto text = QString::fromUtf8(version.data(), static_cast<qsizetype>(version.size()));
    auto plus = text.indexOf('+');
    if (plus >= 0) text.truncate(plus);
    std::vector<long long> out;
    for (const auto& piece : text.split('.')) {
        bool ok = false;
        auto n = piece.toLongLong(&ok, 10);
        out.push_back(ok ? n : 0);
    }
    return out;
}

}  // namespace

std::string UpdateCheck::currentVersion() { return ORVANE_VERSION; }

std::string UpdateCheck::latestVersionFile() {
    const char* host = std::getenv("ORVANE_UPDATE_HOST");
    if (host && *host) return std::string("http://") + host + "/orvane-desktop/version.json";
    return kManifestAddress;
}

bool UpdateCheck::isNewer(std::string_view version, std::string_view than) {
    auto a = numbers(version), b = numbers(than);
    // The shorter list is padded with zeros and the first difference decides: "1.10" beats "1.9.3"
    // because 10 > 9, while "1.2" and "1.2.0" are equal, hence not newer.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        auto x = i < a.size() ? a[i] : 0;
        auto y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

bool UpdateCheck::isNewer(std::string_view version) { return isNewer(version, ORVANE_VERSION); }

Future<std::optional<PublishedVersion>> UpdateCheck::newerVersion() { return newerVersion(latestVersionFile()); }

std::optional<PublishedVersion> UpdateCheck::fromManifest(const std::string& body) {
    auto manifest = parseObject(body, "version.json");
    auto version = requireString(manifest, "version");
    auto url = requireString(manifest, "url");
    QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (address.isValid() && address.scheme() == "https" && !address.host().isEmpty() && isNewer(version))
        return PublishedVersion{url, version};
    return std::nullopt;
}

Future<std::optional<PublishedVersion>> UpdateCheck::newerVersion(std::string manifestAddress) {
    // Its own client, closed at once whatever happens: nothing of the check outlives it.
    auto http = std::make_shared<HttpClient>();
    // A failed download, another status and a malformed manifest all end as this empty result.
    std::optional<PublishedVersion> result;
    try {
        auto response = co_await http->get(manifestAddress);
        if (response.status == 200) result = fromManifest(response.body);
    } catch (...) {
        result.reset();
    }
    http->reset();
    co_return result;
}

}  // namespace orvane
