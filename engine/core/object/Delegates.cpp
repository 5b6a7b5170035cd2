/*
 * Cuts the text of a member pointer down to the bare function name under which dynamic delegates
 * file a binding.
 */
#include "engine/core/object/Delegates.h"

#include <cstring>

namespace D2Delegates {
std::string FunctionNameFromMember(const char* MemberText) {
  std::string Text = Str::Trim(MemberText ? MemberText : "");
  const size_t Colons = Text.rfind("::");
  if (Colons != std::string::npos) Text = Text.substr(Colons + 2);
  if (!Text.empty() && Text[0] == '&') Text = Text.substr(1);
  return Str::Trim(Text);
}
}  // namespace D2Delegates
