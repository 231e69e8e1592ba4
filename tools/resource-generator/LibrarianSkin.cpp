// The librarian's sections: the bank manager, the browsers and the bundle dialogs.

#include "SkinWriter.h"

void WriteLibrarianSections (SkinWriter&) {}
