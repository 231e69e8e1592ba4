#pragma once

#include "online/exchange/ExchangeTypes.h"

#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

class SkinManager;

// The pane below the exchange window's tables: the selected item's details, the buttons that act on it and
// the auto-audition and scratchpad choices. It only reports presses, as change codes the window reads.
class BrekChangeDetailsComponent : public juce::Component,
                                   public QORResizableComponent,
                                   public juce::ChangeListener,
                                   public juce::ChangeBroadcaster
{
public:
    enum
    {
        codeNone = 0,
        codePrevious = 1,
        codeNext = 2,
        codeAudition = 3,
        codeSaveToDisk = 4,
        codeSaveToDevice = 5,
    };

    explicit BrekChangeDetailsComponent (SkinManager* skin);
    ~BrekChangeDetailsComponent() override;

    // A preset for the preset tab, a cab for the cab tab; nothing for a missing record.
    void showItemDetails (const SEARCH_DATA* record, CURRENT_SEARCH_TAB tab);
    void clearItemDetails();
    void setSelectedItemIndex (const juce::String& text);
    juce::String getSelectedItemIndex() const;
    void showAuditionTo (bool show);
    int getScratchpadIndex() const { return scratchpadIndex; }
    bool isAutoAuditionSet() const;
    void setAutoAudition (bool on);
    int getChangeCode() const;

    // The six buttons and the check box; the pane itself stays enabled.
    void setEnabled (bool enable);
    // Stretches the description with the pane's height.
    void setBounds (int x, int y, int width, int height);
    void setBounds (juce::Rectangle<int> bounds) { juce::Component::setBounds (bounds); }
    void setAuditionToBtnText (int scratchpad);
    // The audition-to menu's choice n (1 to 4).
    void handleAuditionToChoice (int choice);

    // The labels and buttons, for the window's tests and screenshots.
    juce::Component* findWidget (const juce::String& name) const;

    void paint (juce::Graphics& g) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void InitializeSkinComponents (SkinManager* skin);
    void post (int code);

    std::vector<std::unique_ptr<juce::Component>> children;
    QORPaintedButton *previous = nullptr, *next = nullptr, *auditionTo = nullptr, *audition = nullptr;
    QORPaintedButton *saveToDisk = nullptr, *saveToDevice = nullptr;
    QORLabelComponent *itemIndex = nullptr, *auditionToLabel = nullptr, *name = nullptr, *author = nullptr;
    QORLabelComponent *artist = nullptr, *song = nullptr, *instrument = nullptr;
    QORCheckBox* autoAudition = nullptr;
    juce::TextEditor* description = nullptr;

    juce::Rectangle<int> topRect, bottomRect, dividerRect;
    juce::Colour topColour { 0xff808080 }, bottomColour { 0xff808080 }, dividerColour { 0xff808080 };
    float cornerSize = 0.0f, outlineThickness = 0.0f;
    int bottomMargin = 0;
    int scratchpadIndex = 0;

    mutable juce::CriticalSection lock;
    int changeCode = codeNone;

    JUCE_DECLARE_NON_COPYABLE (BrekChangeDetailsComponent)
};
