// The program's dialog templates, by resource id.
#pragma once

#include <vector>

#include "resources/DialogTemplate.h"

namespace tavrin {

inline constexpr int kAboutDialogId = 100;
inline constexpr int kPurgeDialogId = 172;
inline constexpr int kToolbarsDialogId = 179;
inline constexpr int kCustomPrintDialogId = 185;
inline constexpr int kImportDialogId = 190;

// The template with resource id `id`, or nullptr when there is none. Every
// template of the program is listed here, so that what walks them all (the
// template-fit test) sees a new one as soon as it is registered.
const DialogTemplate* FindDialogTemplate(int id);

// Every registered template, by ascending id.
std::vector<const DialogTemplate*> AllDialogTemplates();
inline constexpr int kMaxDialogTemplateId = 0xFFFF;  // resource ids are 16-bit

// "Custom Print Settings": characters per line (1063), lines per page (1064),
// company name (1015).
const DialogTemplate& CustomPrintDialogTemplate();

// "Toolbars": one check box per bar, see ToolbarsDialogTemplate's ids.
const DialogTemplate& ToolbarsDialogTemplate();
namespace toolbars_dialog {
inline constexpr int kViewBar = 1061;
inline constexpr int kVendorBar = 1046;
inline constexpr int kItemBar = 1063;
inline constexpr int kActivityBar = 1065;
inline constexpr int kCustomerBar = 1067;
inline constexpr int kFileBar = 1064;
inline constexpr int kStatusBar = 1066;
}  // namespace toolbars_dialog

// "About Tallyvane": the icon, the name and the version line (id 1000, its
// text filled in by the dialog).
const DialogTemplate& AboutDialogTemplate();
inline constexpr int kAboutVersionId = 1000;

// "Import": which table, the file, which field each column goes to, the first
// rows and the refused ones; see ImportDialogTemplate's ids.
const DialogTemplate& ImportDialogTemplate();
namespace import_dialog {
inline constexpr int kTable = 1201;
inline constexpr int kPath = 1202;
inline constexpr int kBrowse = 1203;
inline constexpr int kColumn = 1204;
inline constexpr int kField = 1205;
inline constexpr int kPreview = 1206;
inline constexpr int kProblems = 1207;
inline constexpr int kUpdate = 1208;
inline constexpr int kSummary = 1209;
}  // namespace import_dialog

// "Purge All Activities": the date edit (1049).
const DialogTemplate& PurgeDialogTemplate();
inline constexpr int kPurgeDateId = 1049;

}  // namespace tavrin
