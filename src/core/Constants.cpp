// The constants that come from build settings.
#include "core/Constants.h"

#include "BuildSettings.h"

namespace game::Constants::Link {

std::string PrivacyPolicy() { return buildsettings::PRIVACY_POLICY_URL; }
std::string TermService() { return buildsettings::TERMS_URL; }

} // namespace game::Constants::Link
