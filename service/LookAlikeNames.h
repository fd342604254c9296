#pragma once
// Names that look like others: characters a name may not hold (invisible
// ones, bidirectional controls, blanks other than the plain space), the
// folded form in which two nicknames that look alike are one name (full
// width to ASCII, case, and the Cyrillic and Greek letters drawn like Latin
// ones), and a name as a log line shows it, hidden characters made visible.

#include <string>
#include <string_view>

namespace LookAlikeNames {

// Whether the name holds a control, an invisible or bidirectional format
// character, or a blank such as the ideographic space.
bool HasHiddenCharacters(std::u16string_view name);
// The name as it is compared for uniqueness.
std::u16string Folded(std::u16string_view name);
// A name a peer sent, quoted for a log line in UTF-8: quotes, backslashes
// and hidden characters written as \uXXXX, at most 32 characters.
std::string Quoted(std::u16string_view name);

}  // namespace LookAlikeNames
