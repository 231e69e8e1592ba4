/*
 * Loads a skin, which is an XML description plus an archive of pictures, drawables and typefaces,
 * and answers lookups for its assets. Both ways in, LoadSkinArchive and loadDocument, first pass
 * the description through AcceptDescription and then hand the archive to loadAssetsFromZip. That
 * method sends each entry to the loader for its kind, and entries that fail are noted by name
 * while the rest go on loading. Pictures are looked up in the framework's image cache by a key
 * made from their name, typefaces in the engine's own lists. Lookups that miss are counted and
 * answered with a fallback asset.
 */
#include "ui/toolkit/skin/SkinManager.h"

#include "device/protocol/QORUtilities.h"
#include "ui/toolkit/BoundedInput.h"
#include "ui/toolkit/skin/DeferredSkinPixels.h"
#include "ui/toolkit/skin/SkinImage.h"
#include "ui/toolkit/skin/SkinTypeface.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <algorithm>

namespace
{
    const char* const kNotASkin = "Not a valid Skin file";

    // The largest archive entry the engine decodes; the embedded assets are far smaller.
    constexpr size_t kMaxEntryBytes = 16 * 1024 * 1024;

    // Accepts a null root, so the result of a failed parse can be passed in directly.
    bool HasSkinRoot (const juce::XmlElement* root)
    {
        return root != nullptr && root->getTagName().equalsIgnoreCase (SkinRoot::tag);
    }
} // namespace

SkinManager::SkinManager()
    : SkinManager (juce::File::getCurrentWorkingDirectory()
                       .getChildFile (getDocumentPath())
                       .getChildFile (SkinEngine::skinsFolder))
{
}

SkinManager::SkinManager (const juce::File& skinsFolder)
    : juce::FileBasedDocument (SkinEngine::documentSuffix, SkinEngine::documentWildcard, "Load Skin", "Save Skin")
{
    ListSkinFiles (skinsFolder);
}

SkinManager::~SkinManager()
{
    clearXML();
    clearCaches();
}

//==============================================================================
juce::Result SkinManager::LoadSkinArchive (juce::ZipFile& archive)
{
    auto result = juce::Result::ok();
    const juce::String description (SkinAsset::componentsXml);
    const auto index = archive.getIndexOfFileName (description);
    std::unique_ptr<juce::InputStream> stream (index >= 0 ? archive.createStreamForEntry (index) : nullptr);
    juce::MemoryBlock block;
    // The list of failed entries is never emptied, so failures of this archive are those beyond
    // the old size. With 2 names before and 3 after, the entry at index 2 is the first new one and
    // goes into the message.
    const auto undecodableBefore = undecodableEntries.size();

    // Each step runs only if the ones before it succeeded, so no asset is loaded for a refused
    // description, and the message names the first failure.
    if (index < 0)
        result = juce::Result::fail ("The resource archive has no skin description \"" + description + "\".");
    else if (stream == nullptr || ! ReadBounded (*stream, kMaxOutsideXmlBytes, block))
        result = juce::Result::fail ("The skin description \"" + description + "\" cannot be read.");
    else if (auto accepted = setSkinXML (&block, SkinEngine::requiredVersion); accepted.failed())
        result = juce::Result::fail ("The skin description is refused: " + accepted.getErrorMessage());
    else if (auto loaded = loadAssetsFromZip (archive); loaded.failed())
        result = juce::Result::fail ("The resource archive holds no assets: " + loaded.getErrorMessage());
    else if (undecodableEntries.size() > undecodableBefore)
        result = juce::Result::fail ("The resource archive entry \"" + undecodableEntries[undecodableBefore]
                                     + "\" cannot be decoded.");

    if (result.failed())
    {
        // Needed even after an accepted description: setSkinXML has already marked the skin as
        // loaded, and some assets may have been added before a later entry failed.
        clearXML();
        clearCaches();
        skinLoaded = false;
    }
    return result;
}

juce::Result SkinManager::setSkinXML (juce::MemoryBlock* block, double required)
{
    // The old description goes first, so it does not survive a refused replacement. A null block
    // leaves no document, and AcceptDescription then fails.
    clearXML();
    requiredVersion = required;

    if (block != nullptr)
        skinXml = SafeXmlReader::Parse (*block);

    auto result = AcceptDescription();
    skinLoaded = result.wasOk();
    return result;
}

juce::Result SkinManager::AcceptDescription()
{
    if (! HasSkinRoot (skinXml.get()))
    {
        clearXML();
        return juce::Result::fail (kNotASkin);
    }

    // Both values are copied into members before any clearXML call below, so the version message
    // can still be built after the document is gone.
    archiveName = skinXml->getStringAttribute (SkinRoot::skin);
    foundVersion = Skin_ReadReal (*skinXml, SkinRoot::skinEngineVersion);

    // Compared for exact equality, so a newer version is refused just like an older one.
    if (foundVersion != requiredVersion)
    {
        clearXML();
        return juce::Result::fail ("Wrong Skin Engine Version; " + juce::String (foundVersion)
                                   + " != " + juce::String (requiredVersion));
    }

    // The archive name is required of every description, although only loadDocument uses it to
    // find a file.
    if (archiveName.isEmpty())
    {
        clearXML();
        return juce::Result::fail (kNotASkin);
    }

    return juce::Result::ok();
}

void SkinManager::clearXML()
{
    skinXml.reset();
}

//==============================================================================
juce::Result SkinManager::loadAssetsFromZip (juce::ZipFile& archive)
{
    // An archive file that is missing or is not a zip also shows up here, as one without entries.
    if (archive.getNumEntries() <= 0)
        return juce::Result::fail (kNotASkin);

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (i));
        juce::MemoryBlock data;

        // This comes before the kind of the entry is known, so an unreadable or oversized entry is
        // counted even if it is not an asset.
        if (stream == nullptr || ! ReadBounded (*stream, kMaxEntryBytes, data))
        {
            CountUndecodable (name);
            continue;
        }

        // Images are told by their content; the other kinds by the end of their name.
        juce::MemoryInputStream content (data, false);
        // The stream reads from the block without copying it, so the block has to live as long as
        // the stream. The search for a format puts the position back, so the loaders read from the
        // start. Content is tested first: a PNG whose name ends in ".svg" is loaded as a picture.
        if (auto* format = juce::ImageFileFormat::findImageFormatForStream (content))
            addImage (name, format, &content);
        else if (name.endsWithIgnoreCase (".svg"))
            addDrawable (name, &content);
        else if (name.endsWithIgnoreCase (".stf"))
            addTypeface (name, &content);
        // A ".ttf" entry is left out: the engine takes typefaces only in their converted form and writes
        // nothing to disk. Every other entry is not an asset.
    }

    return juce::Result::ok();
}

bool SkinManager::addImage (const juce::String& name, juce::ImageFileFormat* format, juce::InputStream* stream)
{
    // A missing argument returns false without being counted as a failed entry.
    if (stream == nullptr || format == nullptr)
        return false;

    juce::MemoryBlock data;
    // The invalid image makes KeepImage count the entry, so a failed read is reported like a
    // failed decoding.
    if (! ReadBounded (*stream, kMaxEntryBytes, data))
        return KeepImage (name, {});

    // A PNG is checked whole here, so that a damaged one fails the loading like any other entry, and decoded
    // when first drawn.
    if (dynamic_cast<juce::PNGImageFormat*> (format) != nullptr)
        return KeepImage (name,
                          SkinPngChunksIntact (data) ? DeferredSkinPixels::Create (std::move (data)) : juce::Image());

    // Other formats are decoded at once. A GIF gives an invalid image here and is therefore
    // counted as undecodable.
    return KeepImage (name, DecodeSkinImage (*format, data));
}

bool SkinManager::KeepImage (const juce::String& name, const juce::Image& image)
{
    if (! image.isValid())
    {
        CountUndecodable (name);
        return false;
    }

    // The cache drops pictures that nobody else holds after a while; this second handle to the
    // same pixels prevents that until clearCaches.
    images.add (image);
    // Lookups must build their key with Skin_ImageKey from the same entry name to find the
    // picture.
    juce::ImageCache::addImageToCache (image, Skin_ImageKey (name));
    return true;
}

bool SkinManager::addDrawable (const juce::String& name, juce::InputStream* stream)
{
    if (stream == nullptr)
        return false;

    juce::MemoryBlock data;
    std::unique_ptr<juce::Drawable> drawable;
    // The entry must parse as XML and have an "svg" root; otherwise the drawable stays null and
    // the entry is counted below.
    if (ReadBounded (*stream, kMaxEntryBytes, data))
        if (auto svg = SafeXmlReader::Parse (data); svg != nullptr && svg->getTagName().equalsIgnoreCase ("svg"))
            drawable = juce::Drawable::createFromSVG (*svg);

    if (drawable == nullptr)
    {
        CountUndecodable (name);
        return false;
    }

    drawableNames.add (name);
    // The array owns the drawable from here and deletes it in clearCaches.
    drawables.add (drawable.release());
    return true;
}

bool SkinManager::addTypeface (const juce::String& name, juce::InputStream* stream)
{
    if (stream == nullptr)
        return false;

    auto typeface = ReadSkinTypeface (*stream);
    if (typeface == nullptr)
    {
        CountUndecodable (name);
        return false;
    }

    typefaceNames.add (name);
    typefaces.add (typeface);
    return true;
}

// Names are only ever added, which LoadSkinArchive relies on when it compares the size before and
// after loading.
void SkinManager::CountUndecodable (const juce::String& name)
{
    undecodableEntries.add (name);
}

void SkinManager::clearCaches()
{
    typefaces.clear();
    drawables.clear();
    images.clear();
}

//==============================================================================
juce::Image SkinManager::getImageFromHashcodeAndTest (juce::int64 hash)
{
    // A miss is counted even when the fallback picture is found. If the skin lacks that picture
    // too, the result is an invalid image, so callers have to check it.
    auto image = juce::ImageCache::getFromHashCode (hash);
    if (image.isValid())
        return image;

    ++imageFallbacks;
    return juce::ImageCache::getFromHashCode (Skin_ImageKey (SkinAsset::missingImageFileName));
}

juce::Typeface::Ptr SkinManager::getTypefaceAssetByFileName (const juce::String& fileName) const
{
    // The comparison is case-sensitive. An unknown name gives -1, which the range test turns into
    // no typeface.
    const auto index = typefaceNames.indexOf (fileName, false);
    return juce::isPositiveAndBelow (index, typefaces.size()) ? typefaces[index] : nullptr;
}

juce::Typeface::Ptr SkinManager::getTypefaceAssetByFileNameAndTest (const juce::String& fileName)
{
    if (auto typeface = getTypefaceAssetByFileName (fileName))
        return typeface;

    ++typefaceMisses;
    return getTypefaceAssetByFileName (SkinAsset::missingFontFileName);
}

juce::Font SkinManager::getFontByFileName (const juce::String& fileName, float height)
{
    // Goes through the counting lookup, so each font requested under an unknown name adds a
    // typeface miss.
    if (auto typeface = getTypefaceAssetByFileNameAndTest (fileName))
        return juce::Font (typeface).withHeight (height);

    return juce::Font (height);
}

//==============================================================================
juce::String SkinManager::getDocumentTitle()
{
    const auto file = getFile();
    return file.exists() ? file.getFileNameWithoutExtension() : juce::String ("Unnamed");
}

juce::Result SkinManager::loadDocument (const juce::File& file)
{
    clearXML();

    juce::MemoryBlock text;
    // If the file cannot be read or parsed there is no document, and AcceptDescription reports it
    // as not a valid skin.
    if (ReadFileBounded (file, kMaxOutsideXmlBytes, text))
        skinXml = SafeXmlReader::Parse (text);

    auto result = AcceptDescription();
    if (result.failed())
        return result;

    // The archive must lie beside the skin file: a name that is not a plain file name reads as no archive.
    if (MakeSafeFileName (archiveName) != archiveName)
        return juce::Result::fail (kNotASkin);

    juce::ZipFile archive (file.getParentDirectory().getChildFile (archiveName));
    return loadAssetsFromZip (archive);
}

juce::Result SkinManager::saveDocument (const juce::File&)
{
    // Skins are read-only here, so saving reports failure without touching the file.
    return juce::Result::fail ("Couldn't create Skin file.");
}

juce::File SkinManager::getLastDocumentOpened()
{
    // No last file is remembered: the setter below ignores its argument, and this returns an empty
    // file.
    return {};
}

void SkinManager::setLastDocumentOpened (const juce::File&) {}

//==============================================================================
void SkinManager::ListSkinFiles (const juce::File& folder)
{
    requiredVersion = 0.0;
    if (! folder.isDirectory())
        return;

    // Sorted by path, so the lists do not depend on the order the file system gives.
    std::vector<std::pair<juce::String, juce::String>> found;
    // Searches subfolders too but does not follow linked folders; linked files are skipped in the
    // loop.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, SkinEngine::skinFileWildcard,
                                                            juce::File::findFiles, juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        juce::MemoryBlock text;
        if (file.isSymbolicLink() || ! ReadFileBounded (file, kMaxOutsideXmlBytes, text))
            continue;

        auto root = SafeXmlReader::Parse (text);
        // Files with another root element are left out silently. A skin without a name is still
        // listed, with an empty one.
        if (HasSkinRoot (root.get()))
            found.emplace_back (file.getRelativePathFrom (folder), root->getStringAttribute (SkinRoot::name));
    }

    std::sort (found.begin(), found.end());
    for (const auto& [path, name] : found)
    {
        // Both lists grow together, so the same index gives the path and the name of one skin.
        skinPaths.add (path);
        skinNames.add (name);
    }
}
