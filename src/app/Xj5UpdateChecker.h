#pragma once

#include "app/UpdateChecker.h"
#include "ui/update/UpdateCheckRunner.h"

// The program's update check: the online checker with its panels, the result boxes and the start of a
// verified installer, run for the main window.
class Xj5UpdateChecker final : public UpdateChecker
{
public:
    explicit Xj5UpdateChecker (UpdateCheckRunner::Setup setup);

    // The program's checker: the settings file and support address of the settings store, the platform the
    // program runs on (so that a Linux build never takes another platform's installer).
    static std::unique_ptr<UpdateChecker> Make (const UpdateCheckerContext& context);

    int CheckForUpdates (bool userAsked) override { return m_runner.CheckForUpdates (userAsked); }
    bool IsShowing() const override { return m_runner.IsShowing(); }

    UpdateCheckRunner& GetRunner() { return m_runner; }

private:
    UpdateCheckRunner m_runner;
};
