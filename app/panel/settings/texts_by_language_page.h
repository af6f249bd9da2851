#pragma once

#include <QMetaType>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "l10n/app_localizations.h"
#include "panel/shell/page.h"

class QPlainTextEdit;

namespace orvane {

// One text per dictation language, in the order of the dictation languages.
using LanguageTexts = std::vector<std::pair<std::string, QString>>;

// Edits one free text per dictation language (French, Dutch, German, English), such as the
// closing formulas or the dictionaries. "Done" closes the page with the four texts, trimmed,
// as a LanguageTexts; the back button closes it with none. Texts of other languages given
// to it are neither shown nor returned.
class TextsByLanguagePage : public Page {
    Q_OBJECT
public:
    // The page's wording, read again after a change of language.
    using Text = QString (AppLocalizations::*)() const;

    TextsByLanguagePage(const std::map<std::string, QString>& texts, Text title, Text explanation, Text emptyHint,
                        QWidget* parent = nullptr);

    // What "Done" returns now.
    LanguageTexts texts() const;
    // The field of a language ("fr", "nl", "de", "en").
    QPlainTextEdit* field(const std::string& code) const;
    QWidget* doneButton() const { return m_done; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void _retranslate();
    void _fit(QPlainTextEdit* field);

    Text m_title, m_explanation, m_emptyHint;
    std::vector<std::pair<std::string, QPlainTextEdit*>> m_fields;
    std::vector<std::pair<std::string, QWidget*>> m_headers;
    QWidget* m_explanationLabel;
    QWidget* m_done;
};

}  // namespace orvane

Q_DECLARE_METATYPE(orvane::LanguageTexts)
