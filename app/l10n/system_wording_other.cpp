/*
 * Answers for builds other than Windows, so AppLocalizations picks the neutral wording.
 */
#include "l10n/system_wording.h"

namespace orvane {

bool systemIsWindows() { return false; }

}  // namespace orvane
