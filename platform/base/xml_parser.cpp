#include "platform/base/xml_parser.h"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace pf {

namespace {

void startElement(void* user, const XML_Char* name, const XML_Char** atts) {
    XMLAttributes attributes;
    for (size_t i = 0; atts && atts[i] && atts[i + 1]; i += 2) attributes[atts[i]] = atts[i + 1];
    static_cast<NSXMLParserDelegate*>(user)->didStartElement(name, attributes);
}

void endElement(void* user, const XML_Char* name) {
    static_cast<NSXMLParserDelegate*>(user)->didEndElement(name);
}

}  // namespace

bool parseXML(std::string_view bytes, NSXMLParserDelegate& delegate, std::string* error) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                        &XML_ParserFree);
    if (!parser) {
        if (error) *error = "out of memory";
        return false;
    }
    XML_SetUserData(parser.get(), &delegate);
    XML_SetElementHandler(parser.get(), &startElement, &endElement);
    // Fed in slices: the library counts a buffer's length in an int.
    constexpr size_t kSlice = 1 << 20;
    size_t at = 0;
    do {
        size_t n = std::min(kSlice, bytes.size() - at);
        bool last = at + n == bytes.size();
        if (XML_Parse(parser.get(), bytes.data() + at, static_cast<int>(n), last) ==
            XML_STATUS_ERROR) {
            if (error) {
                *error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) +
                         " at line " + std::to_string(XML_GetCurrentLineNumber(parser.get()));
            }
            return false;
        }
        at += n;
    } while (at < bytes.size());
    return true;
}

}  // namespace pf
