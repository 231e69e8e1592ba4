#include "device/model/settings/SettingsStore.h"

#include "device/model/xml/SafeXmlReader.h"

namespace
{
    const char* const kFileTag = "PROPERTIES";
    const char* const kValueTag = "VALUE";
    const char* const kNameAttribute = "name";
    const char* const kValueAttribute = "val";
    const char* const kNewLine = "\r\n";

    bool IsXmlCharacter (juce::juce_wchar c)
    {
        if (c < 0x20)
            return c == '\t' || c == '\n' || c == '\r';

        return ! (c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
    }

    // An element kept by an earlier version, as one line of text: what those versions read back.
    void AppendOneLine (juce::String& out, const juce::XmlElement& element)
    {
        if (element.isTextElement())
        {
            out << SettingsStore::EscapedText (element.getText(), false);
            return;
        }

        out << '<' << element.getTagName();
        for (int i = 0; i < element.getNumAttributes(); ++i)
            out << ' ' << element.getAttributeName (i) << "=\""
                << SettingsStore::EscapedText (element.getAttributeValue (i), true) << '"';

        if (element.getFirstChildElement() == nullptr)
        {
            out << "/>";
            return;
        }

        out << '>';
        for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            AppendOneLine (out, *child);
        out << "</" << element.getTagName() << '>';
    }
} // namespace

SettingsStore::SettingsStore (const juce::File& settingsFile) : file (settingsFile) {}

juce::Result SettingsStore::Load()
{
    juce::StringPairArray loaded (false);
    auto result = juce::Result::ok();

    if (file.exists())
    {
        juce::String error;
        const auto root = SafeXmlReader::ParseFile (file, &error);
        if (root == nullptr)
            result = juce::Result::fail (error);
        else if (! root->hasTagName (kFileTag))
            result = juce::Result::fail ("Not a settings file: " + file.getFullPathName());
        else
            for (auto* entry : root->getChildWithTagNameIterator (kValueTag))
            {
                const auto name = entry->getStringAttribute (kNameAttribute);
                if (name.isEmpty())
                    continue;

                juce::String value;
                if (const auto* kept = entry->getFirstChildElement())
                    AppendOneLine (value, *kept);
                else
                    value = entry->getStringAttribute (kValueAttribute);
                loaded.set (name, value);
            }
    }

    const juce::ScopedLock sl (lock);
    values = result.wasOk() ? loaded : juce::StringPairArray (false);
    changed = false;
    return result;
}

bool SettingsStore::Save()
{
    const juce::ScopedLock sl (lock);
    if (file.isDirectory() || file.getParentDirectory().createDirectory().failed())
        return false;

    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << kNewLine << kNewLine << '<' << kFileTag << '>' << kNewLine;
    for (int i = 0; i < values.size(); ++i)
        text << "  <" << kValueTag << ' ' << kNameAttribute << "=\"" << EscapedText (values.getAllKeys()[i], true)
             << "\" " << kValueAttribute << "=\"" << EscapedText (values.getAllValues()[i], true) << "\"/>" << kNewLine;
    text << "</" << kFileTag << '>' << kNewLine;

    juce::TemporaryFile temporary (file);
    if (! temporary.getFile().replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8())
        || ! temporary.overwriteTargetFileWithTemporary())
        return false;

    changed = false;
    return true;
}

bool SettingsStore::SaveIfNeeded()
{
    const juce::ScopedLock sl (lock);
    return ! changed || Save();
}

bool SettingsStore::NeedsSaving() const
{
    const juce::ScopedLock sl (lock);
    return changed;
}

juce::String SettingsStore::getValue (juce::StringRef key, const juce::String& fallback) const
{
    const juce::ScopedLock sl (lock);
    const auto index = values.getAllKeys().indexOf (key);
    return index >= 0 ? values.getAllValues()[index] : fallback;
}

bool SettingsStore::getBoolValue (juce::StringRef key, bool fallback) const
{
    const juce::ScopedLock sl (lock);
    const auto index = values.getAllKeys().indexOf (key);
    return index >= 0 ? values.getAllValues()[index].getIntValue() != 0 : fallback;
}

bool SettingsStore::containsKey (juce::StringRef key) const
{
    const juce::ScopedLock sl (lock);
    return values.getAllKeys().contains (key);
}

void SettingsStore::setValue (const juce::String& key, const juce::var& value)
{
    if (key.isEmpty())
        return;

    const auto text = value.toString();
    const juce::ScopedLock sl (lock);
    const auto index = values.getAllKeys().indexOf (key);
    if (index < 0 || values.getAllValues()[index] != text)
    {
        values.set (key, text);
        changed = true;
    }
}

void SettingsStore::removeValue (juce::StringRef key)
{
    const juce::ScopedLock sl (lock);
    if (values.getAllKeys().contains (key))
    {
        values.remove (key);
        changed = true;
    }
}

juce::String SettingsStore::EscapedText (const juce::String& text, bool inAttribute)
{
    juce::String out;
    out.preallocateBytes (text.getNumBytesAsUTF8());
    for (const auto c : text)
    {
        switch (c)
        {
            case '&': out << "&amp;"; break;
            case '<': out << "&lt;"; break;
            case '>': out << "&gt;"; break;
            case '"': out << (inAttribute ? "&quot;" : "\""); break;
            // A parser turns these into spaces in an attribute, and a carriage return anywhere into a line feed.
            case '\t': out << (inAttribute ? "&#9;" : "\t"); break;
            case '\n': out << (inAttribute ? "&#10;" : "\n"); break;
            case '\r': out << "&#13;"; break;
            default:
                if (IsXmlCharacter (c))
                    out += c;
                break;
        }
    }
    return out;
}
