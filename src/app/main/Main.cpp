/*
 * Gives JUCE the factory for the application object before entering JUCE's own main, which calls
 * it.
 */
#include "app/Xj5EditApplication.h"

namespace
{
    juce::JUCEApplicationBase* createApplication()
    {
        return new Xj5EditApplication (Xj5OutsideWorld::Platform());
    }
} // namespace

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
