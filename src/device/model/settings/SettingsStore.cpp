#include "device/model/settings/SettingsStore.h"

#include "device/model/xml/SafeXmlReader.h"
#include "device/protocol/QORUtilities.h"

namespace
{
    const char* const kFileTag = "PROPERTIES";
    const char* const kValueTag = "VALUE";
    const char* const kNameAttribute = "name";
    const char* const kValueAttribute = "val";
    const std::string kFileStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    const std::string kFileEnd = "</PROPERTIES>\r\n";

    bool IsXmlCharacter (juce::juce_wchar c)
    {
        if (c < 0x20)
            return c == '\t' || c == '\n' || c == '\r';

        return ! (c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
    }

    // Appends `text` as XML text. The characters XML 1.0 cannot carry (control characters other than tab,
    // line feed and carriage return, U+FFFE, U+FFFF) are left out, so the file stays readable. Into a
    // standard string: the framework's string grows by copying itself on every append.
    void AppendEscaped (std::string& out, const juce::String& text, bool inAttribute)
    {
        for (const auto c : text)
        {
            switch (c)
            {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += inAttribute ? "&quot;" : "\""; break;
                // A parser turns these into spaces in an attribute, and a carriage return anywhere into a line feed.
                case '\t': out += inAttribute ? "&#9;" : "\t"; break;
                case '\n': out += inAttribute ? "&#10;" : "\n"; break;
                case '\r': out += "&#13;"; break;
                default:
                    if (IsXmlCharacter (c))
                    {
                        char utf8[8] = {};
                        juce::CharPointer_UTF8 end (utf8);
                        end.write (c);
                        out.append (utf8, (size_t) (end.getAddress() - utf8));
                    }
                    break;
            }
        }
    }

    std::string EntryLine (const juce::String& key, const juce::String& value)
    {
        std::string line = "  <VALUE name=\"";
        AppendEscaped (line, key, true);
        line += "\" val=\"";
        AppendEscaped (line, value, true);
        line += "\"/>\r\n";
        return line;
    }

    // An element kept by an earlier version, as one line of text: what those versions read back.
    void AppendOneLine (std::string& out, const juce::XmlElement& element)
    {
        if (element.isTextElement())
        {
            AppendEscaped (out, element.getText(), false);
            return;
        }

        out += '<';
        out += element.getTagName().toStdString();
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            out += ' ';
            out += element.getAttributeName (i).toStdString();
            out += "=\"";
            AppendEscaped (out, element.getAttributeValue (i), true);
            out += '"';
        }

        if (element.getFirstChildElement() == nullptr)
        {
            out += "/>";
            return;
        }

        out += '>';
        for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            AppendOneLine (out, *child);
        out += "</";
        out += element.getTagName().toStdString();
        out += '>';
    }
} // namespace

SettingsStore::SettingsStore (const juce::File& settingsFile) : file (settingsFile) {}

SettingsStore::LoadOutcome SettingsStore::Load (juce::String* reason)
{
    auto outcome = LoadOutcome::loaded;
    juce::String why;
    std::unique_ptr<juce::XmlElement> root;

    if (file.exists())
    {
        // One byte past what the reader accepts is enough for it to refuse a larger file.
        juce::MemoryBlock bytes;
        juce::FileInputStream stream (file);
        if (stream.openedOk())
            stream.readIntoMemoryBlock (bytes, (ssize_t) SafeXmlReader::maxTextBytes + 1);

        if (stream.getStatus().failed())
        {
            outcome = LoadOutcome::unreadable;
            why = stream.getStatus().getErrorMessage();
        }
        else if (root = SafeXmlReader::Parse (bytes, &why); root == nullptr)
            outcome = LoadOutcome::refused;
        else if (! root->hasTagName (kFileTag))
        {
            outcome = LoadOutcome::refused;
            why = "Not a settings file";
        }
    }

    const juce::ScopedLock sl (lock);
    entries.clear();
    index.clear();
    entryBytes = 0;
    changed = false;

    if (outcome != LoadOutcome::loaded)
    {
        if (reason != nullptr)
            *reason = why;
        return outcome;
    }

    if (root != nullptr)
        for (auto* entry : root->getChildWithTagNameIterator (kValueTag))
        {
            const auto name = entry->getStringAttribute (kNameAttribute);
            if (name.isEmpty())
                continue;

            auto text = entry->getStringAttribute (kValueAttribute);
            if (const auto* kept = entry->getFirstChildElement())
            {
                std::string oneLine;
                AppendOneLine (oneLine, *kept);
                text = juce::String::fromUTF8 (oneLine.data(), (int) oneLine.size());
            }
            Put (name, text, EntryLine (name, text));
        }

    return outcome;
}

void SettingsStore::Put (const juce::String& key, const juce::String& value, std::string line)
{
    entryBytes += line.size();

    if (const auto found = index.find (key); found != index.end())
    {
        auto& entry = entries[found->second];
        entryBytes -= entry.line.size();
        entry.value = value;
        entry.line = std::move (line);
        return;
    }

    index.emplace (key, entries.size());
    entries.push_back ({ key, value, std::move (line) });
}

size_t SettingsStore::FileBytes() const
{
    const juce::ScopedLock sl (lock);
    return kFileStart.size() + entryBytes + kFileEnd.size();
}

juce::Result SettingsStore::Save()
{
    const juce::ScopedLock sl (lock);
    if (file.isDirectory())
        return juce::Result::fail ("A folder is in the place of " + file.getFullPathName());

    // Only a file loaded from an earlier version can get here larger than the reader accepts.
    if (FileBytes() > SafeXmlReader::maxTextBytes)
        return juce::Result::fail ("The settings would be larger than the "
                                   + juce::File::descriptionOfSizeInBytes ((juce::int64) SafeXmlReader::maxTextBytes)
                                   + " the settings file may hold");

    juce::MemoryOutputStream text (FileBytes());
    text.write (kFileStart.data(), kFileStart.size());
    for (const auto& entry : entries)
        text.write (entry.line.data(), entry.line.size());
    text.write (kFileEnd.data(), kFileEnd.size());

    if (const auto written = WriteMemoryBlock (file.getFullPathName(), text.getMemoryBlock()); written.failed())
        return written;

    changed = false;
    return juce::Result::ok();
}

juce::Result SettingsStore::SaveIfNeeded()
{
    const juce::ScopedLock sl (lock);
    return changed ? Save() : juce::Result::ok();
}

bool SettingsStore::NeedsSaving() const
{
    const juce::ScopedLock sl (lock);
    return changed;
}

juce::String SettingsStore::getValue (juce::StringRef key, const juce::String& fallback) const
{
    const juce::ScopedLock sl (lock);
    const auto found = index.find (juce::String (key));
    return found != index.end() ? entries[found->second].value : fallback;
}

bool SettingsStore::getBoolValue (juce::StringRef key, bool fallback) const
{
    const juce::ScopedLock sl (lock);
    const auto found = index.find (juce::String (key));
    return found != index.end() ? entries[found->second].value.getIntValue() != 0 : fallback;
}

bool SettingsStore::containsKey (juce::StringRef key) const
{
    const juce::ScopedLock sl (lock);
    return index.count (juce::String (key)) != 0;
}

bool SettingsStore::setValue (const juce::String& key, const juce::var& value)
{
    if (key.isEmpty())
        return false;

    const auto text = value.toString();
    const juce::ScopedLock sl (lock);
    const auto found = index.find (key);
    if (found != index.end() && entries[found->second].value == text)
        return true;

    // A change that does not grow the file is always taken: a file of an earlier version may be over.
    const auto oldBytes = found != index.end() ? entries[found->second].line.size() : 0;
    auto line = EntryLine (key, text);
    if (line.size() > oldBytes && FileBytes() - oldBytes + line.size() > SafeXmlReader::maxTextBytes)
        return false;

    Put (key, text, std::move (line));
    changed = true;
    return true;
}

void SettingsStore::removeValue (juce::StringRef key)
{
    const juce::ScopedLock sl (lock);
    const auto found = index.find (juce::String (key));
    if (found == index.end())
        return;

    const auto position = found->second;
    entryBytes -= entries[position].line.size();
    entries.erase (entries.begin() + (std::ptrdiff_t) position);
    index.erase (found);
    for (auto i = position; i < entries.size(); ++i)
        index[entries[i].key] = i;
    changed = true;
}
