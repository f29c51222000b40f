/*
 * Eases a fill image towards a target fraction a little on each update and writes the drawn fill
 * as a percentage, after an initial reset that labels the bar with the current level and the next.
 */
#include "ui/screens/LevelProgressBar.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(LevelProgressBar);

void LevelProgressBar::Serialize(vb::FieldIO& io) {
    io("_holder", _holder);
    io("_levelText", _levelText);
    io("_nextLevelText", _nextLevelText);
    io("_percentText", _percentText);
    io("_progressBar", _progressBar);
    io("_youMarker", _youMarker);
    io("_progressEasingSpeed", _progressEasingSpeed);
}

float LevelProgressBar::Fill() const { return _progressBar ? _progressBar->fillAmount() : 0.0f; }

// Target and fill are zeroed together, so the next update has no old gap to ease across.
void LevelProgressBar::Init() {
    _percent = 0;
    if (_progressBar) _progressBar->SetFillAmount(0);
    int level = ScreenFlow::CurrentLevel();
    if (_levelText) _levelText->SetText(std::to_string(level));
    if (_nextLevelText) _nextLevelText->SetText(std::to_string(level + 1));
    if (_youMarker) _youMarker->SetActive(false);
}

void LevelProgressBar::Update() {
    if (!_progressBar) return;
    float fill = _progressBar->fillAmount();
    // Closes one part in _progressEasingSpeed of the gap, so larger values move slower: at 10, a
    // target of 0.5 takes the fill from 0 to 0.05, then 0.095.
    fill += (_percent - fill) / _progressEasingSpeed;
    // The image holds its fill between none and all; the text reads what it draws.
    _progressBar->SetFillAmount(fill);
    fill = _progressBar->fillAmount();
    // Rounds up, so 0.412 reads 42% and any visible start reads at least 1%.
    if (_percentText) _percentText->SetText(std::to_string(static_cast<int>(std::ceil(fill * 100.0f))) + "%");
}

}  // namespace Pellow
