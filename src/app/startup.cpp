#include "startup.h"

#include "core/options.h"
#include "platform/application.h"
#include "platform/styles.h"

void connectStyleManager(TOptions &o)
{
    o.activeStyleName = [] { return platform::TStyleManager::activeStyleName(); };
    o.setStyle = [](const QString &name) { platform::TStyleManager::setStyle(name); };
}

void loadOptionsAndStyle()
{
    delete options;
    options = new TOptions;
    connectStyleManager(*options);
    options->stylename = QStringLiteral("Golden Graphite 2");
    platform::guarded([] { options->load(); });
    if (options->stylename.toLower() == u"golden graphite")
        options->stylename += QStringLiteral(" 2");
    if (options->stylename.toLower() != u"windows")
        platform::TStyleManager::trySetStyle(options->stylename);
}
