#include "online/exchange/ExchangeJson.h"

#include <cmath>
#include <limits>

juce::int32 ExchangeJson::ToInt32 (const juce::var& value)
{
    if (! IsNumber (value))
        return 0;

    const double number = value;
    if (std::isnan (number))
        return 0;

    return (juce::int32) juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                       (double) std::numeric_limits<juce::int32>::max(), number);
}

bool ExchangeJson::ToBoolean (const juce::var& value)
{
    if (value.isBool())
        return (bool) value;

    return IsNumber (value) && (double) value != 0.0;
}
