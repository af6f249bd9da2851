#pragma once

#include <QWidget>
#include <functional>

namespace orvane {

class Account;

// What the window shows to a signed-in user until the settings screens exist: the account's
// address and "Log out", which signs the account out and then calls `signedOut`.
class SignedInView : public QWidget {
    Q_OBJECT
public:
    SignedInView(Account& account, std::function<void()> signedOut, QWidget* parent = nullptr);
};

}  // namespace orvane
