#include "cloud/environment.h"

#include <cstdlib>

#include "config/config_error.h"
#include "core/errors.h"

// The Web API keys of the two real projects are not part of the sources: the build supplies
// them (cmake -DORVANE_PRODUCTION_API_KEY=... -DORVANE_TEST_API_KEY=...).
#ifndef ORVANE_PRODUCTION_API_KEY
#define ORVANE_PRODUCTION_API_KEY ""
#endif
#ifndef ORVANE_TEST_API_KEY
#define ORVANE_TEST_API_KEY ""
#endif
// Their Storage buckets, likewise (cmake -DORVANE_PRODUCTION_BUCKET=... -DORVANE_TEST_BUCKET=...).
#ifndef ORVANE_PRODUCTION_BUCKET
#define ORVANE_PRODUCTION_BUCKET "calverin.appspot.com"
#endif
#ifndef ORVANE_TEST_BUCKET
#define ORVANE_TEST_BUCKET "orvane-test.appspot.com"
#endif

namespace orvane {

namespace {

// The one table of the real deployments: project ids, keys and service hosts.
struct Deployment {
    const char* name;
    const char* projectId;
    const char* apiKey;
    const char* bucket;
};

// `named` searches this table by name, so the order of the rows does not matter. The name "local"
// is also what `isLocal` tests: renaming that row would send its requests to the public hosts.
constexpr Deployment kDeployments[] = {
    {"production", "calverin", ORVANE_PRODUCTION_API_KEY, ORVANE_PRODUCTION_BUCKET},
    {"test", "orvane-test", ORVANE_TEST_API_KEY, ORVANE_TEST_BUCKET},
    {"local", "orvane-local", "local-stand-in-web-api-key", "orvane-local.appspot.com"},
};

// The hosts carry no trailing slash, because callers append paths that begin with one.
constexpr const char* kIdentityHost = "https://identitytoolkit.googleapis.com";
constexpr const char* kTokenHost = "https://securetoken.googleapis.com";
constexpr const char* kFirestoreHost = "https://firestore.googleapis.com";
constexpr const char* kStorageHost = "https://firebasestorage.googleapis.com";
constexpr const char* kFunctionsRegion = "europe-west1";
constexpr const char* kSpeechSyncHost = "https://api.eu.assemblyai.com";
constexpr const char* kSpeechDictationHost = "https://dictation.eu.assemblyai.com";
constexpr const char* kLocalCloudDefault = "127.0.0.1:8765";
// The legal pages of the real deployments, on the product's web site.
constexpr const char* kPrivacyPolicyAddress = "https://calverin.com/privacy-policy";
constexpr const char* kAgreementAddress = "https://calverin.com/dpa";

// An endpoint variable's value as a base address: "host:port" gets the http scheme.
std::string overrideBase(const char* variable) {
    // An unset variable and an empty one both mean no override, which the callers recognise by the
    // empty result.
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    std::string v = value;
    while (!v.empty() && v.back() == '/') v.pop_back();
    if (v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0) return v;
    return "http://" + v;
}

}  // namespace

// The variable's value is returned as it stands, with no slash or scheme removed, so it has to be
// a bare "host:port".
std::string localCloudAddress() {
    const char* value = std::getenv("ORVANE_LOCALCLOUD");
    return value && *value ? std::string(value) : std::string(kLocalCloudDefault);
}

// The match is exact, including case: "test" is found, "Test" raises the error.
Environment Environment::named(const std::string& name) {
    for (const auto& d : kDeployments)
        if (name == d.name) return Environment(d.name, d.projectId, d.apiKey, d.bucket);
    throw ConfigError({ConfigError::Problem::unknownEnvironment, "environment", {}, name},
                      "valeur inconnue pour \"environment\" : " + name);
}

std::string Environment::function(const std::string& name) const {
    auto base = overrideBase("ORVANE_FUNCTIONS_EMULATOR_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    if (!base.empty()) return base + "/" + m_projectId + "/" + kFunctionsRegion + "/" + name;
    return std::string("https://") + kFunctionsRegion + "-" + m_projectId + ".cloudfunctions.net/" + name;
}

std::string Environment::storageBucket() const { return m_bucket; }

std::string Environment::identityEndpoint() const {
    auto base = overrideBase("FIREBASE_AUTH_EMULATOR_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    // One emulator address serves both sign-in and token requests, so the name of the public host
    // becomes the first path segment to tell them apart. The public address needs no such prefix.
    return base.empty() ? kIdentityHost : base + "/identitytoolkit.googleapis.com";
}

std::string Environment::tokenEndpoint() const {
    auto base = overrideBase("FIREBASE_AUTH_EMULATOR_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    return base.empty() ? kTokenHost : base + "/securetoken.googleapis.com";
}

std::string Environment::firestoreEndpoint() const {
    auto base = overrideBase("FIRESTORE_EMULATOR_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    // No service name is added here: the callers' "/v1/projects/..." follows the base directly, on
    // the public host and on a replacement alike.
    return base.empty() ? kFirestoreHost : base;
}

std::string Environment::storageEndpoint() const {
    auto base = overrideBase("FIREBASE_STORAGE_EMULATOR_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    return base.empty() ? kStorageHost : base;
}

std::string Environment::speechSyncHost() const {
    auto base = overrideBase("ORVANE_SPEECH_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    return base.empty() ? kSpeechSyncHost : base;
}

// Reads the same variable as `speechSyncHost`, so an override moves both speech services to one
// address; without it each has its own public host.
std::string Environment::speechDictationHost() const {
    auto base = overrideBase("ORVANE_SPEECH_HOST");
    if (base.empty() && isLocal()) base = "http://" + localCloudAddress();
    return base.empty() ? kSpeechDictationHost : base;
}

std::string Environment::privacyPolicyAddress() const {
    return isLocal() ? "http://" + localCloudAddress() + "/legal/privacy" : kPrivacyPolicyAddress;
}

std::string Environment::dataProcessingAgreementAddress() const {
    return isLocal() ? "http://" + localCloudAddress() + "/legal/dpa" : kAgreementAddress;
}

}  // namespace orvane
