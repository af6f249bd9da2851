#pragma once

#include <string>

namespace orvane {

// Makes the toolkit speak `language` ("de", "en", "fr" or "nl"): the default locale, and
// Qt's own translations (the Undo/Cut/Copy/Paste menu of a text field, standard dialog
// buttons) in place of the previous ones. Installing them sends every window a
// QEvent::LanguageChange, so open screens change without a restart. Does nothing before
// the application object exists. Qt's files are looked for in the program's own
// "translations" folder first (the Windows program carries them there), then in Qt's.
void useToolkitLanguage(const std::string& language);

}  // namespace orvane
