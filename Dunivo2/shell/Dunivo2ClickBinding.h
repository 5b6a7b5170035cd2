#pragma once
// Binds a widget's buttons to its registered click handlers from one table.
#include <initializer_list>
#include <span>

class UButton;
class UObject;

namespace Dunivo2Ui {
struct FClickBinding {
  UButton* Button = nullptr;  // a row without its button is skipped
  const char* Handler = nullptr;
};

// Each button's OnClicked calls Owner's handler of that name; binding twice has no effect.
void BindClicks(UObject* Owner, std::span<const FClickBinding> Clicks);
inline void BindClicks(UObject* Owner, std::initializer_list<FClickBinding> Clicks) {
  BindClicks(Owner, std::span<const FClickBinding>(Clicks.begin(), Clicks.size()));
}
}  // namespace Dunivo2Ui
