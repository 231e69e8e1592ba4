/*
 * Parses UTF-8 XML held in memory or in a file into a juce::XmlElement tree, under limits on size,
 * nesting and attribute count, and refuses document types. The file and memory-block entry points
 * both end in the pointer version of Parse, which drives expat once over the whole text. Expat
 * calls back into a TreeBuilder, which keeps the open elements on a stack and hands each finished
 * one to its parent. A failure at any stage yields a null result and, if the caller asked for it,
 * a reason.
 */
#include "device/model/xml/SafeXmlReader.h"

#include <expat.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
    // Turns expat's events into the framework's element tree, shaped as the framework's own parser shapes
    // it: a run of text (comments and instructions inside it skipped) becomes one text element unless it is
    // only white space, and a CDATA section a text element of its own.
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (XML_Parser p) : parser (p)
        {
            // Expat keeps this address and passes it to every handler, so the builder must stay
            // where it is until parsing ends; a moved builder would leave the handlers writing to
            // the old object.
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
            XML_SetCharacterDataHandler (parser, &TreeBuilder::characters);
            XML_SetCdataSectionHandler (parser, &TreeBuilder::startCdata, &TreeBuilder::endCdata);
            XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::startDoctype);
            XML_SetEntityDeclHandler (parser, &TreeBuilder::entityDeclaration);
        }

        std::unique_ptr<juce::XmlElement> root;
        juce::String refusal;

    private:
        // Children wait here until the end tag, since they are attached in one go by endElement.
        struct Open
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        static TreeBuilder& of (void* user) { return *static_cast<TreeBuilder*> (user); }

        // The framework pools every name behind a lock; a document repeats few names many times.
        const juce::Identifier& identifier (const XML_Char* name)
        {
            auto known = names.find (name);
            if (known == names.end())
                known = names.emplace (name, juce::Identifier (juce::String (juce::CharPointer_UTF8 (name)))).first;
            return known->second;
        }

        // Expat may still report a few events after a stop; none of them is taken.
        bool stopped() const { return refusal.isNotEmpty(); }

        void refuse (const juce::String& why)
        {
            // The first reason wins, so a later refusal cannot hide the original cause. XML_FALSE
            // makes the stop final: XML_Parse then returns an error status.
            if (! stopped())
                refusal = why;
            XML_StopParser (parser, XML_FALSE);
        }

        void addChild (std::unique_ptr<juce::XmlElement> child)
        {
            // With no element open, the finished child is the document element. Callers must pop
            // an element before passing it here, or it would become its own child.
            if (open.empty())
                root = std::move (child);
            else
                open.back().children.push_back (std::move (child));
        }

        void flushText()
        {
            if (! text.empty())
            {
                const auto content = juce::String::fromUTF8 (text.data(), (int) text.size());
                // White space between tags, such as indentation, is dropped. The test for an open
                // element keeps text from ever becoming the root.
                if (content.containsNonWhitespaceChars() && ! open.empty())
                    addChild (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (content)));
            }
            text.clear();
        }

        static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
        {
            auto& b = of (user);
            if (b.stopped())
                return;

            // Counts the elements already open: with a limit of 3, the tag d in a, b, c, d arrives
            // while three are open and is refused.
            if ((int) b.open.size() >= SafeXmlReader::maxDepth)
                return b.refuse ("The XML text nests deeper than " + juce::String (SafeXmlReader::maxDepth)
                                 + " elements");

            // Text read so far belongs to the parent and precedes this element, so it must be
            // stored before the new element goes on the stack.
            b.flushText();
            auto element = std::make_unique<juce::XmlElement> (b.identifier (name));
            int count = 0;
            // Expat passes names and values alternately and ends the list with a null pointer,
            // hence the step of 2.
            for (auto** a = attributes; *a != nullptr; a += 2)
            {
                if (++count > SafeXmlReader::maxAttributes)
                    return b.refuse ("An XML element has more than " + juce::String (SafeXmlReader::maxAttributes)
                                     + " attributes");

                element->setAttribute (b.identifier (a[0]), juce::String (juce::CharPointer_UTF8 (a[1])));
            }
            b.open.push_back ({ std::move (element), {} });
        }

        static void XMLCALL endElement (void* user, const XML_Char*)
        {
            auto& b = of (user);
            if (b.stopped() || b.open.empty())
                return;

            b.flushText();
            // Taken off the stack first, so that addChild below finds the parent at the back, or
            // an empty stack for the root.
            auto closed = std::move (b.open.back());
            b.open.pop_back();

            // Prepending costs nothing; appending walks the list, which a hostile file could make long.
            for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
                closed.element->prependChildElement (child->release());

            b.addChild (std::move (closed.element));
        }

        static void XMLCALL characters (void* user, const XML_Char* data, int length)
        {
            auto& b = of (user);
            // Expat may split one run of text over several calls, so pieces are only collected
            // here. For x, a comment, then y, the buffer ends up as "xy" and becomes one element.
            if (! b.stopped() && ! b.open.empty())
                b.text.append (data, (size_t) length);
        }

        static void XMLCALL startCdata (void* user)
        {
            auto& b = of (user);
            // Ends the ordinary text before the section; the same buffer then collects the
            // section's content.
            if (! b.stopped())
                b.flushText();
        }

        static void XMLCALL endCdata (void* user)
        {
            auto& b = of (user);
            if (b.stopped() || b.open.empty())
                return;

            // Bypasses flushText on purpose of the result: a section that is empty or only white
            // space still becomes an element. Text a, a section holding one space, then text b
            // gives three text elements.
            b.addChild (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (b.text.data(), (int) b.text.size()))));
            b.text.clear();
        }

        static void XMLCALL startDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            of (user).refuse ("The XML text has a document type, which is not accepted");
        }

        static void XMLCALL entityDeclaration (void* user,
                                               const XML_Char*,
                                               int,
                                               const XML_Char*,
                                               int,
                                               const XML_Char*,
                                               const XML_Char*,
                                               const XML_Char*,
                                               const XML_Char*)
        {
            of (user).refuse ("The XML text declares an entity, which is not accepted");
        }

        // Borrowed: Parse owns the parser and frees it.
        XML_Parser parser;
        // The document element is at the front and the innermost open element at the back.
        std::vector<Open> open;
        std::string text;
        std::unordered_map<std::string, juce::Identifier> names;
    };

    struct ParserDeleter
    {
        void operator() (XML_ParserStruct* parser) const { XML_ParserFree (parser); }
    };

    std::unique_ptr<juce::XmlElement> fail (juce::String* error, const juce::String& why)
    {
        // The error text is written on failure only. After a success it keeps its earlier content,
        // so callers should judge by the returned pointer.
        if (error != nullptr)
            *error = why;
        return {};
    }

    juce::String tooLarge()
    {
        return "The XML text is larger than "
               + juce::File::descriptionOfSizeInBytes ((juce::int64) SafeXmlReader::maxTextBytes);
    }
} // namespace

std::unique_ptr<juce::XmlElement> SafeXmlReader::Parse (const void* data, size_t size, juce::String* error)
{
    // A null pointer with size 0 passes this test and fails later, because expat reports an empty
    // document as an error.
    if (data == nullptr && size > 0)
        return fail (error, "No readable text");

    // Also guards the cast to int in the XML_Parse call below, so maxTextBytes must stay within
    // the range of int.
    if (size > maxTextBytes)
        return fail (error, tooLarge());

    // The encoding is fixed: a declaration cannot make the parser read the bytes as anything but UTF-8.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return fail (error, "The XML parser could not start");

    TreeBuilder builder (parser.get());
    // XML_TRUE marks this as the last piece, which lets expat report elements left unclosed at the
    // end.
    const auto status = XML_Parse (parser.get(), static_cast<const char*> (data), (int) size, XML_TRUE);

    // Must come before the status test: a refusal also makes the status an error, and the message
    // would then only say that parsing was aborted.
    if (builder.refusal.isNotEmpty())
        return fail (error, builder.refusal);

    // A root may already exist here, as when stray text follows the document element; it is
    // discarded with the builder.
    if (status != XML_STATUS_OK)
        return fail (error, "The XML text is not well formed (line "
                                + juce::String ((juce::int64) XML_GetCurrentLineNumber (parser.get())) + ": "
                                + juce::String (XML_ErrorString (XML_GetErrorCode (parser.get()))) + ")");

    if (builder.root == nullptr)
        return fail (error, "No document");

    return std::move (builder.root);
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::Parse (const juce::MemoryBlock& text, juce::String* error)
{
    return Parse (text.getData(), text.getSize(), error);
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::ParseFile (const juce::File& file, juce::String* error)
{
    if (! file.existsAsFile())
        return fail (error, "Unable to read " + file.getFullPathName());

    // Checked before loading, so an oversized file is not read into memory. Parse measures the
    // loaded bytes again, which covers a file that grew in between.
    if (file.getSize() > (juce::int64) maxTextBytes)
        return fail (error, tooLarge());

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return fail (error, "Unable to read " + file.getFullPathName());

    return Parse (bytes, error);
}
