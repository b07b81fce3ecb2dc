#include "platform/base/xml_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every event as one line: "+name a=1 b=2" for a start, "-name" for an end.
struct Recorder : pf::NSXMLParserDelegate {
    std::vector<std::string> events;
    void didStartElement(const std::string& name, const pf::XMLAttributes& attributes) override {
        std::string line = "+" + name;
        for (const auto& [k, v] : attributes) line += " " + k + "=" + v;
        events.push_back(line);
    }
    void didEndElement(const std::string& name) override { events.push_back("-" + name); }
};

TEST(XmlParser, ReportsStartsWithAttributesAndEndsInDocumentOrder) {
    Recorder r;
    std::string error;
    ASSERT_TRUE(pf::parseXML(
        R"x(<?xml version="1.0"?><svg><g transform="translate(1,2)"><path d="M0 0" id="a&amp;b"/></g><svg:path d="x"/></svg>)x",
        r, &error))
        << error;
    EXPECT_EQ(r.events, (std::vector<std::string>{"+svg", "+g transform=translate(1,2)",
                                                  "+path d=M0 0 id=a&b", "-path", "-g",
                                                  "+svg:path d=x", "-svg:path", "-svg"}));
}

TEST(XmlParser, StopsAtTheFirstErrorKeepingEarlierEvents) {
    Recorder r;
    std::string error;
    EXPECT_FALSE(pf::parseXML("<svg><path d='1'/><g></svg><path d='2'/>", r, &error));
    EXPECT_EQ(r.events, (std::vector<std::string>{"+svg", "+path d=1", "-path", "+g"}));
    EXPECT_FALSE(error.empty());

    Recorder empty;
    EXPECT_FALSE(pf::parseXML("", empty));
    EXPECT_TRUE(empty.events.empty());
}

TEST(XmlParser, NeverLoadsExternalEntities) {
    Recorder r;
    pf::parseXML(
        R"x(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY x SYSTEM "file:///etc/passwd">]><s a="1">&x;</s>)x",
        r);
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.front(), "+s a=1");
    for (const auto& e : r.events) EXPECT_EQ(e.find("root"), std::string::npos);
}

}  // namespace
