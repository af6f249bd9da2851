#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/future.h"

namespace orvane {

// The published version of the program, as announced by the manifest version.json.
struct PublishedVersion {
    std::string url;      // https address of the published version
    std::string version;  // its version text
};

// Asks the public manifest whether a newer version than ours is published.
class UpdateCheck {
public:
    // The running version.
    static std::string currentVersion();
    // Address of version.json: the object store's public endpoint, or
    // http://HOST/orvane-desktop/version.json under ORVANE_UPDATE_HOST.
    static std::string latestVersionFile();
    // The published version when it is newer than ours and its address is https;
    // nothing otherwise. Never fails.
    static Future<std::optional<PublishedVersion>> newerVersion();
    static Future<std::optional<PublishedVersion>> newerVersion(std::string manifestAddress);
    // The version a manifest announces when it is newer than this one and its address is
    // an https address; FormatError for a manifest without a version or an address.
    static std::optional<PublishedVersion> fromManifest(const std::string& body);
    // Whether `version` is newer than the running version.
    static bool isNewer(std::string_view version);
    static bool isNewer(std::string_view version, std::string_view than);
};

}  // namespace orvane
