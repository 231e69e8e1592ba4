#include "online/exchange/ExchangeJson.h"
#include "online/http/ReceivedText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // Builds the var straight from the parser's events, so the depth and the numbers are checked before
    // anything is kept; returning false ends the parse.
    class VarBuilder
    {
    public:
        using json = nlohmann::json;

        explicit VarBuilder (int depthLimit) : maxDepth (depthLimit) {}

        juce::var result;

        bool null() { return add ({}); }
        bool boolean (bool value) { return add (value); }
        bool number_integer (json::number_integer_t value) { return add (integer (value)); }

        bool number_unsigned (json::number_unsigned_t value)
        {
            return value <= (json::number_unsigned_t) std::numeric_limits<juce::int64>::max()
                   && add (integer ((juce::int64) value));
        }

        // The parser reads an integer that does not fit 64 bits as a real number: its text tells.
        bool number_float (json::number_float_t value, const json::string_t& text)
        {
            return text.find_first_of (".eE") != json::string_t::npos && std::isfinite (value) && add (value);
        }

        // A "\u0000" decodes to a zero byte, which would cut the text short.
        bool string (json::string_t& value)
        {
            juce::String text;
            return ReceivedText::Decode (value.data(), value.size(), text) && add (text);
        }
        bool binary (json::binary_t&) { return false; }

        bool start_object (std::size_t) { return open (juce::var (new juce::DynamicObject())); }

        bool key (json::string_t& name)
        {
            auto* object = stack.back().container.getDynamicObject();
            juce::String text;
            if (! ReceivedText::Decode (name.data(), name.size(), text) || text.isEmpty()
                || object->getProperties().size() >= ExchangeJson::maxObjectMembers)
                return false;

            stack.back().key = text;
            return true;
        }

        bool end_object() { return close(); }
        bool start_array (std::size_t) { return open (juce::Array<juce::var>()); }
        bool end_array() { return close(); }

        bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    private:
        struct Open
        {
            juce::var container;
            juce::String key;
        };

        static juce::var integer (juce::int64 value)
        {
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                return (int) value;
            return value;
        }

        bool add (const juce::var& value)
        {
            if (stack.empty())
                result = value;
            else if (auto* array = stack.back().container.getArray())
                array->add (value);
            else
                stack.back().container.getDynamicObject()->setProperty (stack.back().key, value);
            return true;
        }

        bool open (const juce::var& container)
        {
            if ((int) stack.size() >= maxDepth)
                return false;

            stack.push_back ({ container, {} });
            return true;
        }

        bool close()
        {
            auto container = std::move (stack.back().container);
            stack.pop_back();
            return add (container);
        }

        int maxDepth;
        std::vector<Open> stack;
    };
} // namespace

bool ExchangeJson::Parse (const juce::MemoryBlock& text, int maxDepth, juce::var& result)
{
    // The parser takes a zero byte for the end of the text, so the whole reply is checked first: whatever
    // follows a zero byte would be neither read nor refused.
    const auto* begin = static_cast<const char*> (text.getData());
    VarBuilder builder (maxDepth);
    if (begin == nullptr || ! ReceivedText::IsWellFormed (begin, text.getSize())
        || ! nlohmann::json::sax_parse (begin, begin + text.getSize(), &builder))
        return false;

    result = builder.result;
    return true;
}

juce::int32 ExchangeJson::ToInt32 (const juce::var& value)
{
    if (! IsNumber (value))
        return 0;

    const double number = value;
    if (std::isnan (number))
        return 0;

    return (juce::int32) juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                       (double) std::numeric_limits<juce::int32>::max(), number);
}

bool ExchangeJson::ToBoolean (const juce::var& value)
{
    if (value.isBool())
        return (bool) value;

    return IsNumber (value) && (double) value != 0.0;
}
