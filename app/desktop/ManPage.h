#pragma once
// The manual page quorvane(6), written from the same option table as --help so that the two
// never disagree. The build writes it with packaging/write_manpage.
#include <string>

namespace app {

// The page in man(7) markup. `date` is the page's date as the footer shows it ("2026-12-24").
std::string manPage(const std::string& version, const std::string& date);

} // namespace app
