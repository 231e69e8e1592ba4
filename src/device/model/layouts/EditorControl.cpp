/*
 * Tests a control's version condition and controlling values; without a bound controlling
 * parameter no value matches.
 */
#include "device/model/layouts/EditorControl.h"

bool EditorControl::IsVersionAcceptable (unsigned major, unsigned minor) const
{
    return version.IsAcceptable (major, minor);
}

bool EditorControl::ContainsControllingParamValue (juce::uint16 value) const
{
    return controllingParameterBound && controllingValues.contains (value);
}
