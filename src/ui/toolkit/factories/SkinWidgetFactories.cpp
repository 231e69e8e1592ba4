#include "ui/toolkit/factories/SkinWidgetFactories.h"

#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

std::unique_ptr<QORWindowSplitter> CreateWindowSplitter (const juce::XmlElement* element)
{
    if (element == nullptr)
        return nullptr;

    namespace A = SkinAttribute;
    const auto& e = *element;
    const auto constraints = Skin_ReadRectangle (e, A::windowBounds);

    auto splitter = std::make_unique<QORWindowSplitter>();
    splitter->setBounds (constraints.getX(), constraints.getY(), Skin_ReadInteger (e, A::width),
                         Skin_ReadInteger (e, A::height));
    splitter->SetOrientation (Skin_ReadBoolean (e, A::vertical));
    splitter->SetConstraints (constraints);
    splitter->SetCenterStripeThickness (Skin_ReadInteger (e, A::centerStripeWidth));
    splitter->SetCenterDotDimensions (Skin_ReadInteger (e, A::centerDotWidth),
                                      Skin_ReadInteger (e, A::centerDotHeight));
    splitter->SetDefaultPosition (Skin_ReadReal (e, A::defaultPosition));
    splitter->SetColors (Skin_ReadColour (e, A::clrBackground), Skin_ReadColour (e, A::clrCenterStripe),
                         Skin_ReadColour (e, A::clrCenterDot));
    return splitter;
}
