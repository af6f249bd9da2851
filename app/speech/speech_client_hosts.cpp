// The speech service's host follows the configured environment (and ORVANE_SPEECH_HOST,
// which moves both hosts); kept apart so that the client itself does not need the cloud
// environment table.

#include "cloud/environment.h"
#include "speech/speech_client.h"

namespace orvane {

namespace {

std::string hostFor(const AppConfig& config) {
    const auto environment = Environment::named(config.environment());
    return config.engine() == "dictation" ? environment.speechDictationHost() : environment.speechSyncHost();
}

}  // namespace

SpeechClient::SpeechClient(AppConfig config, TokenSource speechToken)
    : SpeechClient(config, std::move(speechToken), hostFor(config)) {}

}  // namespace orvane
