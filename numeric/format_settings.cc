/*
 * Defines the DefaultFormatSettings object, which starts with its type's default member values.
 */
#include "numeric/format_settings.h"

TFormatSettings DefaultFormatSettings;
