#pragma once

#include "support/gui/MessagePump.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"

#include <functional>
#include <memory>
#include <vector>

namespace ListTest
{
    // Modifier keys as the handlers read them; "command" is Ctrl on Linux.
    constexpr int none = 0;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int command = juce::ModifierKeys::commandModifier;

    // A small accent disc as a cell icon.
    inline juce::Image Dot()
    {
        juce::Image image (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xFFF2A93B));
        g.fillEllipse (1.0f, 1.0f, 8.0f, 8.0f);
        return image;
    }

    // Listens to a list and keeps the code it reads back on every change message it receives.
    class ChangeRecorder : public juce::ChangeListener
    {
    public:
        explicit ChangeRecorder (QorScrollableListCtrl& list) : m_list (list) { m_list.addChangeListener (this); }
        ~ChangeRecorder() override { m_list.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            codes.push_back (m_list.GetChangeCode());
            if (onChange)
                onChange (m_list.GetChangeCode());
        }

        // Delivers what is pending, then hands over the codes received since the last call. A cell's event
        // reaches the list through one message and the list's code its owner through the next.
        std::vector<LISTCTRL_CHANGE_CODE> Take()
        {
            TestGui::DispatchPendingMessages();
            TestGui::DispatchPendingMessages();
            auto taken = codes;
            codes.clear();
            return taken;
        }

        std::vector<LISTCTRL_CHANGE_CODE> codes;
        std::function<void (LISTCTRL_CHANGE_CODE)> onChange;

    private:
        QorScrollableListCtrl& m_list;
    };

    // Items numbered from 1 with the value of their index, named "Preset <index>".
    inline std::vector<SLC_ITEM> Items (int count)
    {
        std::vector<SLC_ITEM> items (static_cast<size_t> (count));
        for (int i = 0; i < count; ++i)
        {
            auto& item = items[static_cast<size_t> (i)];
            item.number = juce::String (i + 1) + " ";
            item.name = "Preset " + juce::String (i);
            item.value = static_cast<juce::uint32> (i);
        }
        return items;
    }

    inline juce::Array<SLC_ITEM*> Pointers (std::vector<SLC_ITEM>& items)
    {
        juce::Array<SLC_ITEM*> pointers;
        for (auto& item : items)
            pointers.add (&item);
        return pointers;
    }

    struct Layout
    {
        QorScrollableListCtrl::LAYOUT_MODE mode = QorScrollableListCtrl::LAYOUT_FIXED_ROWS;
        int count = 4;
    };

    // A list of 100 by 20 cells without fonts (so texts take no width) showing `items`.
    inline std::unique_ptr<QorScrollableListCtrl>
    MakeList (std::vector<SLC_ITEM>& items, Layout layout, bool multipleSelection, int width = 400, int height = 200)
    {
        auto list = std::make_unique<QorScrollableListCtrl> (0, 0, width, height);
        list->SetCellSize (100, 20);
        list->SetLayoutMode (layout.mode, layout.count);
        list->EnableMultipleSelection (multipleSelection);
        list->DisplayItems (Pointers (items));
        return list;
    }

    inline std::vector<int> SelectedIndices (const QorScrollableListCtrl& list)
    {
        std::vector<int> indices;
        for (int i = 0; i < list.GetCellCount(); ++i)
            if (list.GetCellByIndex (i)->IsSelected())
                indices.push_back (i);
        return indices;
    }

    inline std::vector<int> DraggedOverIndices (const QorScrollableListCtrl& list)
    {
        std::vector<int> indices;
        for (int i = 0; i < list.GetCellCount(); ++i)
            if (list.GetCellByIndex (i)->IsDraggedOver())
                indices.push_back (i);
        return indices;
    }

    inline void Select (QorScrollableListCtrl& list, const std::vector<int>& indices)
    {
        list.SetCellSelectionState (-1, false, false, false);
        for (int index : indices)
            list.SetCellSelectionState (index, true, false, false);
    }
} // namespace ListTest
