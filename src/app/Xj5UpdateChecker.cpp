/*
 * Gathers what an update check needs from the caller's context, the global configuration and the
 * platform into one setup, then moves it into the runner that the checker owns.
 */
#include "app/Xj5UpdateChecker.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "online/update/UpdateFeed.h"

Xj5UpdateChecker::Xj5UpdateChecker (UpdateCheckRunner::Setup setup) : m_runner (std::move (setup)) {}

std::unique_ptr<UpdateChecker> Xj5UpdateChecker::Make (const UpdateCheckerContext& context)
{
    UpdateCheckRunner::Setup setup;
    setup.skin = context.skin;
    setup.mainWindow = context.mainWindow;
    setup.quit = context.quit;
    // Without an existing configuration instance, the settings store and support address keep the
    // setup's defaults.
    if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
    {
        setup.settings = settings->GetSettingsStore();
        setup.supportAddress = settings->supportSiteAddress;
    }
    setup.platform = UpdateFeed::PlatformAttribute ({});
    return std::make_unique<Xj5UpdateChecker> (std::move (setup));
}
