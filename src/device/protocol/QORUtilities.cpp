/*
 * Looks values up in small tables, folds buffers into XOR checksums, converts between tempo and
 * milliseconds, tidies names for display and writes files. A table lookup walks from the first row
 * to the end row, so the earliest match wins and a table without its end row would be read past
 * its end. ReformatString drives the text helpers: it splits a name with TokenizeString, then
 * takes each token through the exclusion list, the special replacements and title case, in that
 * order, and joins the results. MakeSafeFileName and CreateUniqueFileName both rely on JUCE's
 * rules for legal names.
 */
#include "device/protocol/QORUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

// The size is stated here and in the header, so both change with the entries: with fewer texts
// than 82 the rest would be null pointers, which MatchesStringExclusionList would go on to
// compare. TokenizeString parts letters from digits, so an entry mixing the two could not match a
// token.
const char* const g_exclusionList[82] = {
    "AA",  "AB",  "AC",  "ACB", "ADSR", "AFS", "AQ",  "AT",  "XJ",  "BB",   "BBD", "BE",  "BF", "BG",
    "BS",  "BQ",  "CA",  "CCV", "CE",   "CJ",  "CS",  "DC",  "EC",  "ECC",  "EF",  "EL",  "EJ", "EV",
    "QOR", "FET", "FT",  "FW",  "GB",   "HBE", "HRM", "HV",  "II",  "IIC",  "III", "IV",  "JJ", "JM",
    "JS",  "JVM", "KSM", "KT",  "LED",  "LD",  "LFO", "LV",  "ML",  "NR",   "OD",  "ODS", "OH", "PI",
    "PVH", "RCA", "RCB", "RMS", "RNR",  "RV",  "RW",  "SDD", "SE",  "SF",   "SLP", "SM",  "SV", "TAF",
    "TB",  "TV",  "TX",  "VD",  "US",   "USA", "USB", "VI",  "VII", "VIII", "IX",  "XTC",
};

//==============================================================================
juce::String GetStringByValue (const STRING_VALUE_LIST* table, int value)
{
    // The value -1 ends the scan and so cannot be looked up itself. No match, like a null table,
    // gives an empty string.
    if (table != nullptr)
        for (auto* row = table; row->value != -1; ++row)
            if (row->value == value)
                return row->text;

    return {};
}

int GetValueByString (const STRING_VALUE_LIST* table, const juce::String& text)
{
    // The comparison is case-sensitive, and of several rows with the same text the first one gives
    // the value.
    if (table != nullptr)
        for (auto* row = table; row->value != -1; ++row)
            if (text == row->text)
                return row->value;

    return -1;
}

// Natural order, case-insensitive; a missing operand compares as equal.
static int _GetSortedStringValueList_compare (const juce::String* first, const juce::String* second)
{
    if (first == nullptr || second == nullptr)
        return 0;

    return first->compareNatural (*second, false);
}

void GetSortedStringValueList (const STRING_VALUE_LIST* table, juce::StringArray& out)
{
    if (table == nullptr)
        return;

    // Sorting happens in a local list, so entries already in `out` keep their places and the
    // sorted texts follow them.
    juce::StringArray texts;
    for (auto* row = table; row->value != -1; ++row)
        texts.add (row->text);

    // Natural order puts "Cab 2" before "Cab 10". Texts that differ only in case compare as equal,
    // and the stable sort keeps those in table order.
    std::stable_sort (texts.begin(), texts.end(),
                      [] (const juce::String& a, const juce::String& b)
                      { return _GetSortedStringValueList_compare (&a, &b) < 0; });
    out.addArray (texts);
}

int GetTypeById (const TYPE_ID_LIST* table, int id)
{
    // Several types may share one id; the first such row decides, so row order matters here.
    if (table != nullptr)
        for (auto* row = table; row->type != -1; ++row)
            if (row->id == id)
                return row->type;

    return -1;
}

int GetIdByType (const TYPE_ID_LIST* table, int type)
{
    if (table != nullptr)
        for (auto* row = table; row->type != -1; ++row)
            if (row->type == type)
                return row->id;

    return -1;
}

// `major` and `minor` are written only when the model is found; on false they keep what the caller
// had in them.
bool GetDeviceVersion (const DEVICE_DATA* table, int model, int& major, int& minor)
{
    if (table != nullptr)
    {
        for (auto* row = table; row->model != -1; ++row)
        {
            if (row->model == model)
            {
                major = row->major;
                minor = row->minor;
                return true;
            }
        }
    }

    return false;
}

//==============================================================================
template <typename Word>
static Word xorWords (const Word* data, unsigned long count)
{
    // Null data or a zero count leaves the sum at 0. For 0x10, 0x03, 0x11 it runs 0x10, 0x13,
    // 0x02.
    Word sum = 0;
    if (data != nullptr)
        for (unsigned long i = 0; i < count; ++i)
            sum ^= data[i];

    return sum;
}

juce::uint8 CalculateChecksum (const juce::uint8* data, unsigned long count)
{
    // MIDI data bytes must have the top bit clear, so the sum is cut to 7 bits: 0xF0 and 0x01 give
    // 0xF1, sent as 0x71. SysExMultiMsgTimer compares this with the second-to-last byte of each
    // message.
    return (juce::uint8) (xorWords (data, count) & 0x7F);
}

// `count` is a number of 16-bit words, not bytes, and the result keeps its full width, unlike the
// 7-bit byte checksum.
juce::uint16 CalculateChecksumWord (const juce::uint16* data, unsigned long count)
{
    return xorWords (data, count);
}

juce::uint32 CalculateChecksumDWord (const juce::uint32* data, unsigned long count)
{
    return xorWords (data, count);
}

//==============================================================================
juce::uint16 convertMillisecondsToBpm (double milliseconds)
{
    // Without this test 0 ms would divide to infinity and come out as 65535 below.
    if (milliseconds == 0.0)
        return 0;

    // rint rounds a tie to the even neighbour under the default rounding mode.
    const auto bpm = std::rint (60000.0 / milliseconds);

    if (! (bpm > 0.0)) // also catches NaN
        return 0;

    // The limit comes before the cast because converting an out-of-range double to an integer is
    // undefined. 500 ms gives 120, while 0.5 ms gives 120000 and is held at 65535.
    return bpm > 65535.0 ? (juce::uint16) 65535 : (juce::uint16) bpm;
}

double convertBpmToMilliseconds (juce::uint16 bpm)
{
    return bpm == 0 ? 0.0 : 60000.0 / (double) bpm;
}

//==============================================================================
bool stringOnlyContainsNumeric (const juce::String& text, bool allowSign, bool allowDecimalPoint)
{
    // The loop would accept an empty text, so it is refused here; isDigitsOnly relies on that to
    // treat a missing neighbour as no number.
    if (text.isEmpty())
        return false;

    bool seenPoint = false;
    int index = 0;

    for (auto c : text)
    {
        // A sign counts only as the first character: "-5" passes when signs are allowed, "5-" does
        // not.
        if (c == '+' || c == '-')
        {
            if (! allowSign || index != 0)
                return false;
        }
        else if (c == '.')
        {
            if (! allowDecimalPoint || seenPoint)
                return false;

            seenPoint = true;
        }
        else if (c < '0' || c > '9')
        {
            return false;
        }

        ++index;
    }

    return true;
}

bool convertJuceStringToBrekvoxString (const juce::String& text, char* buffer, int width)
{
    if (buffer == nullptr)
        return false;

    // A width of zero or less leaves nothing to write and counts as success; only a null buffer
    // fails.
    if (width <= 0)
        return true;

    // The field is space-padded and gets exactly `width` bytes with no terminating null, so it
    // must not be read as a C string.
    std::memset (buffer, ' ', (size_t) width);

    auto trimmed = text.trimEnd();
    const int count = juce::jmin (width, trimmed.length());
    auto c = trimmed.getCharPointer();

    // Each character, not each UTF-8 byte, becomes one 7-bit byte. ASCII passes unchanged, but a
    // character beyond it turns into another: 0xE9 becomes 0x69, "i".
    for (int i = 0; i < count; ++i)
        buffer[i] = (char) (c.getAndAdvance() & 0x7F);

    return true;
}

//==============================================================================
// Character classes of the default POSIX locale: ASCII only.
static bool isAsciiLetter (juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
static bool isAsciiDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}
static bool isAsciiSpace (juce::juce_wchar c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
static bool isAsciiPunct (juce::juce_wchar c)
{
    return c > ' ' && c < 0x7F && ! isAsciiLetter (c) && ! isAsciiDigit (c);
}

void TokenizeString (const juce::String& text, juce::StringArray& out)
{
    juce::String token;
    juce::juce_wchar previous = 0;
    bool first = true;

    for (auto c : text)
    {
        if (! first)
        {
            // A token ends where a run of one class ends: "Amp 12x" gives "Amp", " ", "12", "x".
            // Control and non-ASCII characters belong to no class, so they end a run before them
            // but start no split after them.
            const bool split =
                (isAsciiLetter (previous) && ! isAsciiLetter (c)) || (isAsciiDigit (previous) && ! isAsciiDigit (c))
                || (isAsciiSpace (previous) && ! isAsciiSpace (c)) || (isAsciiPunct (previous) && ! isAsciiPunct (c));
            if (split)
            {
                out.add (token);
                token.clear();
            }
        }

        token << juce::String::charToString (c);
        previous = c;
        first = false;
    }

    // The last run has no following character to close it, so it is added here; an empty text
    // therefore yields one empty token. Joined together, the tokens give back the text exactly.
    out.add (token);
}

// The match is case-sensitive: "LED" is kept, while "led" goes on to be title-cased as "Led".
bool MatchesStringExclusionList (const juce::String& token)
{
    for (auto* entry : g_exclusionList)
        if (token == entry)
            return true;

    return false;
}

static bool isDigitsOnly (const juce::String& text)
{
    return stringOnlyContainsNumeric (text, false, false);
}

static juce::String titleCase (const juce::String& token)
{
    juce::String result;
    bool seenLetter = false;

    for (auto c : token)
    {
        if (juce::CharacterFunctions::isLetter (c))
        {
            c = seenLetter ? juce::CharacterFunctions::toLowerCase (c) : juce::CharacterFunctions::toUpperCase (c);
            seenLetter = true;
        }

        result << juce::String::charToString (c);
    }

    return result;
}

// The replacement of one token, or an empty optional when the token is title-cased or kept.
static std::optional<juce::String> replacementFor (const juce::String& t, const juce::String& n, const juce::String& p)
{
    // `t` is the token, `n` the next one and `p` the previous one; a missing neighbour is empty.
    // Spaces are tokens too, so these rules need direct contact.
    if (t == "W" && n == "/")
        return juce::String ("w");

    if (p == "'" && t == "S")
        return juce::String ("s");

    // "4X12" splits into "4", "X", "12" and becomes "4x12"; "4 X 12" does not match, as the
    // neighbours of its "X" are spaces.
    if (t.equalsIgnoreCase ("X") && isDigitsOnly (n) && isDigitsOnly (p))
        return juce::String ("x");

    for (auto* suffix : { "ST", "ND", "RD", "TH", "US" })
        if (t.equalsIgnoreCase (suffix) && isDigitsOnly (p))
            return juce::String (suffix).toLowerCase();

    if (t == "DB")
        return juce::String ("dB");

    // A zero typed for the letter splits "STERE0" into "STERE" and "0"; this turns it into
    // "Stereo".
    if (t == "0" && p.equalsIgnoreCase ("stere"))
        return juce::String ("o");

    if (t.equalsIgnoreCase ("eigth"))
        return juce::String ("Eighth");

    if (t.equalsIgnoreCase ("veridyn"))
        return juce::String ("Veridyn");

    if (t.equalsIgnoreCase ("jmpre"))
        return juce::String ("JMPre");

    return std::nullopt;
}

// For example, "4X12 DRIVE W/ LED" becomes "4x12 Drive w/ LED".
void ReformatString (juce::String& name)
{
    juce::StringArray tokens;
    TokenizeString (name, tokens);

    juce::String result, previous;

    for (int i = 0; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];
        const auto next = i + 1 < tokens.size() ? tokens[i + 1] : juce::String();

        // The exclusion list is asked first, so a listed token is kept even where a replacement
        // rule would also fit.
        if (MatchesStringExclusionList (token))
        {
            result << token;
            previous = token;
        }
        else if (auto replacement = replacementFor (token, next, previous))
        {
            result << *replacement;
            previous = *replacement;
        }
        else
        {
            result << titleCase (token);
            previous = token;
        }
    }

    name = result;
}

void CreateFormattedNumberArray (
    int first, int count, const juce::String& prefix, const juce::String& suffix, bool zeroPad, juce::StringArray& out)
{
    if (count <= 0)
        return;

    // The padding width comes from the count, not from the largest number: 12 numbers from 1 run
    // "01" to "12", and 10 numbers from 0 run "00" to "09". Longer numbers are not cut.
    const int digits = juce::String (count).length();

    for (int n = first; n < first + count; ++n)
    {
        auto number = juce::String (n);
        if (zeroPad)
            number = number.paddedLeft ('0', digits);

        out.add (prefix + number + suffix);
    }
}

//==============================================================================
juce::String getDocumentPath()
{
    // Despite the name, this is the folder holding the running binary, not the user's documents
    // folder.
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    auto path = folder.getFullPathName();
    return path.isEmpty() ? juce::String (".") : path;
}

juce::Result WriteMemoryBlock (const juce::String& path, const juce::MemoryBlock& data)
{
    if (! juce::File::isAbsolutePath (path))
        return juce::Result::fail ("Not an absolute path: " + path);

    const juce::File target (path);
    auto parent = target.getParentDirectory();

    if (! parent.isDirectory())
    {
        auto created = parent.createDirectory();
        if (created.failed())
            return created;
    }

    // The temporary file is deleted when this object goes out of scope, so the early returns below
    // leave no debris beside the target.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // Unbuffered: the framework's buffered write drops a short write at the flush (a full disk),
        // while a direct write reports it. The flush's sync reports what the disk refused later.
        juce::FileOutputStream stream (temporary.getFile(), 0);
        if (stream.failedToOpen())
            return stream.getStatus();

        // A write can fail without the stream recording a reason, hence the general message as a
        // fallback.
        if (! stream.write (data.getData(), data.getSize()))
            return stream.getStatus().failed() ? stream.getStatus() : juce::Result::fail ("Could not write " + path);

        stream.flush();
        if (stream.getStatus().failed())
            return stream.getStatus();
    }

    // The framework does not report the close; a file of another size did not close whole.
    if (temporary.getFile().getSize() != (juce::int64) data.getSize())
        return juce::Result::fail ("Could not write " + path);

    // The stream's block has ended by now, so the file is closed; Windows would refuse to move an
    // open one. Up to this step the old target is untouched.
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Could not replace " + path);

    return juce::Result::ok();
}

bool CreateUniqueFileName (const juce::String& folder,
                           const juce::String& name,
                           const juce::String& extension,
                           bool timeStamp,
                           juce::String& out)
{
    if (name.isEmpty() && extension.isEmpty())
        return false;

    // The time is read once, before the loop, so the candidates differ only in their counter.
    const auto stamp = timeStamp ? juce::Time::getCurrentTime().formatted ("_%Y%m%d_%H%M%S") : juce::String();
    const auto base =
        folder.endsWith (juce::File::getSeparatorString()) ? folder : folder + juce::File::getSeparatorString();
    // Only the name is made legal. The folder and the extension go in as given, so the extension
    // must bring its own dot.
    const auto legalName = juce::File::createLegalFileName (name);

    // The plain name is tried first, then "(1)" up to "(999)". If all are taken, the call fails
    // and `out` stays as it was.
    for (int counter = 0; counter < 1000; ++counter)
    {
        const auto suffix = counter == 0 ? juce::String() : "(" + juce::String (counter) + ")";
        const auto candidate = base + legalName + stamp + suffix + extension;

        // Nothing is created here: until the caller makes the file, a further call can return the
        // same path.
        if (! juce::File (candidate).exists())
        {
            out = candidate;
            return true;
        }
    }

    return false;
}

void ClearUuid (juce::Uuid& uuid)
{
    // A default-constructed juce::Uuid is a new random identifier, so the null one has to be asked
    // for by name.
    uuid = juce::Uuid::null();
}

// "../amp" loses its separator to become "..amp", then its leading dots, leaving "amp". Callers
// must handle an empty result.
juce::String MakeSafeFileName (const juce::String& name)
{
    // Room for a time stamp, a counter and an extension within the usual 255-byte limit of a name.
    constexpr int maxCharacters = 100;
    constexpr size_t maxBytes = 200;

    juce::String kept;
    for (auto c : name)
        if (c >= 0x20 && ! (c >= 0x7F && c <= 0x9F))
            kept += juce::String::charToString (c);

    // Leading dots would make "." or "..", which name the folder itself or its parent, or a hidden file.
    auto safe = juce::File::createLegalFileName (kept).trim().trimCharactersAtStart (". ");
    // The cut can fall just after a space, so the end is trimmed again.
    safe = safe.substring (0, maxCharacters).trimEnd();
    // One character can take several UTF-8 bytes: 100 characters of 3 bytes make 300, and the loop
    // stops at 66 characters, 198 bytes. Dropping whole characters never splits a sequence.
    while (safe.getNumBytesAsUTF8() > maxBytes)
        safe = safe.dropLastCharacters (1);

    return safe;
}
