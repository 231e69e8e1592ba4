/*
 * Answers whether a page suits a given firmware version and block type, as two independent tests.
 */
#include "device/model/layouts/EffectPage.h"

bool EffectPage::IsVersionAcceptable (unsigned major, unsigned minor) const
{
    return version.IsAcceptable (major, minor);
}

bool EffectPage::IsTypeAcceptable (const juce::String& typeText) const
{
    return typeFilter.isEmpty() || typeText.containsIgnoreCase (typeFilter);
}
