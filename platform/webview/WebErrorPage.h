#pragma once
// The page a web pane shows when its page cannot be had: in Chinese, with
// the address as a link that opens in the user's browser.

#include <string>
#include <string_view>

// The text with &, <, >, " and ' written as character references.
std::string EscapeHtml(std::string_view text);
// The whole page (UTF-8 HTML) for that address.
std::string WebErrorPage(std::string_view address);
