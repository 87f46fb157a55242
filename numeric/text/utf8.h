#pragma once

#include <string>
#include <string_view>

// The code points of a UTF-8 text. A byte that does not start a well-formed sequence
// becomes U+FFFD, which no number text accepts.
std::u32string DecodeUtf8(std::string_view text);

// The UTF-8 bytes of one code point; kNoSeparator gives nothing.
std::string EncodeUtf8(char32_t code_point);
