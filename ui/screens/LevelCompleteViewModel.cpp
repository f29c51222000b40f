/*
 * Shows a won level: decides which medals this attempt earned, pays them, animates the bar past
 * them and offers the ways out. Show compares the earlier stored best and the new flips with the
 * level's thresholds, picks the panel and starts ObjectivesTickRoutine. That routine works out
 * where the bar stops and calls StorePayout before the bar moves, so the coins do not depend on
 * the animation; MedalCheck then reveals what was paid. A medal ticked before the payout counts as
 * paid earlier, so Show must tick the old ones first. Hide returns the shared flags and the layout
 * to their starting state for the next show.
 */
#include "ui/screens/LevelCompleteViewModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "gameflow/CampaignService.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC_Vars.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/objectives/BonusObjective.h"
#include "ui/objectives/Objective.h"
#include "ui/screens/ReviewPopupViewModel.h"
#include "ui/screens/RewardPrices.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ZoneProgressViewModel.h"

namespace Pellow {

VB_COMPONENT(LevelCompleteViewModel);

// The pitch increase of one equal-tempered semitone, 2^(1/12) - 1. MedalCheck multiplies it by a
// step count instead of compounding it.
static constexpr float kSemitone = 0.059463f;

namespace {
// The maker's remote "reward_prices" text; nothing without the maker's hub.
std::string MakerRewardPrices() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    return hub && hub->rc_config() ? hub->rc_config()->Reward_Prices : std::string();
}

// Whether the bonus level just won is the last of its round: a looping bonus campaign's level number
// runs on across its rounds (one past the round's last level is raised on the way back), so the
// place in the round is what counts.
bool LastOfBonusRound(LevelController& levels) {
    const int total = levels.TotalLevelsInActiveCampaign();
    const int level = ScreenFlow::CurrentLevel();
    // Keeps the modulo below from dividing by zero. A campaign with no levels counts as finished;
    // level 0 of a campaign of 5 does not.
    if (total <= 0 || level <= 0) return level >= total;
    // With 5 levels in a round, level 10 gives 9 % 5 + 1 = 5, the last place, while level 7 gives
    // 6 % 5 + 1 = 2.
    return (level - 1) % total + 1 >= total;
}
}  // namespace

void LevelCompleteViewModel::Serialize(vb::FieldIO& io) {
    io("_zoneProgress", _zoneProgress);
    // The order is fixed: index 0 is bronze, 1 silver, 2 gold. Threshold, _medalPaid and the saved
    // positions use the same index.
    io("_objectiveDisplays", _objectiveDisplays);
    io("_bonusObjectiveDisplay", _bonusObjectiveDisplay);
    io("_objectiveProgressFillBarRect", _objectiveProgressFillBarRect);
    io("_objectiveProgressNeededFillBarRect", _objectiveProgressNeededFillBarRect);
    io("_requiredNextLevelText", _requiredNextLevelText);
    io("_requiredNextLevelRect", _requiredNextLevelRect);
    io("_levelCompletePanel", _levelCompletePanel);
    io("_almostCompletePanel", _almostCompletePanel);
    io("_continueLockIcon", _continueLockIcon);
    io("_objectivesContainer", _objectivesContainer);
    io("_continueButtonImage", _continueButtonImage);
    io("_continueButton", _continueButton);
    io("_skipButton", _skipButton);
    io("_tripleCoinsButton", _tripleCoinsButton);
    io("_retryButton", _retryButton);
    io("_reviewPopup", _reviewPopup);
    io("LevelCompleteViewModel_img", LevelCompleteViewModel_img);
    io("LevelCompleteViewModel_img_list", LevelCompleteViewModel_img_list);
    io("_useNeededForNextLevelFillBar", _useNeededForNextLevelFillBar);
    io("_moveMedalsToRelativePassPositionAlongBar", _moveMedalsToRelativePassPositionAlongBar);
    io("_continueButtonUnlockedColour", _continueButtonUnlockedColour);
    io("_continueButtonLockedColour", _continueButtonLockedColour);
    io("_progressFillBarTime", _progressFillBarTime);
    io("_clipSeconds", _clipSeconds);
}

void LevelCompleteViewModel::Awake() {
    ViewModel::Awake();
    Instance = this;
    // The full width has to be read before the first Show sets the bar to zero; part-way stops are
    // a share of it.
    if (_objectiveProgressFillBarRect) _objectiveProgressFillAmount = _objectiveProgressFillBarRect->sizeDelta().x;
    // The authored scales are kept because the key animation shrinks the lock to nothing and a
    // refused continue punches both the lock and the box.
    if (_continueLockIcon) _lockScale = _continueLockIcon->transform()->localScale();
    if (_requiredNextLevelRect) _requiredBoxScale = _requiredNextLevelRect->transform()->localScale();
    if (_continueButton) _continueButton->onClick.AddListener([this] { OnContinuePressed(); });
    if (_skipButton) _skipButton->onClick.AddListener([this] { OnSkipPressed(); });
    if (_tripleCoinsButton) _tripleCoinsButton->onClick.AddListener([this] { OnTripleCoinsPressed(); });
    if (_retryButton) _retryButton->onClick.AddListener([this] { OnRetryPressed(); });
}

void LevelCompleteViewModel::OnDestroy() {
    // A newer screen may already have put itself here in its Awake; the test keeps this one from
    // clearing it.
    if (Instance == this) Instance = nullptr;
}

Objective* LevelCompleteViewModel::Display(int medal) const {
    // An index outside the list gives null, as does an empty slot, so loops over the three medals
    // also work with fewer displays.
    return medal >= 0 && medal < static_cast<int>(_objectiveDisplays.size()) ? _objectiveDisplays[static_cast<size_t>(medal)].get()
                                                                             : nullptr;
}

ReviewPopupViewModel* LevelCompleteViewModel::ReviewPopup() const {
    if (UIService* ui = ScreenFlow::UI())
        if (auto* stack = ui->ViewStack())
            if (auto* review = stack->GetViewModel<ReviewPopupViewModel>()) return review;
    // The view stack's popup is preferred; the field and then a child of this screen are
    // fallbacks.
    if (_reviewPopup) return _reviewPopup.get();
    return GetComponentInChildren<ReviewPopupViewModel>(true);
}

int LevelCompleteViewModel::Threshold(int medal) const {
    Level* level = ScreenFlow::ActiveLevel();
    // Zero stands for no such medal, and callers test for more than zero before they count one as
    // earned. No active level looks like a level without medals.
    if (!level) return 0;
    return medal == 0 ? level->FlipsForBronze() : (medal == 1 ? level->FlipsForSilver() : level->FlipsForGold());
}

int LevelCompleteViewModel::GetMaxFlipAwardFromLevel() const {
    // Not simply gold, since a level may lack it: thresholds 3, 5 and 0 give 5.
    return std::max({Threshold(0), Threshold(1), Threshold(2)});
}

std::string LevelCompleteViewModel::GetNextLevelText() const {
    Level* level = ScreenFlow::ActiveLevel();
    // 1 picks the singular word; 0 and 3 pick the plural.
    int n = level ? level->FlipsRequiredForPass() : 0;
    return std::to_string(n) + " " + vb::Localization::Get(n == 1 ? "flip" : "flips") + " " +
           vb::Localization::Get("for-next-level");
}

void LevelCompleteViewModel::SetFlipObjectiveStrings() {
    // Stops at three because Threshold answers gold for an index above 1, so a fourth display
    // would repeat it.
    for (int i = 0; i < static_cast<int>(_objectiveDisplays.size()) && i < 3; ++i)
        if (Objective* d = Display(i)) d->SetData(std::to_string(Threshold(i)));
}

float LevelCompleteViewModel::AnchoredX(int medal) const {
    Objective* d = Display(medal);
    vb::RectTransform* r = d ? d->ObjectiveDisplayRect() : nullptr;
    // This x is also used as a bar width, so medal positions and bar width must share the same
    // starting edge and units.
    return r ? r->anchoredPosition().x : 0.0f;
}

float LevelCompleteViewModel::FillWidth() const {
    return _objectiveProgressFillBarRect ? _objectiveProgressFillBarRect->sizeDelta().x : 0.0f;
}

void LevelCompleteViewModel::SetFillWidth(vb::RectTransform* fill, float width) {
    if (fill) fill->SetSizeDelta({width, fill->sizeDelta().y});
}

void LevelCompleteViewModel::TintContinue(bool unlocked) {
    if (_continueButtonImage) _continueButtonImage->SetColor(unlocked ? _continueButtonUnlockedColour : _continueButtonLockedColour);
}

// Starts no animation itself: it records the name and sets the buttons that go with it. Continue
// and retry appear with whichever clip is given. The name must not be null, as a std::string is
// built from it.
void LevelCompleteViewModel::PlayClip(const char* clip) {
    _clip = clip;
    std::string c = clip;
    // The entrance decides which ways out appear.
    if (_continueButton) _continueButton->gameObject()->SetActive(true);
    if (_retryButton) _retryButton->gameObject()->SetActive(true);
    if (_skipButton) _skipButton->gameObject()->SetActive(c == cClipWithSkip);
    if (_tripleCoinsButton) _tripleCoinsButton->gameObject()->SetActive(c == cClipTripleCoins || c == cClipTripleCoinsB);
}

void LevelCompleteViewModel::ResetStates() {
    for (size_t i = 0; i < _objectiveDisplays.size(); ++i) {
        Objective* d = _objectiveDisplays[i].get();
        if (!d) continue;
        // Undoes the move to the gold place that Show may have made. The size test skips the step
        // while no positions have been recorded.
        if (i < _medalPositions.size() && d->ObjectiveDisplayRect()) d->ObjectiveDisplayRect()->SetAnchoredPosition(_medalPositions[i]);
        if (d->KeyRectTransform()) d->KeyRectTransform()->gameObject()->SetActive(false);
        d->gameObject()->SetActive(true);
        // StorePayout takes a tick as already paid, so ticks left from one level would withhold
        // coins on the next.
        d->SetComplete(false);
    }
    if (_levelCompletePanel) _levelCompletePanel->gameObject()->SetActive(false);
    if (_almostCompletePanel) _almostCompletePanel->gameObject()->SetActive(false);
    _requiredLevelReached = false;
    if (_continueLockIcon) {
        // A shrink still running from KeyAnimation would go on overwriting the scale restored in
        // the next line.
        vb::Tween::Kill(_continueLockIcon->transform());
        _continueLockIcon->transform()->SetLocalScale(_lockScale);
        _continueLockIcon->transform()->SetLocalRotation(vb::Quaternion::identity());
        _continueLockIcon->gameObject()->SetActive(true);
    }
    TintContinue(false);
    _fillEnded = false;
    _bestStored = false;
    // -1 means not earned in this attempt. Zero is a real amount: the medal is still revealed,
    // with no coins.
    for (int& paid : _medalPaid) paid = -1;
    _celebrated = false;
    // Because Hide ends up here, a handler that must stay locked after hiding has to set the flag
    // again.
    _leaving = false;
}

// Unlocks the way on. Show calls it when the pass was reached now or earlier, and
// ObjectivesTickRoutine for a level that has no medals and requires none.
void LevelCompleteViewModel::LevelComplete() {
    if (_levelCompletePanel) {
        _levelCompletePanel->gameObject()->SetActive(true);
        _levelCompletePanel->transform()->SetLocalScale(vb::Vector3::zero());
        vb::DOScale(_levelCompletePanel->transform(), 1.0f, 1.0f)->SetEase(vb::Ease::OutBounce);
    }
    if (_requiredNextLevelRect) _requiredNextLevelRect->gameObject()->SetActive(true);
    _requiredLevelReached = true;
    TintContinue(true);
    int ab = AnalyticsService::ABTestShowTripleCoins;
    Level* level = ScreenFlow::ActiveLevel();
    bool required = level && level->RequiredAwardToUnlockNext() != LevelAward::None;
    vb::Log::Info("show triple coins " + std::to_string(ab));
    // The triple offer needs a nonzero test group and a level that requires an award. Group 1
    // takes the first clip, other nonzero groups the B clip.
    if (ab == 0 || !required)
        PlayClip(cClipPlain);
    else
        PlayClip(ab == 1 ? cClipTripleCoins : cClipTripleCoinsB);
}

void LevelCompleteViewModel::Set_Logo_Img() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    // Any setting other than 1 leaves the picture alone.
    if (!hub || !hub->rc_config() || hub->rc_config()->halloween_event != 1) return;
    if (LevelCompleteViewModel_img && !LevelCompleteViewModel_img_list.empty())
        LevelCompleteViewModel_img->SetSprite(LevelCompleteViewModel_img_list.front());
}

void LevelCompleteViewModel::Show() {
    Set_Logo_Img();
    ViewModel::Show();
    _leaving = false;
    SetFlipObjectiveStrings();
    // The positions are recorded before the code below can move a medal. Later shows skip this and
    // rely on the reset done by the previous Hide.
    if (!_hasInit) {
        _medalPositions.clear();
        for (auto& d : _objectiveDisplays)
            _medalPositions.push_back(d && d->ObjectiveDisplayRect() ? d->ObjectiveDisplayRect()->anchoredPosition() : vb::Vector2());
        ResetStates();
        _hasInit = true;
    }
    Level* level = ScreenFlow::ActiveLevel();
    if (!level) return;
    // The best before this attempt, as the payout comes later. With thresholds 3, 5 and 8, a
    // stored 3 and 5 new flips, bronze is ticked here, silver is left for StorePayout to pay and
    // gold stays open.
    int stored = ScreenFlow::StoredBest();
    int flips = ScreenFlow::Flips();
    // Medals earned before show earned and never pay again.
    for (int i = 0; i < 3; ++i)
        if (Objective* d = Display(i); d && Threshold(i) > 0 && Threshold(i) <= stored) d->SetComplete(true);
    if (_zoneProgress) _zoneProgress->Init();
    if (_bonusObjectiveDisplay) _bonusObjectiveDisplay->SetData(level->LevelBonusDescription());

    if (!_moveMedalsToRelativePassPositionAlongBar) {
        // The highest medal a level has always sits at the end of the bar.
        auto moveToGold = [this](int medal) {
            Objective* d = Display(medal);
            Objective* gold = Display(2);
            if (!d || !gold || !d->ObjectiveDisplayRect() || !gold->ObjectiveDisplayRect()) return;
            vb::RectTransform* r = d->ObjectiveDisplayRect();
            r->SetAnchoredPosition({gold->ObjectiveDisplayRect()->anchoredPosition().x, r->anchoredPosition().y});
        };
        // Thresholds 3, 0, 0 move bronze and 3, 5, 0 move silver. This has to be done before the
        // routine reads the medal positions as bar stops.
        if (Threshold(0) > 0 && Threshold(1) == 0 && Threshold(2) == 0) moveToGold(0);
        if (Threshold(0) > 0 && Threshold(1) > 0 && Threshold(2) == 0) moveToGold(1);
    }
    // The fill tweens start from the current width, so both bars must be emptied first.
    SetFillWidth(_objectiveProgressFillBarRect.get(), 0);
    SetFillWidth(_objectiveProgressNeededFillBarRect.get(), 0);

    LevelAward required = level->RequiredAwardToUnlockNext();
    int pass = level->FlipsRequiredForPass();
    MonetizationService* m = ScreenFlow::Monetization();
    // The order of the four cases matters. An earlier pass is tested before this attempt's
    // shortfall, so a stored 5 on a level that needs 5 still unlocks continue after an attempt
    // with 2 flips.
    if (required == LevelAward::None) {
        if (_requiredNextLevelRect) _requiredNextLevelRect->gameObject()->SetActive(false);
        if (_continueLockIcon) _continueLockIcon->gameObject()->SetActive(false);
        _requiredLevelReached = true;
        TintContinue(true);
        PlayClip(cClipPlain);
        vb::Log::Info("win1");
    } else if (stored >= pass) {
        vb::Log::Info("win2");
        LevelComplete();
    } else if (flips < Threshold(static_cast<int>(required) - 1)) {
        vb::Log::Info("win3");
        if (_almostCompletePanel) {
            _almostCompletePanel->gameObject()->SetActive(true);
            _almostCompletePanel->transform()->SetLocalScale(vb::Vector3::zero());
            vb::DOScale(_almostCompletePanel->transform(), 1.0f, 1.0f)->SetEase(vb::Ease::OutBounce);
        }
        if (_levelCompletePanel) _levelCompletePanel->gameObject()->SetActive(false);
        TintContinue(false);
        // Skipping is paid for with a rewarded advert, so its button is offered just when one is
        // ready.
        PlayClip(m && m->RewardedAdReady() ? cClipWithSkip : cClipPlain);
        UISounds::Play("SFX-UI-Level-Requirements-Not-Met");
    } else {
        vb::Log::Info("win4");
        LevelComplete();
    }

    GameConfig* config = ConfigFinder::Instance() ? ConfigFinder::Instance()->GameConfig() : nullptr;
    // Asked on the listed levels, and no more once a response has been stored.
    if (config && config->ShowAppRatingPopup && !vb::StoredSettings::HasKey("RatingResponseReceived") &&
        std::find(config->LevelsToShowRatingPopup.begin(), config->LevelsToShowRatingPopup.end(), ScreenFlow::CurrentLevel()) !=
            config->LevelsToShowRatingPopup.end()) {
        if (m) m->HideBannerAd();
        if (ReviewPopupViewModel* review = ReviewPopup()) {
            review->transform()->SetAsLastSibling();
            review->Show();
        }
    }

    if (!_objectiveDisplays.empty()) vb::StartRoutine(this, ObjectivesTickRoutine());

    // Tests the best read at the top of Show, so a payout made by the routine cannot change the
    // choice. With a pass at 3, a stored 2 and 4 flips play the key; a stored 3 simply hides the
    // lock.
    if (_continueLockIcon && flips >= pass && stored < pass)
        vb::StartRoutine(this, KeyAnimation());
    else if (_continueLockIcon && stored >= pass)
        _continueLockIcon->gameObject()->SetActive(false);
}

void LevelCompleteViewModel::Hide() {
    ViewModel::Hide();
    // Left before the bar showed every medal: the counters stand at what was paid.
    if (_bestStored) ScreenFlow::ShowStoredCurrency();
    // Comes last because it clears _bestStored, which the line above still needs.
    ResetStates();
}

vb::Routine LevelCompleteViewModel::ObjectivesTickRoutine() {
    Level* level = ScreenFlow::ActiveLevel();
    if (!level) co_return;
    // The level can be destroyed during a wait. The Ref then tests false, and the routine stops
    // instead of using a dead pointer.
    vb::Ref<Level> levelRef(level);
    if (level->RequiredAwardToUnlockNext() != LevelAward::None) {
        // The medal row is hidden just when no award is required and no thresholds are set; such a
        // level counts as complete straight away.
        if (_objectivesContainer) _objectivesContainer->SetActive(true);
    } else if (Threshold(0) == 0 && Threshold(1) == 0 && Threshold(2) == 0) {
        if (_objectivesContainer) _objectivesContainer->SetActive(false);
        LevelComplete();
    }
    const std::string description = level->LevelBonusDescription();
    if (_bonusObjectiveDisplay) {
        _bonusObjectiveDisplay->gameObject()->SetActive(true);
        _bonusObjectiveDisplay->SetComplete(false);
    }
    if (_requiredNextLevelText) _requiredNextLevelText->SetText("");
    for (int i = 0; i < 3; ++i)
        if (Objective* d = Display(i); d && Threshold(i) == 0) d->gameObject()->SetActive(false);
    if (_bonusObjectiveDisplay) {
        if (description.empty()) _bonusObjectiveDisplay->gameObject()->SetActive(false);
        _bonusObjectiveDisplay->SetData(description);
    }
    int flips = ScreenFlow::Flips();
    if (level->BonusWon()) {
        co_await vb::WaitForSeconds(0.5f);
        if (!levelRef) co_return;
        // Shows the bonus's fifty; the coins themselves come with the level's own bonus handling.
        if (_bonusObjectiveDisplay) _bonusObjectiveDisplay->ObjectiveComplete(50);
    } else if (_bonusObjectiveDisplay) {
        _bonusObjectiveDisplay->SetComplete(level->GetCurrentHighestLevelAward(flips, ScreenFlow::BestFlipsKey()).second == 1);
    }
    if (_requiredNextLevelText) {
        _requiredNextLevelText->SetText(GetNextLevelText());
        co_await vb::WaitForSeconds(0.2f);
        if (!levelRef) co_return;
        // When these flips do not complete the level, the requirement text jumps to one and a half
        // times its size and bounces back.
        if (!levelRef->LevelCompleted(flips, ScreenFlow::BestFlipsKey())) {
            vb::Transform* t = _requiredNextLevelText->transform();
            t->SetLocalScale(vb::Vector3::one() * 1.5f);
            vb::DOScale(t, 1.0f, 0.5f)->SetEase(vb::Ease::OutBounce);
        }
    }

    ScreenFlow::ShowCurrencyCounters(true);

    // Where the bar stops: at the medal the flips equal, at gold once beyond it, else part-way.
    float w = 0;
    if (Threshold(0) > 0 && flips == Threshold(0))
        w = AnchoredX(0);
    else if (Threshold(1) > 0 && flips == Threshold(1))
        w = AnchoredX(1);
    else if (Threshold(2) > 0 && flips >= Threshold(2))
        w = AnchoredX(2);
    else {
        // Thresholds 3, 5 and 8 with 4 flips give 4 / (3 + 8), about 0.36 of the bar; 2 flips,
        // below bronze, give 0. Testing maxT first keeps the divisor above zero.
        int maxT = GetMaxFlipAwardFromLevel();
        float a = maxT > 0 && flips >= Threshold(0)
                      ? static_cast<float>(flips) / static_cast<float>(Threshold(0) + maxT)
                      : 0.0f;
        // The clamp matters for a level without gold: thresholds 3, 5 and 0 with 9 flips give 9 /
        // 8, which is cut to the full bar.
        w = vb::Mathf::Clamp(a, 0.0f, 1.0f) * _objectiveProgressFillAmount;
    }
    // MedalCheck compares the width with this to know that the bar has stopped, so it must be set
    // before the tween starts.
    _fillTarget = w;
    float needed = 0;
    LevelAward required = levelRef->RequiredAwardToUnlockNext();
    if (required != LevelAward::None) needed = AnchoredX(static_cast<int>(required) - 1);

    // Has to run before the tween: it fills _medalPaid, and MedalCheck reveals nothing while the
    // entries are -1. Leaving halfway through the animation then loses no coins.
    StorePayout();
    vb::RectTransform* fill = _objectiveProgressFillBarRect.get();
    if (!fill) {
        // Without a bar MedalCheck is not run, so the counters go straight to the stored amount.
        ScreenFlow::ShowStoredCurrency();
        co_return;
    }
    // Each step both widens the bar and checks the medals, so a medal appears as the fill gets to
    // it.
    vb::Tween::To<float>([fill] { return fill->sizeDelta().x; },
                         [this, fill](float width) {
                             SetFillWidth(fill, width);
                             MedalCheck(width);
                         },
                         w, _progressFillBarTime)
        ->SetTarget(fill)
        .OnComplete([this, needed, w] {
            // A last check at the exact stop width reveals earned medals the bar did not reach,
            // such as one placed beyond a part-way stop. The second bar starts only after this.
            MedalCheck(w);
            if (_useNeededForNextLevelFillBar)
                if (vb::RectTransform* n = _objectiveProgressNeededFillBarRect.get())
                    vb::Tween::To<float>([n] { return n->sizeDelta().x; }, [this, n](float width) { SetFillWidth(n, width); },
                                         needed, _progressFillBarTime)
                        ->SetTarget(n);
            EndStep();
        });
}

void LevelCompleteViewModel::MedalCheck(float width) {
    // Semitone steps for bronze, silver and gold; the pitches come to about 1.06, 1.24 and 1.42.
    static constexpr int kSteps[3] = {1, 4, 7};
    const bool ended = width >= _fillTarget;
    for (int i = 0; i < 3; ++i) {
        Objective* d = Display(i);
        // This runs at every step of the tween, so the tick is what keeps a medal from being
        // revealed twice. The width test below allows one unit of slack: a medal at 200 shows from
        // 199.
        if (!d || _medalPaid[i] < 0 || d->Ticked()) continue;
        // Shown as the bar passes the medal, and at the latest when the bar stops.
        if (width < AnchoredX(i) - 1.0f && !ended) continue;
        d->ObjectiveCompletePaid(_medalPaid[i]);
        UISounds::Play("SFX-UI-Objective-Display", 1.0f + kSemitone * static_cast<float>(kSteps[i]));
        if (i == 0) UISounds::SmallVibration();
        else if (i == 1) UISounds::MediumVibration();
        else UISounds::LargeVibration();
    }
}

void LevelCompleteViewModel::StorePayout() {
    // The routine calls this before the bar moves and EndStep calls it again when the bar stops;
    // the flag makes the second call do nothing.
    if (_bestStored) return;
    int flips = ScreenFlow::Flips();
    RewardPrices prices = RewardPrices::Parse(MakerRewardPrices());
    Map* map = ScreenFlow::ActiveMap();
    // Lives to the end of the function, so storing the best and crediting the coins both happen
    // within it.
    vb::StoredSettings::Batch batch;
    // Medals ticked when the screen opened were earned (and paid) by an earlier attempt.
    for (int i = 0; i < 3; ++i) {
        Objective* d = Display(i);
        int t = Threshold(i);
        // With thresholds 3, 5 and 8, bronze ticked from before and 8 flips, bronze gets -1 while
        // silver and gold get their prices. Several medals can be paid by one attempt.
        _medalPaid[i] = d && t > 0 && !d->Ticked() && flips >= t ? prices.MedalCoins(i, map ? map->MapConfig() : nullptr) : -1;
    }
    StoreBest();
    // Prices are settled for the three medals before anything is stored or credited, so neither
    // can affect which medals count.
    for (int paid : _medalPaid)
        if (paid >= 0) ScreenFlow::CreditSoftCurrency(paid);
}

void LevelCompleteViewModel::StoreBest() {
    if (_bestStored) return;
    // Set before the call, so a second request cannot store the result again.
    _bestStored = true;
    ScreenFlow::CheckIfNewHighScore();
}

void LevelCompleteViewModel::EndStep() {
    _fillEnded = true;
    StorePayout();
    // Needs both an open way on and a new high score; a record on a level still locked is not
    // celebrated.
    if (_requiredLevelReached && ScreenFlow::IsNewHighScore()) _celebrated = true;
}

vb::Routine LevelCompleteViewModel::KeyAnimation() {
    Level* level = ScreenFlow::ActiveLevel();
    if (!level || !_continueLockIcon) co_return;
    LevelAward required = level->RequiredAwardToUnlockNext();
    _continueLockIcon->transform()->SetLocalScale(_lockScale);
    _continueLockIcon->gameObject()->SetActive(true);
    // With no award required there is no medal for the key to fly from.
    if (required == LevelAward::None) co_return;
    Objective* d = Display(static_cast<int>(required) - 1);
    // The key belongs to the display of the medal that opens the next level; the award's number
    // less one is its index.
    vb::RectTransform* key = d ? d->KeyRectTransform() : nullptr;
    if (key) key->gameObject()->SetActive(true);
    co_await vb::WaitForSeconds(_clipSeconds);
    if (key) {
        // The key flies to the lock; the layout places it by anchored position, so move it there.
        vb::Vector3 from = key->transform()->position();
        vb::Vector3 to = _continueLockIcon->transform()->position();
        vb::Vector2 start = key->anchoredPosition();
        vb::Vector2 delta(to.x - from.x, to.y - from.y);
        float scale = key->transform()->lossyScale().x;
        // World distance becomes layout units: a lock 300 units to the right under a scale of 2
        // means moving the anchored position by 150. The x scale serves both axes, so the screen
        // must be scaled evenly. A zero scale skips the division.
        if (scale != 0) delta = delta * (1.0f / scale);
        vb::Tween::To<vb::Vector2>([key] { return key->anchoredPosition(); }, [key](const vb::Vector2& p) { key->SetAnchoredPosition(p); },
                                   start + delta, 0.5f)
            ->SetTarget(key);
        // As long as the flight above; a change to one duration needs the other changed too, or
        // the key vanishes early or lingers.
        co_await vb::WaitForSeconds(0.5f);
        key->gameObject()->SetActive(false);
    }
    UISounds::SmallVibration();
    // Tested again because the waits gave the icon time to go away. ResetStates restores the scale
    // later.
    if (_continueLockIcon) vb::DOScale(_continueLockIcon->transform(), 0.0f, 0.3f);
}

// The four button handlers ask this first, so a second press cannot start another way out while
// one is running.
bool LevelCompleteViewModel::Busy() const {
    UIService* ui = ScreenFlow::UI();
    return _leaving || (ui && ui->TransitionScreenActive());
}

void LevelCompleteViewModel::OnContinuePressed() {
    if (Busy()) return;
    if (!_requiredLevelReached) {
        // Ends the wiggle of an earlier press and restores scale and rotation. A punch starting
        // from a half-finished one would take the distorted state as its rest position.
        vb::Tween::Kill("continuelockwiggle");
        if (_continueLockIcon) {
            _continueLockIcon->transform()->SetLocalScale(_lockScale);
            _continueLockIcon->transform()->SetLocalRotation(vb::Quaternion::identity());
        }
        if (_requiredNextLevelRect) _requiredNextLevelRect->transform()->SetLocalScale(_requiredBoxScale);
        auto seq = vb::Tween::NewSequence();
        // The id is what the Kill above finds on the next press.
        seq->SetId("continuelockwiggle");
        if (_continueLockIcon) {
            seq->Append(vb::DOPunchScale(_continueLockIcon->transform(), {0.4f, 0.4f, 0}, 1.0f, 10, 1.0f));
            seq->Join(vb::DOPunchRotation(_continueLockIcon->transform(), {0, 0, 20}, 2.0f, 10, 1.0f));
        }
        if (_requiredNextLevelRect) seq->Join(vb::DOPunchScale(_requiredNextLevelRect->transform(), {0.1f, 0.1f, 0.1f}, 1.0f, 10, 1.0f));
        UISounds::Play("HourGlassWiggle");
        UISounds::ButtonVibration();
        return;
    }
    _leaving = true;
    Hide();
    // Hide has just cleared the flag through ResetStates. Setting it again keeps the buttons dead
    // while the cover comes in.
    _leaving = true;
    UIService* ui = ScreenFlow::UI();
    CampaignLevelsConfig* campaign = ScreenFlow::ActiveCampaign();
    LevelController* levels = ScreenFlow::Levels();
    MonetizationService* m = ScreenFlow::Monetization();
    CampaignService* campaigns = ScreenFlow::Campaigns();
    GameConfig* config = ConfigFinder::Instance() ? ConfigFinder::Instance()->GameConfig() : nullptr;
    // Runs the step under the cover, or at once without a UI service. The steps passed in capture
    // no pointer to this screen, which is already hidden.
    auto leave = [ui](std::function<void()> then) {
        if (ui)
            ui->TransitionIn(TransitionType::Screen, std::move(then));
        else
            then();
    };
    // An overridden level is left out, so it goes on through the ordinary branch even at the end
    // of a round.
    if (campaign && campaign->IsBonusCampaign && levels && !levels->OverrideLevel() && LastOfBonusRound(*levels)) {
        leave([m, levels, campaigns, loopable = campaign->IsLoopable] {
            if (m) m->ShowInterstitialAd("Level Complete Screen");
            // Raised while the bonus campaign is still the active one. After level 10 of a 5-level
            // loop this stores 11, which is first place in the next round.
            if (loopable) ScreenFlow::SetLevel(ScreenFlow::CurrentLevel() + 1);
            CampaignsConfig* all = ConfigFinder::Instance() ? ConfigFinder::Instance()->CampaignsConfig() : nullptr;
            if (all && all->MainCampaign && levels) {
                levels->SetActiveCampaign(all->MainCampaign);
                // The main campaign resumes at its own saved level, or at 1 without the campaign
                // service.
                int level = campaigns ? campaigns->GetCampaignProgress(all->MainCampaign).CurrentLevel : 1;
                ScreenFlow::SetLevelAndRestart(level);
            }
        });
        UISounds::ButtonVibration();
        return;
    }
    // The offer is made only from a main campaign level without a tutorial, with a rewarded advert
    // ready. It takes the place of the transition: the next level is not started here.
    if (campaign && !campaign->IsBonusCampaign && config && config->OfferBonusLevels && m && m->RewardedAdReady() &&
        campaigns && campaigns->IsBonusOfferReady() && !ScreenFlow::ActiveLevelHasTutorial()) {
        campaigns->ShowBonusOffer();
    } else {
        leave([m] {
            if (m) m->ShowInterstitialAd("Level Complete Screen");
            ScreenFlow::ContinueNextLevel(false);
        });
    }
    UISounds::ButtonVibration();
}

void LevelCompleteViewModel::AskForRewardedAd(const std::string& placement,
                                              std::function<void(LevelCompleteViewModel&)> onEarned) {
    _leaving = true;
    UIService* ui = ScreenFlow::UI();
    // The answer may arrive long after the press, when the screen could be gone, so the callbacks
    // hold a Ref and test it, not a bare this.
    vb::Ref<LevelCompleteViewModel> self(this);
    // The screen is covered first; a refused or failed advertisement uncovers it and the screen's
    // buttons work again.
    auto ask = [self, ui, placement, onEarned = std::move(onEarned)] {
        MonetizationService* m = ScreenFlow::Monetization();
        auto result = [self, ui, onEarned](bool earned) {
            if (!self) return;
            if (!earned) {
                self->_leaving = false;
                if (ui) ui->TransitionOut();
                return;
            }
            // _leaving stays set after a success, so the buttons remain dead until the handler's
            // Hide clears it.
            onEarned(*self.get());
        };
        if (m)
            m->ShowRewardedAd(placement, result);
        else
            result(false);
    };
    if (ui)
        ui->TransitionIn(TransitionType::Screen, ask);
    else
        ask();
    UISounds::ButtonVibration();
}

void LevelCompleteViewModel::OnSkipPressed() {
    if (Busy()) return;
    // The handler captures nothing and receives the screen as an argument, which AskForRewardedAd
    // passes after testing that it still exists.
    AskForRewardedAd("Level Complete Skip", [](LevelCompleteViewModel& self) {
        AnalyticsService::TrackLevelSkipped();
        ScreenFlow::ContinueNextLevel(false);
        self.Hide();
    });
}

void LevelCompleteViewModel::OnTripleCoinsPressed() {
    if (Busy()) return;
    MonetizationService* m = ScreenFlow::Monetization();
    // Asked again because the button was put up earlier and the advert may no longer be ready.
    if (!m || !m->RewardedAdReady()) return;
    AskForRewardedAd("Level Complete TripleCoins", [](LevelCompleteViewModel& self) {
        AnalyticsService::TrackLevelTripleCoins();
        RewardPrices prices = RewardPrices::Parse(MakerRewardPrices());
        Map* map = ScreenFlow::ActiveMap();
        int stored = ScreenFlow::StoredBest();
        int sum = 0;
        // Counts the medals up to the stored best, including those from earlier attempts, unlike
        // StorePayout. With thresholds 3, 5 and 8, a best of 5 and shares of 10 and 20, the sum is
        // 30 and 90 goes to the bronze display.
        for (int i = 0; i < 3; ++i)
            if (self.Threshold(i) > 0 && self.Threshold(i) <= stored)
                sum += prices.TripleShare(i, map ? map->MapConfig() : nullptr);
        vb::Log::Info("reward " + std::to_string(sum));
        if (Objective* bronze = self.Display(0)) bronze->ObjectiveComplete(3 * sum);
        vb::StartRoutine(&self, self.WaitAndContinue());
    });
}

vb::Routine LevelCompleteViewModel::WaitAndContinue() {
    // Leaves a second for the coins to be seen. _leaving is still set from the advert request, so
    // no button can interrupt it.
    co_await vb::WaitForSeconds(1.0f);
    vb::Log::Info("[LevelCompleteViewModel] Continuing at " + std::to_string(vb::Time::time()));
    ScreenFlow::ContinueNextLevel(false);
    Hide();
}

void LevelCompleteViewModel::OnRetryPressed() {
    if (Busy()) return;
    AnalyticsService::TrackLevelRetry();
    ScreenFlow::SetGameInProgress(false);
    UIService* ui = ScreenFlow::UI();
    // Captures nothing, so it can run under the cover after the Hide below. The advert is asked
    // for without waiting for the restart, unlike on the continue path.
    auto restart = [] { ScreenFlow::RestartGame(false); };
    if (ui)
        ui->TransitionIn(TransitionType::Screen, restart);
    else
        restart();
    if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Level Complete Screen");
    Hide();
    UISounds::ButtonVibration();
}

}  // namespace Pellow
