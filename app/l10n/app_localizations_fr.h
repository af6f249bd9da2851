#pragma once

#include "l10n/app_localizations.h"

namespace orvane {

// The French texts ("fr").
const AppLocalizations& appLocalizationsFr();

}  // namespace orvane
