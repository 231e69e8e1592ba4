#pragma once

// Carried by the bank manager's menu-bar model so that the look and feel draws that window's menu bar from
// its own skin record, without knowing the librarian's classes.
class BkmMenuBarMarker
{
public:
    virtual ~BkmMenuBarMarker() = default;
};
