#pragma once

#include <string>

namespace orvane {

// One deployment of the cloud side: its name, Firebase project and Web API key, and the
// addresses of every service the client talks to.
//
// "production" and "test" are the real projects; "local" puts every service on the local
// stand-in cloud on loopback (its address from ORVANE_LOCALCLOUD, "host:port", default
// 127.0.0.1:8765). The keys and hosts of the real projects live in one table in
// environment.cpp, which the build can supply (see app/CMakeLists.txt).
//
// The Firebase emulator variables move one service elsewhere, with the emulators' own path
// layouts, whatever the environment:
//   FIREBASE_AUTH_EMULATOR_HOST     http://HOST/identitytoolkit.googleapis.com/v1/...
//                                   http://HOST/securetoken.googleapis.com/v1/...
//   FIRESTORE_EMULATOR_HOST         http://HOST/v1/projects/...
//   FIREBASE_STORAGE_EMULATOR_HOST  http://HOST/v0/b/...
//   ORVANE_FUNCTIONS_EMULATOR_HOST  http://HOST/PROJECT/europe-west1/NAME
//   ORVANE_SPEECH_HOST              http://HOST/v1/transcribe/live (both speech hosts)
// Addresses are read from the process environment when asked for, not cached.
class Environment {
public:
    // "production", "test" or "local"; any other name raises FormatError with the message
    // "valeur inconnue pour \"environment\" : " followed by the name.
    static Environment named(const std::string& name);

    const std::string& name() const { return m_name; }
    const std::string& projectId() const { return m_projectId; }
    const std::string& apiKey() const { return m_apiKey; }

    // Address of the Cloud Function `name` of this project (region europe-west1).
    std::string function(const std::string& name) const;
    // Name of the project's Storage bucket (set by the build for the real projects).
    std::string storageBucket() const;

    // Base addresses, without a trailing slash; the callers append "/v1/...", "/v0/...".
    std::string identityEndpoint() const;
    std::string tokenEndpoint() const;
    std::string firestoreEndpoint() const;
    std::string storageEndpoint() const;
    // The speech service: its EU synchronous-transcription host and its EU dictation host.
    std::string speechSyncHost() const;
    std::string speechDictationHost() const;
    // The pages the sign-up asks the user to read: the privacy policy and the
    // data-processing agreement (on the local stand-in for the environment "local").
    std::string privacyPolicyAddress() const;
    std::string dataProcessingAgreementAddress() const;

    bool operator==(const Environment& o) const { return m_name == o.m_name; }

private:
    Environment(std::string name, std::string projectId, std::string apiKey, std::string bucket)
        : m_name(std::move(name)),
          m_projectId(std::move(projectId)),
          m_apiKey(std::move(apiKey)),
          m_bucket(std::move(bucket)) {}

    bool isLocal() const { return m_name == "local"; }

    std::string m_name;
    std::string m_projectId;
    std::string m_apiKey;
    std::string m_bucket;
};

// "host:port" of the local stand-in cloud for the environment "local".
std::string localCloudAddress();

}  // namespace orvane
