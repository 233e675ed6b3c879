#pragma once
// Opening a web address in the user's browser: only http and https addresses, and only
// the ones named in the game's settings (assets/settings.json, "links"). The browser is
// started directly (xdg-open, or $SL_URL_OPENER), never through a shell.
#include <filesystem>
#include <string>
#include <string_view>

namespace sl {

/// An http(s) address with a host and no spaces, quotes or control characters.
bool isSafeWebAddress(std::string_view url);
/// The address of a named link in `assets/settings.json` ("store", "privacy"); "" if none.
std::string linkAddress(const std::filesystem::path& assets, std::string_view name);
/// Opens a named link; false (logged) if the link is unknown, unsafe or the browser won't start.
bool openLink(const std::filesystem::path& assets, std::string_view name);

}  // namespace sl
