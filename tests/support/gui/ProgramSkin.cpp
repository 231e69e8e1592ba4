/*
 * Reads the embedded zip in place, without copying it, and keeps the load's result.
 */
#include "support/gui/ProgramSkin.h"

#include <BinaryData.h>

namespace TestGui
{
    ProgramSkin::ProgramSkin()
        : stream (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false)
        , loaded (engine.LoadSkinArchive (zip))
    {
    }
} // namespace TestGui
