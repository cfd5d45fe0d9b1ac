// What the code generators and the name-forming routines depend on besides the table
// description: read once from the settings facade (and the Case menu) and passed by value.
#pragma once

#include "main/store/SettingsDefaults.h"

#include <QString>

namespace dv {

// Letter-case preference of the "&Case" menu; None acts as Normal case.
enum class CasePreference { None, Normal, Upper, Lower };

struct GeneratorOptions {
    CasePreference letterCase = CasePreference::None;
    QString copyrightNotice;   // Setup.CopyrightNotice (About forms)
    QString homePage;          // Setup.HomePage (About forms)
    QString licensedToName;    // Setup.LicensedToName
    bool createVBAboutBox = defaults::kYesNo;
    int defaultTextBoxWidth = defaults::kDefaultTextBoxWidth;         // twips
    bool useDefaultTextBoxWidth = defaults::kUseDefaultTextBoxWidth;  // false: measure the data

    bool operator==(const GeneratorOptions &) const = default;
};

} // namespace dv
