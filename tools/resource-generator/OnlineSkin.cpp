// The online views' sections: the shared-preset pages and the update check.

#include "SkinWriter.h"

void WriteOnlineSections (SkinWriter&) {}
