#pragma once

#include "l10n/app_localizations.h"

namespace orvane {

// The Dutch texts ("nl").
const AppLocalizations& appLocalizationsNl();

}  // namespace orvane
