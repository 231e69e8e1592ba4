/*
 * Keeps named text values in memory and moves them to and from an XML properties file. Load parses
 * the file into `entries`, setValue and removeValue change them, and Save writes them out as text
 * built here. AppendEntryLine defines an entry's line for both writing and counting, so the
 * running total in `entryBytes` gives the size of the next file without building it. The public
 * methods that touch the values share one lock, which the same thread may enter again; that lets
 * SaveIfNeeded call Save, and Save call FileBytes, while holding it.
 */
#include "device/model/settings/SettingsStore.h"

#include "device/model/xml/SafeXmlReader.h"
#include "device/protocol/QORUtilities.h"

#include <string_view>

namespace
{
    const char* const kFileTag = "PROPERTIES";
    const char* const kValueTag = "VALUE";
    const char* const kNameAttribute = "name";
    const char* const kValueAttribute = "val";
    constexpr std::string_view kFileStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    constexpr std::string_view kFileEnd = "</PROPERTIES>\r\n";

    bool IsXmlCharacter (juce::juce_wchar c)
    {
        if (c < 0x20)
            return c == '\t' || c == '\n' || c == '\r';

        // Surrogate halves are not characters by themselves. The string is walked by code point,
        // so a character above U+FFFF arrives here as one value and passes.
        return ! (c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
    }

    // Where the file's text goes: appended to a string, or only counted.
    struct TextOut
    {
        // Null means count only: the same writing code runs, but no text is built.
        std::string* text = nullptr;
        size_t bytes = 0;

        TextOut& operator<< (std::string_view part)
        {
            bytes += part.size();
            if (text != nullptr)
                text->append (part);
            return *this;
        }
    };

    // `text` as XML text. The characters XML 1.0 cannot carry (control characters other than tab, line
    // feed and carriage return, U+FFFE, U+FFFF) are left out, so the file stays readable. Into a standard
    // string: the framework's string grows by copying itself on every append.
    void AppendEscaped (TextOut& out, const juce::String& text, bool inAttribute)
    {
        for (const auto c : text)
        {
            switch (c)
            {
                case '&': out << "&amp;"; break;
                case '<': out << "&lt;"; break;
                case '>': out << "&gt;"; break;
                // Attribute values are written between double quotes, so a bare one would end the
                // value early; in element text it is harmless.
                case '"': out << (inAttribute ? "&quot;" : "\""); break;
                // A parser turns these into spaces in an attribute, and a carriage return anywhere into a line feed.
                case '\t': out << (inAttribute ? "&#9;" : "\t"); break;
                case '\n': out << (inAttribute ? "&#10;" : "\n"); break;
                case '\r': out << "&#13;"; break;
                default:
                    if (IsXmlCharacter (c))
                    {
                        // A code point takes at most four bytes in UTF-8. `write` moves `end` past
                        // them, so the distance from the start is their number: U+00E9 gives 2.
                        char utf8[8] = {};
                        juce::CharPointer_UTF8 end (utf8);
                        end.write (c);
                        out << std::string_view (utf8, (size_t) (end.getAddress() - utf8));
                    }
                    break;
            }
        }
    }

    void AppendEntryLine (TextOut& out, const juce::String& key, const juce::String& value)
    {
        out << "  <VALUE name=\"";
        AppendEscaped (out, key, true);
        out << "\" val=\"";
        AppendEscaped (out, value, true);
        out << "\"/>\r\n";
    }

    // Runs the real line writer against a counter, so the count cannot differ from what Save
    // writes. Key A with value 1 takes 29 bytes; with the value & it takes 33, because the escaped
    // form is five bytes long.
    size_t EntryLineBytes (const juce::String& key, const juce::String& value)
    {
        TextOut counter;
        AppendEntryLine (counter, key, value);
        return counter.bytes;
    }

    // An element kept by an earlier version, as one line of text: what those versions read back.
    void AppendOneLine (TextOut& out, const juce::XmlElement& element)
    {
        // Text elements have no tag or attributes of their own; their escaped content is all there
        // is, and the recursion ends here.
        if (element.isTextElement())
        {
            AppendEscaped (out, element.getText(), false);
            return;
        }

        out << "<" << element.getTagName().toStdString();
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            out << " " << element.getAttributeName (i).toStdString() << "=\"";
            AppendEscaped (out, element.getAttributeValue (i), true);
            out << "\"";
        }

        if (element.getFirstChildElement() == nullptr)
        {
            out << "/>";
            return;
        }

        out << ">";
        for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            AppendOneLine (out, *child);
        out << "</" << element.getTagName().toStdString() << ">";
    }
} // namespace

// Only remembers the path; the store stays empty until Load or setValue fills it.
SettingsStore::SettingsStore (const juce::File& settingsFile) : file (settingsFile) {}

SettingsStore::LoadOutcome SettingsStore::Load (juce::String* reason)
{
    // A missing file keeps this outcome with a null `root`, so a first run ends as a successful
    // load with no values.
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

        // Checked after the read, so it covers a file that did not open as well as one that failed
        // halfway. Parsing such partial bytes would report a good file as refused.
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

    // Reading and parsing are done before the lock is taken, so other threads can use the old
    // values up to this point.
    const juce::ScopedLock sl (lock);
    entries.clear();
    index.clear();
    entryBytes = 0;
    changed = false;

    // The old values are already gone here, so after a failed load the store is empty and counts
    // as unchanged.
    if (outcome != LoadOutcome::loaded)
    {
        if (reason != nullptr)
            *reason = why;
        return outcome;
    }

    if (root == nullptr)
        return outcome;

    // The number of child elements is an upper bound for the keys, so the index need not rehash
    // while it is filled.
    index.reserve ((size_t) root->getNumChildElements());
    for (auto* entry : root->getChildWithTagNameIterator (kValueTag))
    {
        const auto name = entry->getStringAttribute (kNameAttribute);
        if (name.isEmpty())
            continue;

        auto text = entry->getStringAttribute (kValueAttribute);
        // A child element wins over the value attribute, and only the first child is used.
        if (const auto* kept = entry->getFirstChildElement())
        {
            std::string oneLine;
            TextOut out { &oneLine };
            AppendOneLine (out, *kept);
            text = juce::String::fromUTF8 (oneLine.data(), (int) oneLine.size());
        }
        // The size is taken from the text as Save will write it, not from the line in the file.
        // When a name occurs twice, the later value wins and keeps the first one's place.
        Put (name, text, EntryLineBytes (name, text));
    }

    return outcome;
}

// Needs the lock held and `lineBytes` counted from this same key and value, or the total drifts
// from the real file size. It leaves `changed` alone, so that loading does not mark the store as
// needing a save.
void SettingsStore::Put (const juce::String& key, const juce::String& value, size_t lineBytes)
{
    entryBytes += lineBytes;

    // A new key gets the next position at the end; for a known key try_emplace changes nothing and
    // returns the position it has.
    const auto [found, added] = index.try_emplace (key, entries.size());
    if (added)
    {
        entries.push_back ({ key, value, lineBytes });
        return;
    }

    auto& entry = entries[found->second];
    // The new line was added to the total above, so the old one comes off: replacing 29 bytes by
    // 33 raises the total by 4.
    entryBytes -= entry.lineBytes;
    entry.value = value;
    entry.lineBytes = lineBytes;
}

// The fixed start and end take 56 and 15 bytes, so an empty store gives 71, and one entry line of
// 29 bytes makes 100.
size_t SettingsStore::FileBytes() const
{
    const juce::ScopedLock sl (lock);
    return kFileStart.size() + entryBytes + kFileEnd.size();
}

// Holds the lock through the write, so no value can change between building the text and clearing
// `changed`.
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

    std::string text;
    text.reserve (FileBytes());
    TextOut out { &text };
    out << kFileStart;
    for (const auto& entry : entries)
        AppendEntryLine (out, entry.key, entry.value);
    out << kFileEnd;

    // A failed write returns before `changed` is cleared, so a pending change is tried again by
    // the next SaveIfNeeded.
    if (const auto written = WriteMemoryBlock (file.getFullPathName(), juce::MemoryBlock (text.data(), text.size()));
        written.failed())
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

// Returns a string of its own rather than a reference, because the entry may move or go once the
// lock is released.
juce::String SettingsStore::getValue (juce::StringRef key, const juce::String& fallback) const
{
    const juce::ScopedLock sl (lock);
    const auto found = index.find (juce::String (key));
    return found != index.end() ? entries[found->second].value : fallback;
}

// The text is read as a whole number, so "1" is true, while "0" and also "true" are false. The
// fallback serves only an absent key, not an unreadable value.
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
    // Setting the same text again succeeds without marking a change, so it causes no write by
    // SaveIfNeeded.
    if (found != index.end() && entries[found->second].value == text)
        return true;

    // A change that does not grow the file is always taken: a file of an earlier version may be over.
    const auto oldBytes = found != index.end() ? entries[found->second].lineBytes : 0;
    const auto newBytes = EntryLineBytes (key, text);
    // The size is checked as if the new line had replaced the old: in a file of 100 bytes, going
    // from a line of 29 to one of 33 tests 104 against the limit. The old line is part of
    // FileBytes, so the subtraction cannot go below zero.
    if (newBytes > oldBytes && FileBytes() - oldBytes + newBytes > SafeXmlReader::maxTextBytes)
        return false;

    Put (key, text, newBytes);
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
    // Must come before the erase, which destroys the entry holding this size.
    entryBytes -= entries[position].lineBytes;
    entries.erase (entries.begin() + (std::ptrdiff_t) position);
    index.erase (found);
    // The entries behind the gap moved down by one, so their stored positions must follow.
    // Removing position 1 of four renumbers the former 2 and 3 as 1 and 2; without this, lookups
    // would return a neighbour's value.
    for (auto i = position; i < entries.size(); ++i)
        index[entries[i].key] = i;
    changed = true;
}
