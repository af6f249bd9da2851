#pragma once

#include "l10n/app_localizations.h"

namespace orvane {

// The German texts ("de").
const AppLocalizations& appLocalizationsDe();

}  // namespace orvane
