#pragma once

#include "ui/toolkit/menus/PopupMenuPresenter.h"

#include <vector>

namespace TestGui
{
    // Installs itself for its lifetime: records every menu that would open and answers for the user only
    // when the test says so, so no menu window opens and nothing blocks.
    class RecordingMenuPresenter : public PopupMenuPresenter
    {
    public:
        struct Shown
        {
            juce::PopupMenu menu;
            juce::PopupMenu::Options options;
            ResultCallback onResult;
        };

        // One item of a menu's top level, as a test compares it.
        struct Item
        {
            int id;
            juce::String text;
            bool enabled;
            bool ticked;

            bool operator== (const Item&) const = default;
        };

        RecordingMenuPresenter() : m_previous (PopupMenuPresenter::install (this)) {}
        ~RecordingMenuPresenter() override { PopupMenuPresenter::install (m_previous); }

        void
        Show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultCallback onResult) override
        {
            shown.push_back ({ menu, options, std::move (onResult) });
        }

        // Answers the last menu shown: an item's id, or 0 for a dismissal.
        void Choose (int id)
        {
            if (! shown.empty() && shown.back().onResult != nullptr)
                shown.back().onResult (id);
        }

        const Shown& Last() const { return shown.back(); }

        static std::vector<Item> Items (const juce::PopupMenu& menu)
        {
            std::vector<Item> items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                if (! item.isSeparator)
                    items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
            }
            return items;
        }

        std::vector<Shown> shown;

    private:
        PopupMenuPresenter* m_previous;
    };
} // namespace TestGui
