// The first-login card: its prompt breaks after the comma, and its button opens the own
// profile on the selected tab and closes the alert.
#include "client/messages/tab/TDXVWelcome.h"

#include <gtest/gtest.h>

#include "platform/ui/UILabel.h"
#include "tests/client/messages/tab/TabFixture.h"

namespace {

TEST_F(TabTest, WelcomePromptShowsOnTwoLines) {
    auto card = TDXVWelcome::make();
    EXPECT_EQ(card->frame().size.width, 270);
    EXPECT_EQ(card->frame().size.height, 341);
    auto* prompt = card->labPrompt();
    const double line = prompt->font().lineHeight();
    const double used =
        pf::sizeWithFont(prompt->text(), prompt->font(), prompt->frame().size.width).height;
    EXPECT_NEAR(used, 2 * line, 1);
    EXPECT_EQ(card->btnStartView()->frame().size.width, 270 - 24);
}

}  // namespace
