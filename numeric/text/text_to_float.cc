/*
 * Chains the stages of reading a number: DecimalChars applies the separators, ReadDecimalSyntax
 * checks the form and DecimalValue computes the result. StrToFloat turns a refusal into an
 * exception.
 */
#include "numeric/text/text_to_float.h"

#include <string>

#include "numeric/exceptions.h"
#include "numeric/text/decimal_syntax.h"
#include "numeric/text/decimal_text.h"
#include "numeric/text/decimal_value.h"

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
  const auto chars = DecimalChars(text, settings);
  if (!chars) return false;
  const auto syntax = ReadDecimalSyntax(*chars);
  if (!syntax) return false;
  // Assigned only for an accepted text, so a refusal leaves the caller's value as it was.
  value = DecimalValue(*syntax);
  return true;
}

Extended StrToFloat(std::string_view text) {
  Extended value = 0;
  if (!TextToFloat(text, value, DefaultFormatSettings)) {
    throw EConvertError("\"" + std::string(text) + "\" is an invalid float");
  }
  return value;
}
