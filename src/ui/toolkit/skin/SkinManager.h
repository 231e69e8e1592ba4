#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

// The skin engine: the parsed skin description and the assets of its archive. It knows nothing of the
// sections it holds; each view finds and reads its own (Skin_FindSection) and looks up images by the hash of
// their file name and typefaces by file name. Message thread only.
//
// The engine is a file-based document so that a stand-alone skin file can be loaded with its archive beside
// it. The program loads only its embedded skin, in two steps (setSkinXML, then loadAssetsFromZip);
// LoadSkinArchive does both in one and refuses an archive with an entry that cannot be decoded.
class SkinManager : public juce::FileBasedDocument
{
public:
    // Lists the skin files of the "Skins" folder beside the program.
    SkinManager();
    // Lists the skin files of `skinsFolder` and its subfolders instead.
    explicit SkinManager (const juce::File& skinsFolder);
    ~SkinManager() override;

    // The program's loading sequence: the description "__components.xml" of `archive`, then the archive's
    // assets (pictures checked, then kept encoded until first drawn). A missing
    // or refused description, an archive without entries, or an image, drawable or typeface entry that cannot
    // be read or decoded fails with the reason, and leaves no description, none of the engine's assets and
    // the skin not loaded; pictures already handed to the framework's image cache stay there until the cache
    // lets them go.
    juce::Result LoadSkinArchive (juce::ZipFile& archive);

    // Replaces the description by the UTF-8 XML document in `block`, which must declare `requiredVersion`.
    // After a failure there is no description.
    juce::Result setSkinXML (juce::MemoryBlock* block, double requiredVersion);

    // Loads every image, drawable and typeface entry of the archive. Fails only for an archive without
    // entries; an entry that does not decode is counted and left out. A PNG is checked whole here but kept
    // encoded until first drawn.
    juce::Result loadAssetsFromZip (juce::ZipFile& archive);

    juce::XmlElement* getSkinXML() const { return skinXml.get(); }
    bool isSkinLoaded() const { return skinLoaded; }

    // The image whose key is `hash`; else the fallback picture; else an invalid image.
    juce::Image getImageFromHashcodeAndTest (juce::int64 hash);

    // The typeface of the entry named exactly `fileName`, or none.
    juce::Typeface::Ptr getTypefaceAssetByFileName (const juce::String& fileName) const;
    // As above, else the fallback typeface, or none.
    juce::Typeface::Ptr getTypefaceAssetByFileNameAndTest (const juce::String& fileName);
    // A font of that typeface at `height`; the framework's default font where the skin has none.
    juce::Font getFontByFileName (const juce::String& fileName, float height);

    // The per-entry loaders of loadAssetsFromZip; each does nothing without a stream and reads at most the
    // engine's entry size. True when the entry was added.
    bool addImage (const juce::String& name, juce::ImageFileFormat* format, juce::InputStream* stream);
    bool addDrawable (const juce::String& name, juce::InputStream* stream);
    bool addTypeface (const juce::String& name, juce::InputStream* stream);

    void clearXML();
    // Releases every asset; the images stay in the framework's image cache until it lets them go.
    void clearCaches();

    // What went wrong so far, for tests and the loading sequence.
    int getImageFallbackCount() const { return imageFallbacks; }
    int getTypefaceMissCount() const { return typefaceMisses; }
    const juce::StringArray& getUndecodableEntries() const { return undecodableEntries; }

    // The skin files found at construction: display names and paths relative to the folder searched.
    const juce::StringArray& getSkinNames() const { return skinNames; }
    const juce::StringArray& getSkinPaths() const { return skinPaths; }

    // Document operations. A skin file names its archive in its `skin` attribute, which must be a plain file
    // name in the skin file's folder.
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

private:
    void ListSkinFiles (const juce::File& folder);
    // Checks the parsed description against `requiredVersion`; deletes it on failure.
    juce::Result AcceptDescription();
    void CountUndecodable (const juce::String& name);
    // Adds a decoded picture under its name; counts it as undecodable when it is invalid.
    bool KeepImage (const juce::String& name, const juce::Image& image);

    std::unique_ptr<juce::XmlElement> skinXml;
    juce::String archiveName;
    double requiredVersion = 0.0;
    double foundVersion = 0.0;
    bool skinLoaded = false;

    juce::StringArray drawableNames;
    juce::OwnedArray<juce::Drawable> drawables;
    juce::Array<juce::Image> images; // keeps the cache's copies alive for the whole run
    juce::StringArray typefaceNames;
    juce::Array<juce::Typeface::Ptr> typefaces;

    juce::StringArray skinNames;
    juce::StringArray skinPaths;

    int imageFallbacks = 0;
    int typefaceMisses = 0;
    juce::StringArray undecodableEntries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinManager)
};
