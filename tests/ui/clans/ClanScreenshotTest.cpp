/*
 * Walks the social tab and the clan screens as a player would and captures an image at each stop,
 * once for each phone size. For every size a renderer is opened, the walk goes from offline to
 * online, creation form, badge chooser, clan information and chat, and then the shared state is
 * put back and the renderer is shut down. The second test loads the shipped title data and reaches
 * the social tab through the tab bar. A few pixels are checked by colour, while the rest of the
 * images are for people to look at.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/Renderer.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "ui/menu/MainMenuTabButton.h"
#include "ui/menu/MainTabMenu.h"
#include "tests/support/UiShots.h"
#include "tests/ui/clans/ClanScreensFixture.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClanBadgeSelectPopup.h"
#include "ui/clans/ClanCellView.h"
#include "ui/clans/ClanInfoArea.h"
#include "ui/widgets/UIDropdownButton.h"
#include "ui/clans/ClanScroller.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecycledList.h"
#include "ui/social/SocialTabButton.h"
#include "ui/social/SocialTabMenu.h"
#include "ui/social/SocialViewModel.h"

namespace Pellow::test {
namespace {

// The social tab on each sub-tab, the clan creation form, the badge chooser, a clan's information and
// the clan chat under its header, drawn offscreen at two phone sizes. VB_UI_SHOTS_DIR names a folder
// to keep the images in.
class ClanScreenshotTest : public ClanScreensFixture {};

TEST_F(ClanScreenshotTest, TheSocialTabAndTheClanScreens) {
    Suggest("K1", "Rovers", "We roll on weekends", "7", "badge_default");
    Suggest("K2", "Night Owls", "Late dunks only", "19", "badge_royal");
    Suggest("K3", "Harbour Crew", "From the docks", "3", "badge_grove");
    backend.functions["JoinClan"] = [](const std::string&) { return vb::hosted::FakeGameBackend::Answer::Ok(Reply(true, "")); };
    // The fixture is set up once for both sizes, so whatever a round changes is still there in the
    // next one unless it is undone at the end of the loop.
    for (auto [w, h] : vb::test::kShotSizes) {
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        // The size is part of each image's name, so the second round does not overwrite the first.
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        std::vector<uint8_t> pixels;
        auto* social = stack->GetViewModelAndPushToTop<SocialViewModel>();
        ASSERT_NE(social, nullptr);
        // The round before left online mode on, and the first picture is of the offline screen.
        network->SetOnlineModeForTests(false);
        social->Show();
        Seconds(0.3f);
        vb::test::CaptureCanvases("social_offline_" + size + ".png", pixels);
        network->SetOnlineModeForTests(true);
        auto buttons = social->TabMenu()->TabButtons();
        // The buttons are taken by position: 1 is the friends sub-tab and 0 is the clans sub-tab.
        buttons[1]->OnPressed();
        Seconds(0.3f);
        vb::test::CaptureCanvases("social_friends_" + size + ".png", pixels);
        buttons[0]->OnPressed();
        Seconds(0.3f);
        vb::test::CaptureCanvases("social_clans_" + size + ".png", pixels);
        auto* clansTab = stack->GetViewModel<ClansTabViewModel>();
        ASSERT_TRUE(clansTab->FindClans()->SuggestedClansArea()->activeSelf());

        auto* form = stack->GetViewModelAndPushToTop<ClanCreateViewModel>();
        form->Show();
        form->TitleField()->SetText("Rovers");
        form->DescriptionField()->SetText("We roll on weekends");
        form->ClanTypeOnApplicationSelected();
        form->ClanRequiredLevelIncrease();
        Seconds(1.2f);
        vb::test::CaptureCanvases("clan_create_" + size + ".png", pixels);
        form->OpenClanBadgeSelectPopup();
        auto* chooser = stack->GetViewModel<ClanBadgeSelectPopup>();
        // The badge at index 3 is pressed, so the configuration needs at least four badges.
        chooser->Badges()[3]->SelectedClanBadge();
        Seconds(1.2f);
        vb::test::CaptureCanvases("clan_badges_" + size + ".png", pixels);
        // The chooser's OK button is green under its badges.
        vb::Color ok = vb::test::PixelAtPhoneUnits(pixels, w, h, 540, 1430, true);
        // Green has to be the strongest channel, and no exact shade is asked for. The point is
        // given in phone units, so the same place is read at both sizes.
        EXPECT_GT(ok.g, ok.r);
        EXPECT_GT(ok.g, ok.b);
        chooser->OnOKPressed();
        // Cancel puts the form's defaults back, so the next size does not start with this round's
        // badge, type and level.
        form->OnCancelPressed();
        Seconds(0.3f);

        vb::RecycledList* list = clansTab->FindClans()->Scroller()->List();
        // The cell is looked up by its list index because the pool's order need not match. Index 1
        // is the second clan suggested, Night Owls.
        ClanCellView* second = nullptr;
        for (int i = 0; i < list->cellCount(); ++i)
            if (list->IndexOfCell(i) == 1) second = list->Cell(i)->GetComponentInChildren<ClanCellView>(true);
        ASSERT_NE(second, nullptr);
        second->OnPressed();
        Seconds(1.2f);
        vb::test::CaptureCanvases("clan_info_" + size + ".png", pixels);
        // The join fetches the group that Suggest stored for K2, so the chat that opens next
        // belongs to Night Owls.
        stack->GetViewModel<ClanViewModel>()->OnJoinClan();
        Seconds(0.5f);
        ASSERT_TRUE(clansTab->ClanChat()->gameObject()->activeSelf());
        vb::test::CaptureCanvases("clan_chat_" + size + ".png", pixels);
        // The header's menu: info, report, leave.
        ClanInfoArea* header = clansTab->ClanChat()->InfoArea();
        ASSERT_NE(header, nullptr);
        header->Dropdown()->OnPressed();
        Seconds(0.6f);
        vb::test::CaptureCanvases("clan_chat_menu_" + size + ".png", pixels);
        // The menu is closed by hand, or it would still be open over the chat header in the next
        // round.
        header->Dropdown()->Container()->SetActive(false);

        // Back to the start for the next size.
        clans->PlayerInfo()->LeftClan();
        clansTab->OpenFindClans();
        social->Hide();
        Seconds(0.3f);
        vb::Renderer::Shutdown();
    }
}

// The shipped title data's tab bar has the social tab, which opens on its Friends sub-tab.
TEST_F(ClanScreenshotTest, TheShippedTabBarReachesTheSocialTab) {
    std::ifstream file(std::string(VB_SOURCE_DATA_DIR) + "/titledata.json");
    std::stringstream text;
    text << file.rdbuf();
    // The title data belongs to a static service and outlives the test, so a copy is kept here and
    // handed back in the last line.
    auto saved = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
    auto shipped = std::make_shared<PellowTitleData>();
    ASSERT_TRUE(PellowTitleData::CreateFromJson(text.str(), *shipped));
    // The shipped data must be in place before the bar's Init, because the test is about the tabs
    // that this data gives it.
    TitleDataService::SetPellowTitleData(shipped);
    vb::GameObject::Create("Game")->AddComponent<GameController>();
    MainTabMenu* bar = ui->MainTabMenu();
    ASSERT_NE(bar, nullptr);
    bar->Init();
    bar->Show();
    vb::Engine::Step();
    MainMenuTabButton* socialButton = nullptr;
    for (MainMenuTabButton* b : bar->LiveTabButtons())
        if (b->MenuType() == MainTabMenuType::Social) socialButton = b;
    ASSERT_NE(socialButton, nullptr);
    auto* social = stack->GetViewModel<SocialViewModel>();
    EXPECT_EQ(socialButton->MenuViewModel(), social);
    socialButton->OnPressed();
    Seconds(1);
    EXPECT_EQ(bar->ActiveTab(), socialButton);
    EXPECT_TRUE(social->gameObject()->activeInHierarchy());
    // Online mode is never turned on in this test, so the social tab shows its offline panel.
    EXPECT_TRUE(social->OfflinePanel()->activeSelf());
    ASSERT_NE(social->TabMenu()->ActiveTab(), nullptr);
    EXPECT_EQ(social->TabMenu()->ActiveTab()->MenuType(), SocialTabs::Friends);
    EXPECT_TRUE(stack->GetViewModel<FriendsTabViewModel>()->gameObject()->activeInHierarchy());
    for (auto [w, h] : vb::test::kShotSizes) {
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::Engine::Step();
        std::vector<uint8_t> pixels;
        vb::test::CaptureCanvases("tab_bar_social_" + std::to_string(w) + "x" + std::to_string(h) + ".png", pixels);
        // The Friends sub-tab button's orange frame at the top right.
        vb::Color frame = vb::test::PixelAtPhoneUnits(pixels, w, h, 810 - 248, 75, true);
        // Orange is told by strong red with little blue, and green is not checked.
        EXPECT_GT(frame.r, 0.8f);
        EXPECT_LT(frame.b, 0.3f);
        vb::Renderer::Shutdown();
    }
    TitleDataService::SetPellowTitleData(saved);
}

}  // namespace
}  // namespace Pellow::test
