#pragma once

#include <string>
#include <string_view>

// Windows speaks UTF-16, the program UTF-8. A lone surrogate (which a field can hold) and
// an ill-formed UTF-8 sequence both become U+FFFD, which no number text accepts.
std::string Utf16ToUtf8(std::wstring_view text);
std::wstring Utf8ToUtf16(std::string_view text);

// The code points of a UTF-16 text, a surrogate pair being one.
std::u32string DecodeUtf16(std::wstring_view text);
