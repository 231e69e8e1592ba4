#include "device/sequencing/DeviceManager.h"

DeviceManager::DeviceManager (QORMidiProcessing* engine, EffectManager* effects, GlobalConfiguration* settings)
    : m_engine (engine), m_effects (effects), m_settings (settings)
{
}

DeviceManager::~DeviceManager()
{
    for (auto* request : m_completionQueue)
        delete request;
}
