#pragma once

#include "online/table/BrekChangeTableData.h"

namespace BrekChangeTableSkin
{
    // Reads the "tableHeader" and "tableModel" children of a result table's skin element; missing attributes
    // read as 0 or empty. Null gives a table without columns and without model.
    BrekChangeTableData::SKIN Read (const juce::XmlElement* tableElement);
} // namespace BrekChangeTableSkin
