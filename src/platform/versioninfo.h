#pragma once

#include <QString>

namespace platform::versioninfo {

// The version resource of the executable, from the build's constants.
QString productVersion();  // "ProductVersion", shown in the caption
QString fileVersion();     // "FileVersion"
QString productName();
QString companyName();
QString legalCopyright();
QString fileDescription();
QString internalName();
QString originalFilename();

// The built-in verification key of the update signatures (a build setting).
QString verificationKey();
// The update server's base address (a build setting).
QString updateUrl();

} // namespace platform::versioninfo
