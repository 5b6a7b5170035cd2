#pragma once
// How many lines a label shows as laid out now: a text block, or the text inside a button.
#include "engine/ui/Widgets.h"

inline size_t LabelLineCount(const UWidget* Widget) {
  FSlateApplication::Get().LayoutIfNeeded();
  if (const auto* Button = Cast<UButton>(Widget)) Widget = Button->GetContent();
  const auto* Text = Cast<UTextBlock>(Widget);
  return Text ? Text->GetWrappedLines().size() : 0;
}
