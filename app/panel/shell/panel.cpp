/*
 * Picks the root view from the account's state and hands it to a Navigator, which discards the old
 * view and its pages. The sign-in and settings views get a callback to rebuild(), so they can ask
 * for a new choice themselves. The constructor calls rebuild() last, once the Navigator is in the
 * layout.
 */
#include "panel/shell/panel.h"

#include <QHBoxLayout>

#include "cloud/account.h"
#include "panel/settings/settings_view.h"
#include "panel/shell/navigator.h"
#include "panel/signin/sign_in_view.h"
#include "platform/platform.h"
#include "ui/palette.h"

namespace orvane {

Panel::Panel(Account& account, std::optional<QString> wordToCorrect, Platform& platform, CorrectionFactory correction,
             QWidget* parent)
    : QWidget(parent),
      m_account(account),
      m_wordToCorrect(std::move(wordToCorrect)),
      m_platform(platform),
      m_correction(std::move(correction)),
      m_navigator(new Navigator) {
    setAutoFillBackground(true);
    palette::setColour(*this, QPalette::Window, palette::windowGrey);
    m_navigator->setMaximumWidth(maxColumnWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    // The stretch of 1000 against 1 and 1 gives the column nearly all the width until it reaches
    // its maximum; the two side stretches then share the rest equally and centre it.
    layout->addWidget(m_navigator, 1000);
    layout->addStretch(1);
    rebuild();
}

QWidget* Panel::view() const { return m_navigator->root(); }

void Panel::rebuild() {
    // The callbacks run inside the old view; it is removed on the next turn of the loop.
    const auto chooseAgain = [this] { rebuild(); };
    QWidget* view = nullptr;
    // Signing in comes before the word: m_wordToCorrect is kept, so the correction view follows
    // once the account has a session.
    if (!m_account.signedIn())
        view = new SignInView(m_account, *m_platform.browser, chooseAgain);
    else if (!m_wordToCorrect)
        view = new SettingsView(m_account, m_platform, chooseAgain);
    else
        view = m_correction(m_account, *m_wordToCorrect);
    m_navigator->setRoot(view);
    view->setFocus();
}

}  // namespace orvane
