#pragma once

#include "device/protocol/QORUtilities.h"

#include <juce_core/juce_core.h>

// The acceptance of the effect-page layout description: its application name exactly, its version, and
// the model and firmware major of every Device child against the supported devices. The reason of the
// first failure, or an empty text when the document is accepted.
juce::String CheckLayoutDocument (const juce::XmlElement& root, const DEVICE_DATA* supportedDevices);
