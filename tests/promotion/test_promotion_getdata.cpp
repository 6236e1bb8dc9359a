// How feed fields are read: "<" + tag up to ">", content up to "</" + tag, verbatim.
#include <gtest/gtest.h>

#include "promotion/Promotion.h"

namespace {

// One row of the table. The lambda at the end of the instantiation turns the row's name into the
// test's suffix, so names must be unique and hold only letters, digits and underscores.
struct GetDataCase {
    const char* name;
    // A std::string and not a char pointer, so that the ZeroBytesKept row can carry a zero byte:
    // its length is given as 16, which is 6 for the opener, 3 for the content and 7 for the
    // closer.
    std::string text;
    std::string tag;
    // Contents in document order. An empty list means no element was read, while a list holding ""
    // means an element with empty content was.
    std::vector<std::string> expected;
};

class GetData : public ::testing::TestWithParam<GetDataCase> {};

// Whole lists are compared, so an extra, lost or reordered entry fails too. In EmptyContent the
// second opener is "<name/>": its tag ends at the ">" after the slash, so the content is "B".
TEST_P(GetData, ReadsTheFeedAsTheClientDoes) {
    const GetDataCase& c = GetParam();
    EXPECT_EQ(Promotion::getData(c.text, c.tag), c.expected);
}

using V = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Cases, GetData,
    ::testing::Values(
        GetDataCase{"InDocumentOrder", "<g><name>A</name><link>x</link><name>B</name></g>", "name",
                    V{"A", "B"}},
        GetDataCase{"OtherTagsIgnored", "<g><name>A</name><link>x</link></g>", "link", V{"x"}},
        GetDataCase{"AttributesSkipped", R"(<name lang="en" id='1'>Tidy Town</name>)", "name",
                    V{"Tidy Town"}},
        GetDataCase{"LongerNameCountsAsTheTag", "<nameX>A</nameX><names>B</names>", "name",
                    V{"A", "B"}},
        GetDataCase{"LongerCloserEndsTheContent", "<name>A</nameless>", "name", V{"A"}},
        GetDataCase{"MissingClosingTagEndsTheList", "<name>A</name><name>B", "name", V{"A"}},
        GetDataCase{"MissingGreaterThanEndsTheList", "<name>A</name><name", "name", V{"A"}},
        GetDataCase{"NoElement", "<game><link>x</link></game>", "name", V{}},
        GetDataCase{"EmptyText", "", "name", V{}},
        GetDataCase{"EmptyContent", "<name></name><name/>B</name>", "name", V{"", "B"}},
        GetDataCase{"EntitiesAndSpacesVerbatim", "<name> Tom &amp; Jerry&#33; </name>", "name",
                    V{" Tom &amp; Jerry&#33; "}},
        GetDataCase{"CdataVerbatim", "<link><![CDATA[http://a/?b=1&c=2]]></link>", "link",
                    V{"<![CDATA[http://a/?b=1&c=2]]>"}},
        // An element inside another of the same tag: the content runs to the first closer.
        GetDataCase{"NestedJunk", "<name><name>A</name>B</name><name>C</name>", "name",
                    V{"<name>A", "C"}},
        GetDataCase{"CloserBeforeOpener", "</name>A<name>B</name>", "name", V{"B"}},
        GetDataCase{"CaseMatters", "<Name>A</Name><name>b</name>", "name", V{"b"}},
        GetDataCase{"MultiLine", "<image>\n  http://p/1.jpg\n</image>", "image",
                    V{"\n  http://p/1.jpg\n"}},
        GetDataCase{"ZeroBytesKept", std::string("<name>a\0b</name>", 16), "name",
                    V{std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
