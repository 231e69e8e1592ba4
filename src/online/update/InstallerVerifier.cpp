#include "online/update/InstallerVerifier.h"

std::unique_ptr<InstallerVerifier> InstallerVerifier::ForThisPlatform()
{
    // The macOS (pkgutil --check-signature) and Windows (WinVerifyTrust) checks are not built here.
    return nullptr;
}
