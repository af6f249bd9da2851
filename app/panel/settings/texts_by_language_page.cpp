/*
 * Lets the user edit one text per dictation language and ends with all of them as the page's
 * result. The constructor builds a header and a field for each language and fills in the given
 * texts, then leaves the wording to `_retranslate` and the heights to `_fit`. After that each edit
 * refits its own field, and a language change sets the wording again without touching what was
 * typed. Nothing is handed over before the button is clicked: `texts()` then reads the fields as
 * they stand.
 */
#include "panel/settings/texts_by_language_page.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cmath>

#include "l10n/l10n.h"
#include "panel/shell/card.h"
#include "panel/shell/dictation_languages.h"
#include "panel/shell/footer.h"
#include "panel/shell/header.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr int fewestLines = 3;
constexpr int mostLines = 6;
constexpr int fieldPadding = 8;

}  // namespace

// The wordings come as pointers to members of AppLocalizations, not as strings, so that
// `_retranslate` can fetch them again in a new language. A code in `texts` that is not among the
// dictation languages gets no field and is therefore absent from the result.
TextsByLanguagePage::TextsByLanguagePage(const std::map<std::string, QString>& texts, Text title, Text explanation,
                                         Text emptyHint, QWidget* parent)
    : Page((orvane::tr().*title)(), orvane::tr().backToSettings(), parent),
      m_title(title),
      m_explanation(explanation),
      m_emptyHint(emptyHint) {
    auto* done = new QPushButton;
    done->setObjectName("done");
    done->setFont(palette::font(16, true));
    done->setCursor(Qt::PointingHandCursor);
    done->setFlat(true);
    done->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    done->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }"
                                       "QPushButton:pressed { color: %2; }")
                            .arg(palette::link.name(), palette::link.darker(130).name()));
    // `this->` is needed: the constructor's parameter `texts` hides the method of that name.
    connect(done, &QPushButton::clicked, this, [this] { finish(QVariant::fromValue(this->texts())); });
    addAction(done);
    m_done = done;

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                              .arg(palette::windowGrey.name()));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 4, 16, 24);
    layout->setSpacing(0);
    auto* explanationLabel = new Footer(QString());
    explanationLabel->setContentsMargins(16, 6, 16, 4);
    layout->addWidget(explanationLabel);
    m_explanationLabel = explanationLabel;

    for (const ChoiceSheet::Option& language : dictationLanguages()) {
        const std::string code = language.key.toStdString();
        auto* header = new Header(language.label);
        layout->addWidget(header);
        m_headers.emplace_back(code, header);
        auto* card = new Card(Card::formIndent);
        auto* field = new QPlainTextEdit;
        field->setObjectName(language.key);
        field->setFont(palette::font(15));
        field->setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next field instead of typing a tab character.
        field->setTabChangesFocus(true);
        field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        field->document()->setDocumentMargin(fieldPadding);
        // Filled before textChanged is connected, so the first fit is left to the loop at the end
        // of the constructor.
        const auto given = texts.find(code);
        if (given != texts.end()) field->setPlainText(given->second);
        connect(field, &QPlainTextEdit::textChanged, this, [this, field] { _fit(field); });
        card->add(field);
        layout->addWidget(card);
        m_fields.emplace_back(code, field);
    }
    layout->addStretch(1);
    scroll->setWidget(content);
    body()->addWidget(scroll);
    _retranslate();
    for (const auto& [code, field] : m_fields) _fit(field);
}

// Keeps the order of the dictation languages. A field left empty or holding only blanks is still
// listed, with an empty text.
LanguageTexts TextsByLanguagePage::texts() const {
    LanguageTexts result;
    for (const auto& [code, field] : m_fields) result.emplace_back(code, field->toPlainText().trimmed());
    return result;
}

QPlainTextEdit* TextsByLanguagePage::field(const std::string& code) const {
    for (const auto& [c, field] : m_fields)
        if (c == code) return field;
    return nullptr;
}

// With a line spacing of 18.4, four lines give ceil(73.6) = 74, plus 16 for the margin above and
// below, plus 4: 94 pixels. An empty field counts one line and is raised to three.
void TextsByLanguagePage::_fit(QPlainTextEdit* field) {
    // Between 3 and 6 lines of the text as it wraps; longer text scrolls inside the field.
    const QFontMetricsF metrics(field->font());
    int lines = 0;
    // A block not laid out yet reports no lines, so each counts as at least one.
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, fewestLines, mostLines);
    const int height = static_cast<int>(std::ceil(lines * metrics.lineSpacing())) + 2 * fieldPadding + 4;
    field->setFixedHeight(height);
}

void TextsByLanguagePage::_retranslate() {
    const AppLocalizations& t = orvane::tr();
    setTitles((t.*m_title)(), t.backToSettings());
    auto* done = static_cast<QPushButton*>(m_done);
    // Set before the width is measured, which is taken from the button's new text.
    done->setText(t.textsDone());
    // A text button: in a narrow header it needs no more than its text.
    done->setMinimumWidth(QFontMetrics(done->font()).horizontalAdvance(done->text()) + 8);
    static_cast<Footer*>(m_explanationLabel)->setText((t.*m_explanation)());
    for (const auto& [code, field] : m_fields) {
        field->setPlaceholderText((t.*m_emptyHint)());
        // Read as "Closing formula, French": what the field holds and for which language.
        field->setAccessibleName((t.*m_title)() + QStringLiteral(", ") +
                                 dictationLanguageName(QString::fromStdString(code)));
    }
    for (const auto& [code, header] : m_headers)
        static_cast<Header*>(header)->setText(dictationLanguageName(QString::fromStdString(code)).toUpper());
}

void TextsByLanguagePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) _retranslate();
    Page::changeEvent(event);
}

}  // namespace orvane
