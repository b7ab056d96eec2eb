// The program's dialog templates, by resource id.
#pragma once

#include "resources/DialogTemplate.h"

namespace tavrin {

inline constexpr int kCustomPrintDialogId = 185;

// The template with resource id `id`, or nullptr when there is none.
const DialogTemplate* FindDialogTemplate(int id);

// "Custom Print Settings": characters per line (1063), lines per page (1064),
// company name (1015).
const DialogTemplate& CustomPrintDialogTemplate();

}  // namespace tavrin
