// The online views' sections: the shared-preset details pane and the update check.

#include "FactoryWidgets.h"
#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace O = SkinOnlineAttribute;
    namespace W = SkinOnlineWidget;
    using R = juce::Rectangle<int>;

    juce::XmlElement&
    Text (juce::XmlElement& s, const char* name, const juce::String& text, R bounds, float size = 12.0f)
    {
        return TextLabel (s, name, text, bounds, size, size > 14.0f ? Look::text : Look::textSecondary,
                          Justify::centredLeft, size > 14.0f);
    }

    void Rect (juce::XmlElement& s, const char* name, R bounds, juce::Colour colour)
    {
        auto& e = SkinWriter::Widget (s, name);
        e.setAttribute (SkinWidgetAttribute::bounds, SkinRect (bounds));
        e.setAttribute (O::color, SkinColour (colour));
    }

    void Details (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::BrekChangeDetailsComponent);
        PaintedButton (s, W::btnPreviousPreset, "PREV", { 18, 3, 50, 24 });
        PaintedButton (s, W::btnNextPreset, "NEXT", { 78, 3, 50, 24 });
        Text (s, W::labelSelectedItemIndex, "0 of 0", { 134, 3, 110, 24 });
        Text (s, W::labelAuditionTo, "Audition To:", { 400, 3, 80, 24 });
        PaintedButton (s, W::btnAuditionTo, " Scratchpad 1", { 485, 3, 105, 24 })
            .setAttribute (SkinControlAttribute::labelFont, SkinAsset::symbolFont);
        CheckBox (s, W::autoAuditionCheckbox, "Auto", { 600, 3 }, 56);
        PaintedButton (s, W::btnAudition, "AUDITION", { 660, 3, 92, 24 });
        PaintedButton (s, W::btnSaveToDisk, "SAVE TO DISK", { 760, 3, 112, 24 });
        PaintedButton (s, W::btnSaveToDevice, "SAVE TO DEVICE", { 880, 3, 120, 24 });
        Text (s, W::labelName, {}, { 18, 40, 350, 30 }, 24.0f);
        Text (s, W::labelAuthor, {}, { 18, 73, 350, 20 });
        Text (s, W::labelArtist, {}, { 18, 96, 350, 20 });
        Text (s, W::labelSong, {}, { 18, 116, 350, 20 });
        Text (s, W::labelInstrument, {}, { 18, 136, 350, 20 });
        TextField (s, W::descriptionText, { 380, 43, 620, 113 }, 12.0f).setAttribute (O::scrollbarThickness, 10);
        Rect (s, W::detailsDividerRect, { 0, 31, 1007, 1 }, Look::hairline);
        Rect (s, W::detailsTopRect, { 0, 0, 1007, 13 }, Look::face);
        auto& bottom = SkinWriter::Widget (s, W::detailsBottomRect);
        bottom.setAttribute (SkinWidgetAttribute::bounds, SkinRect (0, 0, 1007, 162));
        bottom.setAttribute (O::cornerSize, Look::panelRadius);
        bottom.setAttribute (O::outlineThickness, 1.0);
        bottom.setAttribute (O::color, SkinColour (Look::hairline));
    }

    void AutoUpdate (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::AutoUpdateSkin);
        s.setAttribute (O::infoWidth, 550);
        s.setAttribute (O::infoHeight, 475);
        s.setAttribute (O::progressWidth, 400);
        s.setAttribute (O::progressHeight, 145);
        TextLabel (s, W::infoLabel, {}, { 0, 15, 550, 75 }, 14.0f, Look::text, Justify::centred, true);
        auto& notes = SkinWriter::Widget (s, W::infoNotes);
        notes.setAttribute (SkinControlAttribute::positionX, 10);
        notes.setAttribute (SkinControlAttribute::positionY, 100);
        notes.setAttribute (SkinAttribute::width, 530);
        notes.setAttribute (SkinAttribute::height, 330);
        DrawableButton (skin, s, W::infoOkayButton, "OK", { 192, 440, 74, 24 }, "OK")
            .setAttribute (O::centerPositionX, 238);
        DrawableButton (skin, s, W::infoCancelButton, "Cancel", { 280, 440, 74, 24 }, "Cancel");
        TextLabel (s, W::progressDownloadLabel, "Downloading update...", { 0, 30, 400, 15 }, 12.0f, Look::text,
                   Justify::centred);
        auto& bar = ProgressBar (s, W::progressBar, { 15, 70, 370, 20 });
        bar.setAttribute (SkinWidgetAttribute::bounds, SkinRect (15, 70, 370, 20));
        DrawableButton (skin, s, W::progressCancelButton, "Cancel", { 160, 100, 74, 24 }, "Cancel");
    }
} // namespace

void WriteOnlineSections (SkinWriter& skin)
{
    Details (skin);
    AutoUpdate (skin);
}
