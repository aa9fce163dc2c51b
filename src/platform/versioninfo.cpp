/*
 * Returns the version-resource texts as Qt strings. Four come from build-configuration macros (the
 * product and file versions, the verification key and the update address); the rest are fixed
 * literals.
 */
#include "versioninfo.h"

#include "buildconfig.h"

namespace platform::versioninfo {

// QStringLiteral needs each of these macros to expand to a string literal.
QString productVersion() { return QStringLiteral(TAVIRON_PRODUCT_VERSION); }
QString fileVersion() { return QStringLiteral(TAVIRON_FILE_VERSION); }
QString productName() { return QStringLiteral("Taviron"); }
QString companyName() { return QStringLiteral("Taviron-Team"); }
QString legalCopyright() { return QStringLiteral("© 2026 Taviron-Team"); }
QString fileDescription() { return QStringLiteral("Taviron – Beschwörungsrechner und Kampfhelfer"); }
QString internalName() { return QStringLiteral("Taviron"); }
QString originalFilename() { return QStringLiteral("taviron"); }
QString verificationKey() { return QStringLiteral(TAVIRON_VERIFICATION_KEY); }
QString updateUrl() { return QStringLiteral(TAVIRON_UPDATE_URL); }

} // namespace platform::versioninfo
