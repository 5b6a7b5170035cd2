#include "Dunivo2/shell/Dunivo2ClickBinding.h"

#include "engine/ui/Widgets.h"

namespace Dunivo2Ui {
void BindClicks(UObject* Owner, std::span<const FClickBinding> Clicks) {
  for (const FClickBinding& Click : Clicks) {
    if (Click.Button) Click.Button->OnClicked.AddUnique(Owner, Click.Handler);
  }
}
}  // namespace Dunivo2Ui
