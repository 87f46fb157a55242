/*
 * Defines the shared separators, which start as "." for decimals and "," for thousands.
 */
#include "numeric/text/format_settings.h"

TFormatSettings DefaultFormatSettings;
