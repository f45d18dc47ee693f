// Upper case and character counts of UTF-8 text, by the full Unicode case
// mapping of the C library's UTF-8 locale (not the program's locale, which
// may be plain C). Malformed bytes pass through unchanged and count as one
// character each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmo {

// Every character turned to its upper case; the result may have another
// byte length than the text (a character may take more or fewer bytes).
std::string Utf8Upper(std::string_view Text);
// The number of characters (code points) of the text.
std::size_t Utf8Length(std::string_view Text);
// The first Count characters of the text.
std::string Utf8Left(std::string_view Text, std::size_t Count);

}  // namespace velmo
