#include "client/widgets/TDXDataCell.h"

#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"
#include "client/core/TDXSmallRecords.h"

namespace {

TEST(TDXDataCell, StartsAsAPlainRowWithoutNews) {
    TDXDataCell c;
    EXPECT_EQ(c.dataType, 0);
    EXPECT_EQ(c.classCell, "TDXTableViewCellOneSmall");
    EXPECT_FALSE(c.classVC);
    EXPECT_FALSE(c.hasSecondVC);
    EXPECT_EQ(c.oprType, 0);
    EXPECT_EQ(c.redDotKey, 0u);
    EXPECT_FALSE(c.hasNew());
    EXPECT_EQ(c.unReadCount(), 0u);
    EXPECT_TRUE(c.titleText()->isEmpty());
    c.title = "设置";
    EXPECT_EQ(c.titleText()->array.size(), 1u);
}

TEST(TDXDataCell, BindingMakesTheElementTextFromLargeValuesAndTheRelatedCodeWins) {
    TDXDataCell c;
    auto kv = std::make_shared<TDXKeyValue>();
    kv->lValue = 1000000;
    c.setKv(kv);
    EXPECT_EQ(c.valueText(), nullptr);
    EXPECT_TRUE(c.hasNew());
    kv->lValue = 1000001;
    c.setKv(kv);
    ASSERT_NE(c.valueText(), nullptr);
    EXPECT_EQ(c.valueText()->dataCode(), 1000001u);

    kv->relateCode = 2000002;
    kv->relateCount = 7;
    auto first = c.valueText();
    EXPECT_EQ(first->dataCode(), 2000002u);
    EXPECT_EQ(c.valueText(), first) << "the same text while the code holds";
    kv->relateCode = 3000003;
    EXPECT_EQ(c.valueText()->dataCode(), 3000003u);
    EXPECT_EQ(c.unReadCount(), 7u);
}

}  // namespace
