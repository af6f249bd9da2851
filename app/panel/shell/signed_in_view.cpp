/*
 * Stacks the account's address, the button that ends the session and the version line, and leaves
 * navigation to the callback it is given. The view keeps a reference to the account, which must
 * therefore outlive it.
 */
#include "panel/shell/signed_in_view.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/account.h"
#include "l10n/l10n.h"
#include "panel/shell/card.h"
#include "panel/shell/version.h"
#include "ui/palette.h"

namespace orvane {

SignedInView::SignedInView(Account& account, std::function<void()> signedOut, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 12);
    layout->setSpacing(12);
    auto* card = new Card(Card::formIndent);
    // Shows the user id when there is no address, and an empty label when there is neither.
    auto* email = new QLabel(QString::fromStdString(account.email().value_or(account.uid().value_or(""))));
    email->setObjectName("email");
    email->setFont(palette::font(16));
    email->setContentsMargins(14, 12, 14, 12);
    email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->add(email);
    layout->addWidget(card);
    auto* logOut = new QPushButton(orvane::tr().logOut());
    logOut->setObjectName("logOut");
    // The account is signed out first, so the callback already finds it without a session.
    connect(logOut, &QPushButton::clicked, this, [&account, signedOut = std::move(signedOut)] {
        account.signOut();
        signedOut();
    });
    layout->addWidget(logOut, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(new Version(account.environment()));
}

}  // namespace orvane
