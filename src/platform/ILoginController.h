// One sign-in provider as the sign-in overlay sees it: whether it is signed in, and its log-out.
#pragma once

namespace game {

class ILoginController {
public:
    virtual ~ILoginController() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogOut() = 0;
};

} // namespace game
