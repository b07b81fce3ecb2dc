// An event-driven XML reader: element starts with their attributes and element ends,
// reported in document order to a handler, synchronously, on the caller's thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pf {

using XMLAttributes = std::map<std::string, std::string>;

// Optional events default to nothing. Names are the qualified names as written
// ("svg:path" stays "svg:path"): namespaces are not processed.
class NSXMLParserDelegate {
public:
    virtual ~NSXMLParserDelegate() = default;
    virtual void didStartElement(const std::string& name, const XMLAttributes& attributes) {}
    virtual void didEndElement(const std::string& name) {}
};

// Parses `bytes` and reports to `delegate`. Parsing stops at the first error; every event
// before it has been reported. Returns false on an error (empty input is one), with its
// description in `error` when given. External entities are never loaded.
bool parseXML(std::string_view bytes, NSXMLParserDelegate& delegate, std::string* error = nullptr);

}  // namespace pf
