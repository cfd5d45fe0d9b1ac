// Every default of the program's settings in one place: what a Setup column reads as when it
// is Null or not a number, the values a newly created Setup row gets, and the generator
// defaults a run starts with.
#pragma once

namespace dv::defaults {

// Generator defaults of a run (in memory, not stored): text boxes are this wide (twips) and
// the generators use that width instead of measuring the data.
inline constexpr int kDefaultTextBoxWidth = 4000;
inline constexpr bool kUseDefaultTextBoxWidth = true;

// Setup.DefaultTextBoxWidth when Null or not a number.
inline constexpr long long kStoredDefaultTextBoxWidth = 4000;
// Any other Number column of Setup when Null or not a number (the counters among them).
inline constexpr long long kNumber = 0;
// Yes/No columns read Null as False; a new row stores 0 in each.
inline constexpr bool kYesNo = false;
// Language of a new Setup row.
inline constexpr const char *kLanguageId = "en";

// Update service: its base address (Setup.BlankString2) and the public key downloads must be
// signed with (Setup.BlankString3). Empty: no service is named, so no check is made.
inline constexpr const char *kUpdateServiceAddress = "";
inline constexpr const char *kUpdatePublicKey = "";

} // namespace dv::defaults
